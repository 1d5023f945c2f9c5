#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include "CString.h"
#include "CTypedPtrArray.h"
#include "WinTypes.h"

class CArchive;
class CStringArray;
class CQor3DObject;
class CQor3DObjectList;
class CQor3DSharedLists;
class CQor3DAnimationInitialSpot;
class CQor3DAnimationSequence;
class CQor3DAnimationSimulStep;

// What an object or an animation record asks of the scene that holds it, and
// no more. Objects, their archive records and the animation records keep a
// pointer to their host and call only this; the scene implements it by
// forwarding to its parts, and tests may put a small host of their own in its
// place. The host is never owned by the objects or records that point to it.
class CQor3DObjectHost {
 public:
  virtual ~CQor3DObjectHost() = default;

  // ---- Objects ----

  // The quadric every object draws its GLU spheres and cylinders with; the
  // object takes it when given the host.
  virtual GLUquadric* GetQuadric() const = 0;
  // The host's "Object List", which a nested animation searches and edits
  // when it swaps its members.
  virtual CQor3DObjectList* GetObjectList() = 0;
  // Adopts the object: places it at (x, y, z), gives it a pick id and appends
  // it to "Object List". A null object is ignored.
  virtual void AddObject(CQor3DObject* object, float x, float y, float z, int reserved) = 0;
  // Shift held; the selection highlight turns its arrows with the object then.
  virtual BOOL IsShiftDown() const = 0;
  // The display lists the host's objects share; null where none are shared.
  virtual CQor3DSharedLists* GetSharedLists() { return nullptr; }
  // A new instance of the model file at path, turned by the angles (degrees
  // about x, then y, then z) and made as the kind mode names (see the scene's
  // model import), in no list: the caller owns it. A file that cannot be
  // imported gives a stand-in cube; null where the host imports no models
  // or cannot read the file at all. A robot arm loads its part models so.
  virtual CQor3DObject* ImportRotatedModel(const CString& /*path*/, int /*mode*/, double /*angleX*/,
                                           double /*angleY*/, double /*angleZ*/) {
    return nullptr;
  }

  // ---- Animation records; each result is new and owned by the caller ----

  virtual CQor3DAnimationSequence* CreateSequence(double length) = 0;
  virtual CQor3DAnimationSimulStep* CreateSimulStep() = 0;
  virtual CQor3DAnimationInitialSpot* CreateInitialSpot() = 0;

  // ---- Texture table and embedded texture files ----

  // The loaded-from path of each texture slot, by texture index.
  virtual CStringArray* GetTexturePaths() = 0;
  // The OpenGL texture name of each slot, by texture index; a null entry is a
  // free slot.
  virtual CTypedPtrArray<CPtrArray, UINT*>* GetTextureIds() = 0;
  // The OpenGL texture name of a slot; false for an index outside the table
  // or a free slot.
  virtual bool GetTextureGLName(int index, GLuint* name) const = 0;
  // Reads the content (length bytes) of an embedded-file record whose
  // extension and length have been read, and gives the texture slot that
  // holds it: a slot already holding the same file is reused, else the file
  // is extracted and loaded (a negative result when that fails). A record
  // without content names no texture: -1.
  virtual int FindOrExtractEmbeddedFile(CArchive& ar, const CString& extension, UINT length) = 0;
  // While a document is read: the OpenGL name that a bind-texture command
  // saved with this value binds. A document saves the place of the picture in
  // its texture section (1 for the first). False where no document's texture
  // section is being read; the command then binds the value as it is.
  virtual bool MapSavedTextureName(double /*saved*/, GLuint* /*name*/) { return false; }
};
