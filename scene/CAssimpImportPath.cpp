#include "CAssimpImportPath.h"

#include <GL/gl.h>
#include <assimp/cimport.h>

#include <algorithm>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cmath>
#include <exception>
#include <memory>
#include <vector>

#include "CAssimpErrorText.h"
#include "CModelImporter.h"
#include "CQor3DEmbeddedFile.h"
#include "CQor3DObject.h"
#include "CModelImportState.h"
#include "CRegularFileIO.h"
#include "CSceneTextureTable.h"
#include "CStringArray.h"

const unsigned int CAssimpImportPath::kFullPostProcessFlags =
    aiProcess_CalcTangentSpace | aiProcess_JoinIdenticalVertices | aiProcess_Triangulate |
    aiProcess_GenSmoothNormals | aiProcess_SplitLargeMeshes | aiProcess_LimitBoneWeights |
    aiProcess_ValidateDataStructure | aiProcess_ImproveCacheLocality | aiProcess_RemoveRedundantMaterials |
    aiProcess_SortByPType | aiProcess_FindDegenerates | aiProcess_FindInvalidData | aiProcess_GenUVCoords |
    aiProcess_FindInstances | aiProcess_OptimizeMeshes | aiProcess_Debone;

const unsigned int CAssimpImportPath::kPostProcessFlags =
    kFullPostProcessFlags & ~(aiProcess_JoinIdenticalVertices | aiProcess_ImproveCacheLocality |
                              aiProcess_CalcTangentSpace | aiProcess_LimitBoneWeights);

