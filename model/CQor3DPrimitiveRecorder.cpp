/*
 * Static helpers shared by the primitive builders: a texture table lookup, a fixed both-face
 * surface material, and one face corner recorded as texture coordinate, normal, then vertex.
 */
#include "CQor3DPrimitiveRecorder.h"

bool CQor3DPrimitiveRecorder::LookUpTexture(const CQor3DTextureTable* table, int id, GLuint* name) {
  if (!table || id < 0 || id >= table->GetSize()) return false;
  const UINT* cell = table->GetAt(id);
  // A null cell is a free slot: false is returned and name is left untouched.
  if (!cell) return false;
  *name = *cell;
  return true;
}

void CQor3DPrimitiveRecorder::RecordSurfaceMaterial(CQor3DObject& object, double r, double g, double b,
                                                    double alpha, double specular) {
  object.RecordBothDiffuse(r, g, b, alpha);
  object.RecordBothSpecular(specular, specular, specular, 1.0);
  object.RecordBothAmbient(0.0, 0.0, 0.0, 1.0);
  object.RecordBothEmission(0.1, 0.1, 0.1, 1.0);
}

void CQor3DPrimitiveRecorder::RecordCorner(CQor3DObject& object, bool textured, const double texCoord[2],
                                           const double normal[3], const double vertex[3]) {
  // texCoord is read only when textured, so untextured callers may pass any array.
  if (textured) object.RecordTexCoord(texCoord[0], texCoord[1]);
  object.RecordNormal(normal[0], normal[1], normal[2]);
  object.RecordVertex(vertex[0], vertex[1], vertex[2]);
}
