#pragma once

#include <vector>

#include "CString.h"

class CQor3DObject;
class CModelImportState;
typedef struct Lib3dsFile Lib3dsFile;
typedef struct Lib3dsNode Lib3dsNode;
typedef struct Lib3dsMaterial Lib3dsMaterial;

// Reads 3D Studio files (".3ds", ".asc", ".prj") with lib3ds into a
// template's geometry display list: the node hierarchy evaluated at frame 0,
// sized by the box of its mesh nodes at frame 1, every mesh of every object
// node recorded as triangles with face and corner normals and material
// colours, positions normalised into the unit box. The file's axes (x, y, z)
// become the object's (y, z, x), normals included. Normals are the same for
// every import mode.
//
// lib3ds 1.3 trusts the file: a chunk length of 0 makes it loop for ever, a
// material group may name a face the mesh lacks and a face may name a point
// it lacks. So the chunks are checked before lib3ds reads the file, and the
// faces before anything reads their points.
class CLib3dsImportPath {
 public:
  // The state gives the import settings and takes the last error.
  explicit CLib3dsImportPath(CModelImportState& state);
  ~CLib3dsImportPath();
  CLib3dsImportPath(const CLib3dsImportPath&) = delete;
  CLib3dsImportPath& operator=(const CLib3dsImportPath&) = delete;

  // Records the file's geometry into the object, whose geometry list the
  // caller has opened, and sets the working values. False, with the scene's
  // last import error set, when the file cannot be read, holds no vertex or
  // gives a value that is not a finite number; the working values are then
  // unchanged.
  bool LoadLib3dsModel(CQor3DObject* object, const CString& path);
  // Records the node's children and then the node itself.
  void RecordLib3dsNode(Lib3dsNode* node, CQor3DObject* object);

  // Why the bytes of a 3DS file would mislead lib3ds; empty when their chunks
  // are sound.
  static CString CheckChunks(const std::vector<unsigned char>& bytes);

 private:
  // Whether every face of every mesh names points the mesh has.
  bool FacesInRange() const;
  void RecordMaterial(CQor3DObject* object, const Lib3dsMaterial* material);
  void RecordDefaultMaterial(CQor3DObject* object);

  CModelImportState& m_state;
  Lib3dsFile* m_lib3dsFile = nullptr;
  // The box of the file being recorded: centre and divisors per axis.
  double m_center[3] = {0.0, 0.0, 0.0};
  double m_divisor[3] = {1.0, 1.0, 1.0};
  unsigned long long m_vertexCount = 0;
  bool m_allFinite = true;
  int m_depth = 0;
};