namespace {

static_assert((aiProcess_CalcTangentSpace | aiProcess_JoinIdenticalVertices | aiProcess_Triangulate |
               aiProcess_GenSmoothNormals | aiProcess_SplitLargeMeshes | aiProcess_LimitBoneWeights |
               aiProcess_ValidateDataStructure | aiProcess_ImproveCacheLocality |
               aiProcess_RemoveRedundantMaterials | aiProcess_SortByPType | aiProcess_FindDegenerates |
               aiProcess_FindInvalidData | aiProcess_GenUVCoords | aiProcess_FindInstances |
               aiProcess_OptimizeMeshes | aiProcess_Debone) == 0x4379ECB,
              "the documents' models were first imported with exactly these steps");

// A material colour and the value used when the material has none.
struct MaterialColour {
  const char* key;
  float fallback[4];
  void (CQor3DObject::*record)(double, double, double, double);
};

const MaterialColour kMaterialColours[] = {
    {"$clr.diffuse", {0.8f, 0.8f, 0.8f, 1.0f}, &CQor3DObject::RecordBothDiffuse},
    {"$clr.specular", {0.8f, 0.8f, 0.8f, 1.0f}, &CQor3DObject::RecordBothSpecular},
    {"$clr.ambient", {0.2f, 0.2f, 0.2f, 1.0f}, &CQor3DObject::RecordBothAmbient},
    {"$clr.emissive", {0.1f, 0.1f, 0.1f, 1.0f}, &CQor3DObject::RecordBothEmission},
};

bool Finite3(const aiVector3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The folder of a model path, up to its last separator of either kind, with
// no separator at its end; empty for a bare file name.
CString ModelFolder(const CString& path) {
  const int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
  return cut < 0 ? CString() : path.Left(cut);
}

// Records the faces of one mesh into an object as the recording members
// would (begin, per corner the colour, texture coordinate, normal and
// vertex, end), without calling OpenGL: the object draws them from vertex
// runs made once the model is recorded.
class MeshRecorder {
 public:
  // Room is made at once for the commands the mesh's faces record (a
  // model's million commands would otherwise move their list again and
  // again as it grows), and for the few that close the node and the model
  // after it: one more command past the room would move the whole list
  // into one twice its size. The commands' own memory is made ready on a
  // helper thread meanwhile: a first import of a large model otherwise
  // spends a third of its recording waiting for the system to clear fresh
  // pages.
  MeshRecorder(CQor3DObject& object, const aiMesh& mesh) : m_commands(object.GetCommands()) {
    const long long perCorner =
        1 + (mesh.mColors[0] ? 1 : 0) + (mesh.mNormals ? 1 + (mesh.mTextureCoords[0] ? 1 : 0) : 0);
    constexpr long long kClosingCommands = 16;
    long long faceCommands = 0;
    for (unsigned int fi = 0; fi < mesh.mNumFaces; ++fi) {
      const aiFace& face = mesh.mFaces[fi];
      if (face.mNumIndices >= 2) faceCommands += 2 + perCorner * face.mNumIndices;
    }
    m_room = CQor3DGLCommand::PrepareRoom(static_cast<std::size_t>(faceCommands));
    const long long count = m_commands.GetSize() + kClosingCommands + faceCommands;
    if (count < 0x7FFFFFFF) m_commands.Reserve(static_cast<int>(count));
  }
  ~MeshRecorder() = default;
  MeshRecorder(const MeshRecorder&) = delete;
  MeshRecorder& operator=(const MeshRecorder&) = delete;

  // A face of that many corners (at least 2): lines, a triangle or a polygon.
  void BeginFace(unsigned int corners) {
    m_end = corners == 2   ? CQor3DGLCommand::kEndLines
            : corners == 3 ? CQor3DGLCommand::kEndTriangles
                           : CQor3DGLCommand::kEndPolygon;
    Keep(corners == 2   ? CQor3DGLCommand::kBeginLines
         : corners == 3 ? CQor3DGLCommand::kBeginTriangles
                        : CQor3DGLCommand::kBeginPolygon,
         0.0, 0.0, 0.0);
  }
  void EndFace() { Keep(m_end, 0.0, 0.0, 0.0); }
  // A colour, texture coordinate, normal or vertex.
  void Add(int opcode, double a, double b, double c) { Keep(opcode, a, b, c); }

 private:
  void Keep(int opcode, double a, double b, double c) {
    m_commands.Add(new CQor3DGLCommand(opcode, a, b, c));
  }

  CQor3DGLCommandArray& m_commands;
  std::unique_ptr<CQor3DRecordPool::Preparation> m_room;
  int m_end = CQor3DGLCommand::kEndTriangles;
};

}  // namespace

// Where a node's meshes go: the product of the transformations from the
// walk's start down to the node, and the matrix that turns their normals
// (the inverse of its transpose, so that normals stay upright on surfaces
// that are scaled unevenly). Identity until some node moves something, and
// then nothing is computed, so that unplaced models record the file's values
// exactly.
struct CAssimpImportPath::Placement {
  aiMatrix4x4 position;
  aiMatrix3x3 normal;
  bool identity = true;

  Placement Child(const aiNode* child) const {
    if (!child || child->mTransformation.IsIdentity()) return *this;
    Placement placed;
    placed.position = position * child->mTransformation;
    placed.identity = placed.position.IsIdentity();
    const aiMatrix3x3 turn(placed.position);
    const float det = turn.Determinant();
    // A flattening transformation has no inverse: its normals are turned
    // as its positions are, and normalised like every other.
    placed.normal = det != 0.0f && std::isfinite(det) ? aiMatrix3x3(turn).Inverse().Transpose() : turn;
    return placed;
  }
  void Place(double p[3]) const {
    if (identity) return;
    const aiMatrix4x4& m = position;
    const double x = p[0], y = p[1], z = p[2];
    p[0] = m.a1 * x + m.a2 * y + m.a3 * z + m.a4;
    p[1] = m.b1 * x + m.b2 * y + m.b3 * z + m.b4;
    p[2] = m.c1 * x + m.c2 * y + m.c3 * z + m.c4;
  }
  void Turn(double n[3]) const {
    if (identity) return;
    const aiMatrix3x3& m = normal;
    const double x = n[0], y = n[1], z = n[2];
    n[0] = m.a1 * x + m.a2 * y + m.a3 * z;
    n[1] = m.b1 * x + m.b2 * y + m.b3 * z;
    n[2] = m.c1 * x + m.c2 * y + m.c3 * z;
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length > 0.0 && std::isfinite(length))
      for (int i = 0; i < 3; ++i) n[i] /= length;
  }
};

