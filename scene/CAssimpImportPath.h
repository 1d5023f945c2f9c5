#pragma once

#include "CString.h"

class CQor3DObject;
class CModelImportState;
class CSceneTextureTable;
struct aiScene;
struct aiNode;
struct aiMaterial;
struct aiMesh;
struct aiFace;

// Reads the model formats that go through Assimp (DXF, OBJ, STL, COLLADA)
// into a template's geometry display list: the diffuse textures the
// materials name go into the scene's texture table, the box of every mesh
// sets the import working values, and the meshes are recorded normalised into
// the unit box with the import mode's normals. Node transformations are not
// applied: every mesh is taken in its own coordinates.
//
// Everything Assimp hands over is checked before it is used (mesh, material
// and vertex indices, the optional normal, colour and texture-coordinate
// sets), so a broken file cannot steer a read outside Assimp's arrays.
class CAssimpImportPath {
 public:
  // The post-processing steps of every import.
  static const unsigned int kPostProcessFlags;

  // The checks every walk over an Assimp scene makes before it reads: the
  // mesh that a node's i-th entry names, null when the entry or the mesh is
  // missing or outside the scene; and whether every index of the face lies
  // inside the mesh's vertices (a face without indices has none outside).
  static const aiMesh* NodeMesh(const aiScene* scene, const aiNode* node, unsigned int i);
  static bool FaceIndicesValid(const aiMesh* mesh, const aiFace& face);

  // The state gives the import settings and takes the last error; the
  // model's texture files go into the texture table.
  CAssimpImportPath(CModelImportState& state, CSceneTextureTable& textures);
  ~CAssimpImportPath();
  CAssimpImportPath(const CAssimpImportPath&) = delete;
  CAssimpImportPath& operator=(const CAssimpImportPath&) = delete;

  // Reads the file, loads its textures and sets the working box, centre and
  // scale. 0 when the file was read; 1, with the scene's last import error
  // set and nothing held, when Assimp refuses it, it holds no vertex, or a
  // value it holds is not a finite number.
  int ImportAssimpScene(const char* path);
  // Loads each diffuse texture the materials name that the texture table
  // does not hold yet, from the model's folder, under the name the file
  // gives. 0, or -1 after an exception.
  int LoadAssimpTextures(const char* path);
  // The box of the meshes that the nodes name, from the root down; also
  // sets the working scale (1 / the largest extent, 1 for a point).
  void GetAssimpBounds(float* min, float* max);
  // Widens the box by the meshes of the node and its descendants.
  void GetAssimpNodeBounds(const aiNode* node, float* min, float* max);
  // Records the material's four colours, its diffuse texture state and the
  // scene's shininess.
  void SetAssimpMaterial(CQor3DObject* object, const aiMaterial* material);
  // Records the node's meshes and then its children's into the object.
  void RecordAssimpNode(CQor3DObject* object, const aiScene* scene, const aiNode* node, int mode);
  // As RecordAssimpNode, with every position passed through the matrix (16
  // doubles, column-major) and every normal's z reversed.
  void RecordAssimpNodeTransformed(CQor3DObject* object, const aiScene* scene, const aiNode* node, int mode,
                                   const double* matrix);

  const aiScene* GetAssimpScene() const { return m_assimpScene; }
  // Releases the Assimp scene held (aiReleaseImport); nothing when none is.
  void ReleaseAssimpScene();

 private:
  void RecordNode(CQor3DObject* object, const aiScene* scene, const aiNode* node, int mode,
                  const double* matrix);
  // The diffuse texture's slot in the table, -1 when it holds none.
  int FindTextureSlot(const CString& name) const;

  CModelImportState& m_state;
  CSceneTextureTable& m_textures;
  const aiScene* m_assimpScene = nullptr;
  // Filled by the bounds walk: vertices seen and whether every value seen
  // (position, normal, colour, texture coordinate) is finite.
  unsigned long long m_vertexCount = 0;
  bool m_allFinite = true;
};
