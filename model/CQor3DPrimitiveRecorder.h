#pragma once

#include <GL/gl.h>

#include "CQor3DObject.h"

// Recording steps that the primitives (cube, cylinders, pyramid, sphere) share:
// looking up a texture in the scene's table, the usual surface material, and
// one vertex with its optional texture coordinate.
class CQor3DPrimitiveRecorder {
 public:
  // The OpenGL name of texture id in the table. False for -1, for a missing
  // table, for an id outside the table and for a free slot: the caller then
  // draws the face untextured rather than binding a name that is not there.
  static bool LookUpTexture(const CQor3DTextureTable* table, int id, GLuint* name);

  // Diffuse (r, g, b, alpha), specular (s, s, s, 1), ambient (0, 0, 0, 1) and
  // emission (0.1, 0.1, 0.1, 1), all for both faces.
  static void RecordSurfaceMaterial(CQor3DObject& object, double r, double g, double b, double alpha,
                                    double specular = 1.0);

  // One corner of a face: texture coordinate (only when textured), normal,
  // vertex.
  static void RecordCorner(CQor3DObject& object, bool textured, const double texCoord[2],
                           const double normal[3], const double vertex[3]);
};