CAssimpImportPath::CAssimpImportPath(CModelImportState& state, CSceneTextureTable& textures)
    : m_state(state), m_textures(textures) {}

bool CAssimpImportPath::HoldsOnlyPoints(const aiScene* scene) {
  if (!scene || !scene->mMeshes) return false;
  bool points = false;
  for (unsigned int i = 0; i < scene->mNumMeshes; ++i) {
    const aiMesh* mesh = scene->mMeshes[i];
    if (!mesh || mesh->mNumFaces == 0) continue;
    if (mesh->mPrimitiveTypes != aiPrimitiveType_POINT) return false;
    points = true;
  }
  return points;
}

bool CAssimpImportPath::HasSeveralParts(const aiScene* scene) {
  if (!scene || !scene->mRootNode) return false;
  unsigned long long parts = 0;
  // Depth first without recursion: a deep node chain cannot exhaust the
  // stack here, and the count stops at the second part.
  std::vector<const aiNode*> pending{scene->mRootNode};
  while (!pending.empty() && parts < 2) {
    const aiNode* node = pending.back();
    pending.pop_back();
    if (!node) continue;
    for (unsigned int i = 0; i < node->mNumMeshes; ++i)
      if (NodeMesh(scene, node, i)) ++parts;
    if (node->mChildren)
      for (unsigned int i = 0; i < node->mNumChildren; ++i) pending.push_back(node->mChildren[i]);
  }
  return parts > 1;
}

const aiMesh* CAssimpImportPath::NodeMesh(const aiScene* scene, const aiNode* node, unsigned int i) {
  if (!scene || !node || i >= node->mNumMeshes || !node->mMeshes || !scene->mMeshes) return nullptr;
  const unsigned int index = node->mMeshes[i];
  return index < scene->mNumMeshes ? scene->mMeshes[index] : nullptr;
}

bool CAssimpImportPath::FaceIndicesValid(const aiMesh* mesh, const aiFace& face) {
  if (!mesh) return false;
  if (face.mNumIndices == 0) return true;
  if (!face.mIndices) return false;
  for (unsigned int k = 0; k < face.mNumIndices; ++k)
    if (face.mIndices[k] >= mesh->mNumVertices) return false;
  return true;
}

CAssimpImportPath::~CAssimpImportPath() { ReleaseAssimpScene(); }

void CAssimpImportPath::ReleaseAssimpScene() {
  if (m_assimpScene) aiReleaseImport(m_assimpScene);
  m_assimpScene = nullptr;
}

int CAssimpImportPath::ImportAssimpScene(const char* path) {
  ReleaseAssimpScene();
  CString error;
  try {
    m_assimpScene = aiImportFileEx(path, kPostProcessFlags, CRegularFileIO::Get());
    if (!m_assimpScene) {
      error = CAssimpErrorText::Describe(path, aiGetErrorString());
    } else if (!m_assimpScene->mRootNode) {
      error.Format("The model file \"%s\" holds no geometry.", path);
    } else {
      LoadAssimpTextures(path);
      GetAssimpBounds(g_importMin, g_importMax);
      for (int i = 0; i < 3; ++i) g_importCenter[i] = (g_importMax[i] + g_importMin[i]) / 2.0f;
      bool boxFinite = std::isfinite(g_importScale);
      for (int i = 0; i < 3; ++i) boxFinite = boxFinite && std::isfinite(g_importMax[i] - g_importMin[i]);
      if (m_vertexCount == 0)
        error.Format("The model file \"%s\" holds no geometry.", path);
      else if (HoldsOnlyPoints(m_assimpScene))
        error.Format("The model file \"%s\" holds only points, which this program does not draw.", path);
      else if (!m_allFinite || !boxFinite)
        error.Format("The model file \"%s\" holds values that are not finite numbers.", path);
    }
  } catch (std::exception& e) {
    error = CAssimpErrorText::Describe(path, e.what());
  } catch (...) {
    error.Format("Cannot read the model file \"%s\".", path);
  }
  if (error.IsEmpty()) return 0;
  ReleaseAssimpScene();
  m_state.SetLastImportError(error);
  return 1;
}

