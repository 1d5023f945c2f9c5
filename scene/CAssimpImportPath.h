#pragma once

#include <map>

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
// the unit box with the import mode's normals.
//
// A model of several parts is placed as its file places them: each node's
// transformation, with those of the nodes above it, moves its meshes'
// vertices and turns their normals before the box is taken. The root's own
// transformation is left out (Assimp puts the file's unit and up axis there,
// and the models were always taken in the file's axes), and so is every
// transformation of a model with only one part, which keeps looking as it
// always did.
//
// Everything Assimp hands over is checked before it is used (mesh, material
// and vertex indices, the optional normal, colour and texture-coordinate
// sets), so a broken file cannot steer a read outside Assimp's arrays.
class CAssimpImportPath {
 public:
  // The post-processing steps the program was made to ask Assimp for, and
  // every model was imported with until they were pared down to the ones
  // whose work the import reads (kPostProcessFlags). The benchmarks measure
  // the import against Assimp's own read with these.
  static const unsigned int kFullPostProcessFlags;
  // The steps of every import: the full ones less joining identical
  // vertices and ordering the triangles for a vertex cache (the import
  // records every corner of every face in turn, so the faces it records are
  // the same, in the file's order), the tangent space and the bone weight
  // limit (neither is read). They cost more than half of Assimp's time.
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
  // Loads each diffuse texture file the materials name, from the model's
  // folder, under the name the file gives, unless the texture table holds
  // that file already: a picture is the file read, so two models that name
  // "tex.png" in different folders get a picture each. A picture that
  // cannot be loaded is named once in the import note, with why, however
  // many materials name it, and also when the table holds the file already
  // without its picture (an earlier import could not load it, or found the
  // picture budget spent). 0, or -1 after an exception.
  int LoadAssimpTextures(const char* path);
  // The box of the meshes that the nodes name, from the root down; also
  // sets the working scale (1 / the largest extent, 1 for a point).
  void GetAssimpBounds(float* min, float* max);
  // Widens the box by the meshes of the node and its descendants, each
  // placed relative to the node.
  void GetAssimpNodeBounds(const aiNode* node, float* min, float* max);
  // Records the material's four colours, its diffuse texture state and the
  // scene's shininess.
  void SetAssimpMaterial(CQor3DObject* object, const aiMaterial* material);
  // Records the node's meshes and then its children's into the object, each
  // placed relative to the node.
  void RecordAssimpNode(CQor3DObject* object, const aiScene* scene, const aiNode* node, int mode);
  // As RecordAssimpNode, with every placed position passed through the
  // matrix (16 doubles, column-major) and every normal's z reversed.
  void RecordAssimpNodeTransformed(CQor3DObject* object, const aiScene* scene, const aiNode* node, int mode,
                                   const double* matrix);

  const aiScene* GetAssimpScene() const { return m_assimpScene; }
  // Releases the Assimp scene held (aiReleaseImport); nothing when none is.
  void ReleaseAssimpScene();

 private:
  struct Placement;
  void NodeBounds(const aiNode* node, const Placement& placement, float* min, float* max);
  void RecordNode(CQor3DObject* object, const aiScene* scene, const aiNode* node, int mode,
                  const double* matrix, const Placement& placement);
  // Whether the scene's nodes name more than one mesh (a mesh named twice
  // counts twice): only then are the parts placed.
  static bool HasSeveralParts(const aiScene* scene);
  // Whether every mesh with faces holds points alone (no line, triangle or
  // polygon): the recorded commands have no way to draw a point.
  static bool HoldsOnlyPoints(const aiScene* scene);
  // The slot of the table that the model's material texture name stands
  // for, -1 when it names no slot with a texture.
  int FindTextureSlot(const CString& name) const;

  CModelImportState& m_state;
  CSceneTextureTable& m_textures;
  const aiScene* m_assimpScene = nullptr;
  // Filled by the bounds walk: vertices seen and whether every value seen
  // (position, normal, colour, texture coordinate) is finite.
  unsigned long long m_vertexCount = 0;
  bool m_allFinite = true;
  // Whether the current scene's parts are placed by their nodes.
  bool m_placeParts = false;
  // By the texture names of the model's materials: the slot of the file
  // each names (-1 when it did not load), for the model read last.
  std::map<CString, int> m_textureSlots;
};
