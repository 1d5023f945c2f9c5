// The archive record of CQor3DObject and the embedded texture files.

#include "CQor3DObject.h"

void CQor3DObject::Load(int, CArchive&, CScene*) {}  // placeholder
void CQor3DObject::Save(int, CArchive&, CScene*) {}  // placeholder
void CQor3DObject::WriteEmbeddedFile(int, CArchive&, int, CScene*) {}  // placeholder
int CQor3DObject::ReadEmbeddedFile(int, CArchive&, CScene*) { return 0; }  // placeholder