int CAssimpImportPath::FindTextureSlot(const CString& name) const {
  const auto found = m_textureSlots.find(name);
  GLuint glName = 0;
  return found != m_textureSlots.end() && m_textures.GetGLName(found->second, &glName) ? found->second : -1;
}

int CAssimpImportPath::LoadAssimpTextures(const char* path) {
  m_textureSlots.clear();
  if (!m_assimpScene) return 0;
  try {
    const CString folder = ModelFolder(path);
    CString missing;
    CString refused;         // no room in the table
    std::vector<int> noted;  // the slots of the pictures named in missing
    const auto addName = [](CString& list, const CString& name) {
      list += (list.IsEmpty() ? "\"" : ", \"") + name + "\"";
    };
    for (unsigned int m = 0; m < m_assimpScene->mNumMaterials; ++m) {
      const aiMaterial* material = m_assimpScene->mMaterials[m];
      if (!material) continue;
      aiString texture;
      for (unsigned int k = 0;
           aiGetMaterialTexture(material, aiTextureType_DIFFUSE, k, &texture, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr) == aiReturn_SUCCESS;
           ++k) {
        const CString name = texture.C_Str();
        // Each name is looked at once, however many materials give it.
        if (name.IsEmpty() || m_textureSlots.count(name)) continue;
        // The name keeps its backslashes in the table; the loader converts
        // them when it opens the file.
        const CString full = folder.IsEmpty() ? name : folder + "\\" + name;
        // A picture that does not decode still takes a slot, and draws as
        // none: the user learns of it as of a missing file, also when an
        // earlier import loaded that file (or failed to), and once however
        // many names the model gives it.
        CString why;
        int slot = m_textures.FindFile(full, &why);
        if (slot < 0) slot = m_textures.LoadFile(full, name, &why);
        if (slot == CSceneTextureTable::kTableFull)
          addName(refused, name);
        else if (!why.IsEmpty() && std::find(noted.begin(), noted.end(), slot) == noted.end()) {
          if (slot >= 0) noted.push_back(slot);
          missing += (missing.IsEmpty() ? "\"" : ", \"") + name + "\" (" + why + ")";
        }
        m_textureSlots[name] = slot;
      }
    }
    // The model still imports; the user learns which pictures it lacks.
    CString note;
    if (!missing.IsEmpty())
      note.Format("The model \"%s\" shows without pictures that could not be found or read: %s.", path,
                  missing.GetString());
    if (!refused.IsEmpty())
      note.AppendFormat(
          "%sThe model \"%s\" shows without the pictures %s: the scene's picture table is full, "
          "with as many pictures as a document can carry (%d).",
          note.IsEmpty() ? "" : " ", path, refused.GetString(), CQor3DEmbeddedFile::kMaxFilesPerDocument);
    if (!note.IsEmpty()) m_state.SetImportNote(note);
    return 0;
  } catch (...) {
    return -1;
  }
}

void CAssimpImportPath::GetAssimpBounds(float* min, float* max) {
  for (int i = 0; i < 3; ++i) {
    min[i] = 1e10f;
    max[i] = -1e10f;
  }
  m_vertexCount = 0;
  m_allFinite = true;
  m_placeParts = HasSeveralParts(m_assimpScene);
  if (m_assimpScene) GetAssimpNodeBounds(m_assimpScene->mRootNode, min, max);
  float largest = 0.0f;
  for (int i = 0; i < 3; ++i) largest = std::max(largest, max[i] - min[i]);
  g_importScale = static_cast<float>(CModelImporter::UnitFactor(largest));
}

void CAssimpImportPath::GetAssimpNodeBounds(const aiNode* node, float* min, float* max) {
  NodeBounds(node, Placement(), min, max);
}

