// CQor3DObject: the archive record and its embedded texture files.

#include "CQor3DObject.h"

#include <GL/gl.h>
#include <algorithm>

#include "CArchive.h"
#include "CQor3DEmbeddedFile.h"
#include "CQor3DObjectHost.h"
#include "CStringArray.h"

// Record of the current version 13: name, red, green, blue, texture repeat
// count, texture id. Older files differ: versions 5 and 6 carry an old
// texture index followed, unless it is -1, by an embedded texture file;
// versions 7 to 12 carry no texture id at all; before version 5 the record
// is empty. The program writes version 13; Save writes the older forms too,
// so that what it writes for a version is what Load reads for it.

namespace {

// Any failed texture load (-1, -2, -3) means the same to an object: none.
int AsTextureId(int id) { return std::max(id, -1); }

}  // namespace

void CQor3DObject::Load(int version, CArchive& ar, CQor3DObjectHost* scene) {
  if (version >= 5) {
    SetVisible(true);
    ar >> m_name;
    ar >> m_color[0];
    ar >> m_color[1];
    ar >> m_color[2];
    ar >> m_textureRepeat;
    if (version < 7) m_textureId = CQor3DEmbeddedFile::ReadOldTexture(*this, version, ar, scene, m_textureId);
    if (version > 12) {
      ar >> m_textureId;
      m_textureId = AsTextureId(m_textureId);
    }
  }
  glEnable(GL_COLOR_MATERIAL);
}

void CQor3DObject::Save(int version, CArchive& ar, CQor3DObjectHost* scene) {
  if (version < 5) return;
  ar << m_name;
  ar << m_color[0];
  ar << m_color[1];
  ar << m_color[2];
  ar << m_textureRepeat;
  if (version < 7) CQor3DEmbeddedFile::WriteOldTexture(*this, version, ar, scene, m_textureId);
  if (version > 12) ar << m_textureId;
}

void CQor3DObject::WriteEmbeddedFile(int, CArchive& ar, int textureIndex, CQor3DObjectHost* scene) {
  // A slot the table does not have is written as "no texture", which keeps
  // the record readable.
  if (textureIndex < 0 || !scene || textureIndex >= scene->GetTexturePaths()->GetSize()) {
    CQor3DEmbeddedFile::WriteEmpty(ar);
    return;
  }
  CQor3DEmbeddedFile::Write(ar, scene->GetTexturePaths()->GetAt(textureIndex));
}

int CQor3DObject::ReadEmbeddedFile(int, CArchive& ar, CQor3DObjectHost* scene) {
  CString extension;
  UINT length = 0;
  if (!CQor3DEmbeddedFile::ReadHeader(ar, extension, length)) return -1;
  // An empty record means the object had no texture.
  if (length == 0) return -1;
  if (!scene) {
    CQor3DEmbeddedFile::Skip(ar, length);
    return -1;
  }
  return scene->FindOrExtractEmbeddedFile(ar, extension, length);
}