void CAssimpImportPath::NodeBounds(const aiNode* node, const Placement& placement, float* min, float* max) {
  if (!node || !m_assimpScene) return;
  for (unsigned int i = 0; i < node->mNumMeshes; ++i) {
    const aiMesh* mesh = NodeMesh(m_assimpScene, node, i);
    if (!mesh || !mesh->mVertices) continue;
    for (unsigned int v = 0; v < mesh->mNumVertices; ++v) {
      double placed[3] = {mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z};
      placement.Place(placed);
      const aiVector3D p(static_cast<float>(placed[0]), static_cast<float>(placed[1]),
                         static_cast<float>(placed[2]));
      if (!Finite3(p)) {
        m_allFinite = false;
        continue;
      }
      min[0] = std::min(min[0], p.x);
      min[1] = std::min(min[1], p.y);
      min[2] = std::min(min[2], p.z);
      max[0] = std::max(max[0], p.x);
      max[1] = std::max(max[1], p.y);
      max[2] = std::max(max[2], p.z);
      if (mesh->mNormals && !Finite3(mesh->mNormals[v])) m_allFinite = false;
      if (mesh->mTextureCoords[0] && !Finite3(mesh->mTextureCoords[0][v])) m_allFinite = false;
      if (mesh->mColors[0]) {
        const aiColor4D& c = mesh->mColors[0][v];
        if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b)) m_allFinite = false;
      }
    }
    m_vertexCount += mesh->mNumVertices;
  }
  for (unsigned int i = 0; i < node->mNumChildren; ++i) {
    const aiNode* child = node->mChildren[i];
    NodeBounds(child, m_placeParts ? placement.Child(child) : placement, min, max);
  }
}

void CAssimpImportPath::SetAssimpMaterial(CQor3DObject* object, const aiMaterial* material) {
  try {
    for (const MaterialColour& colour : kMaterialColours) {
      aiColor4D value(colour.fallback[0], colour.fallback[1], colour.fallback[2], colour.fallback[3]);
      if (material) {
        aiColor4D read;
        if (aiGetMaterialColor(material, colour.key, 0, 0, &read) == aiReturn_SUCCESS) value = read;
      }
      (object->*colour.record)(value.r, value.g, value.b, value.a);
    }
    const unsigned int count = material ? aiGetMaterialTextureCount(material, aiTextureType_DIFFUSE) : 0;
    if (count == 0) {
      object->RecordDisableTexture();
    } else {
      aiString texture;
      if (aiGetMaterialTexture(material, aiTextureType_DIFFUSE, 0, &texture, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr) == aiReturn_SUCCESS) {
        const int slot = FindTextureSlot(texture.C_Str());
        GLuint glName = 0;
        if (slot >= 0 && m_textures.GetGLName(slot, &glName)) {
          object->RecordEnableTexture();
          object->RecordBindTexture(glName);
        } else {
          object->RecordDisableTexture();
        }
      }
    }
    object->RecordBothShininess(m_state.GetShininess());
  } catch (...) {
    // What was recorded stays; the walk goes on with the next mesh.
  }
}

void CAssimpImportPath::RecordAssimpNode(CQor3DObject* object, const aiScene* scene, const aiNode* node,
                                         int mode) {
  m_placeParts = HasSeveralParts(scene);
  RecordNode(object, scene, node, mode, nullptr, Placement());
}

void CAssimpImportPath::RecordAssimpNodeTransformed(CQor3DObject* object, const aiScene* scene,
                                                    const aiNode* node, int mode, const double* matrix) {
  m_placeParts = HasSeveralParts(scene);
  RecordNode(object, scene, node, mode, matrix, Placement());
}

void CAssimpImportPath::RecordNode(CQor3DObject* object, const aiScene* scene, const aiNode* node, int mode,
                                   const double* matrix, const Placement& placement) {
  if (!object || !scene || !node) return;
  try {
    object->RecordPushMatrix();
    object->RecordDisableColorMaterial();
    const double c[3] = {g_importCenter[0], g_importCenter[1], g_importCenter[2]};
    double f[3];
    for (int i = 0; i < 3; ++i)
      f[i] = CModelImporter::UnitFactor(static_cast<double>(g_importMax[i]) - g_importMin[i]);
    const bool proportional = m_state.IsProportionalImport();
    const bool orient = object->IsOrientNormals();
    // The transformed walk and the remapped one scale every axis alike in a
    // proportional import.
    const bool uniform = proportional && (matrix || orient);
    if (uniform) f[0] = f[1] = f[2] = g_importScale;

    for (unsigned int i = 0; i < node->mNumMeshes; ++i) {
      const aiMesh* mesh = NodeMesh(scene, node, i);
      if (!mesh) continue;
      const aiMaterial* material =
          mesh->mMaterialIndex < scene->mNumMaterials ? scene->mMaterials[mesh->mMaterialIndex] : nullptr;
      SetAssimpMaterial(object, material);
      if (!mesh->mVertices || !mesh->mFaces) continue;
      const aiColor4D* colours = mesh->mColors[0];
      const aiVector3D* normals = mesh->mNormals;
      const aiVector3D* uvs = mesh->mTextureCoords[0];
      MeshRecorder recorder(*object, *mesh);
      for (unsigned int fi = 0; fi < mesh->mNumFaces; ++fi) {
        const aiFace& face = mesh->mFaces[fi];
        if (face.mNumIndices < 2 || !FaceIndicesValid(mesh, face)) continue;
        recorder.BeginFace(face.mNumIndices);
        for (unsigned int k = 0; k < face.mNumIndices; ++k) {
          const unsigned int v = face.mIndices[k];
          double p[3] = {mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z};
          placement.Place(p);
          if (colours) recorder.Add(CQor3DGLCommand::kColor3, colours[v].r, colours[v].g, colours[v].b);
          if (normals) {
            if (uvs) recorder.Add(CQor3DGLCommand::kTexCoord, uvs[v].x, uvs[v].y, 0.0);
            double n[3] = {normals[v].x, normals[v].y, normals[v].z};
            placement.Turn(n);
            bool reverse = mode == CModelImporter::kModeReverseAll;
            if (mode == CModelImporter::kModeReverseInward)
              reverse = (p[0] - c[0]) * n[0] + (p[1] - c[1]) * n[1] + (p[2] - c[2]) * n[2] < 0.0;
            if (reverse)
              for (double& value : n) value = -value;
            if (matrix)
              recorder.Add(CQor3DGLCommand::kNormal, n[0], n[1], -n[2]);
            else if (orient)
              recorder.Add(CQor3DGLCommand::kNormal, n[1], n[2], -n[0]);
            else
              recorder.Add(CQor3DGLCommand::kNormal, n[0], n[1], n[2]);
          }
          if (matrix) {
            double q[3];
            for (int r = 0; r < 3; ++r)
              q[r] = matrix[r] * p[0] + matrix[4 + r] * p[1] + matrix[8 + r] * p[2] + matrix[12 + r];
            for (int r = 0; r < 3; ++r) p[r] = q[r];
          }
          const double x = (p[0] - c[0]) * f[0];
          const double y = (p[1] - c[1]) * f[1];
          const double z = (p[2] - c[2]) * f[2];
          if (orient && !matrix)
            recorder.Add(CQor3DGLCommand::kVertex, y, z, -x);
          else
            recorder.Add(CQor3DGLCommand::kVertex, x, y, z);
        }
        recorder.EndFace();
      }
    }
    for (unsigned int i = 0; i < node->mNumChildren; ++i) {
      const aiNode* child = node->mChildren[i];
      RecordNode(object, scene, child, mode, matrix, m_placeParts ? placement.Child(child) : placement);
    }
    object->RecordEnableColorMaterial();
    object->RecordPopMatrix();
  } catch (...) {
    // The node ends here; its parent goes on with the next child.
  }
}
