/*
 * Gathers the recorded OpenGL-style commands of scene objects into one CObjExportData for
 * CObjFileExporter. ExportScene feeds each object to AddObject, which reads that object's matrix,
 * size and position and sends every command through Run. Run builds faces corner by corner
 * (BeginFace, AddVertex, EndFace) and tracks the current material. The face, group and material
 * carry over from one object to the next, while the placement values are replaced per object. Look
 * and the material map merge equal entries, and TakeData closes the open group and material and
 * hands the data over.
 */
#include "CObjExportCollector.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>

#include "CObjFileExporter.h"
#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "CModelImportState.h"
#include "CQor3DObjectList.h"
#include "CScene.h"
#include "CSceneSelection.h"
#include "CSceneTextureTable.h"

namespace {

// The raw bit pattern serves as the hash, so values that compare equal must give the same bits.
size_t Bits(float value) {
  if (value == 0.0f) value = 0.0f;  // -0 and 0 compare equal, so they hash alike
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Each step folds the value into a seed shifted both ways, so order matters: hashing (a, b) and
// (b, a) generally gives different results.
size_t Mix(size_t seed, size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

size_t HashColor(size_t seed, const CColor4f& c) {
  return Mix(Mix(Mix(Mix(seed, Bits(c.m_r)), Bits(c.m_g)), Bits(c.m_b)), Bits(c.m_a));
}

CColor4f Color(double a, double b, double c, double d) {
  return CColor4f(static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), static_cast<float>(d));
}

}  // namespace

// Hashes the same three floats that Key::operator== compares, in order x, y, z.
size_t CObjExportCollector::KeyHash::operator()(const Key& k) const {
  return Mix(Mix(Bits(k.v[0]), Bits(k.v[1])), Bits(k.v[2]));
}

// Covers the four colours, the shininess and the texture name, so materials that differ in any of
// these tend to land in different buckets.
size_t CObjExportCollector::MaterialHash::operator()(const CExportMaterial& m) const {
  size_t seed =
      HashColor(HashColor(HashColor(HashColor(0, m.m_ambient), m.m_diffuse), m.m_specular), m.m_emission);
  seed = Mix(seed, Bits(m.m_shininess));
  return Mix(seed, std::hash<std::string>()(m.m_texture.str()));
}

// Every failure, thrown or reported, ends in null with the state's last import error set; the box
// is returned only after the files are written.
std::unique_ptr<float[]> CObjExportCollector::ExportScene(CQor3DObjectList& objects,
                                                          CSceneSelection& selection,
                                                          CSceneTextureTable& textures,
                                                          CModelImportState& state, const CString& path) {
  try {
    CObjExportCollector collector(textures);
    if (selection.HasSelection()) {
      CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
      selection.GetSelectedObjects(selected);
      for (int i = 0; i < selected.GetSize(); ++i) {
        // Entries from the selection can be null or no longer selected, and both are skipped.
        if (selected[i] && selected[i]->IsSelected()) collector.AddObject(selected[i]);
      }
    } else {
      objects.ForEach([&collector](CQor3DObject* object) { collector.AddObject(object); });
    }
    // With no vertex collected, the box keeps its starting values (+max, -max) of float.
    std::unique_ptr<float[]> box(new float[6]);
    std::copy(collector.m_box, collector.m_box + 6, box.get());

    CObjFileExporter exporter;
    exporter.SetPath(path);
    // TakeData moves the data out, so the collector is not used after this call.
    if (!exporter.Export(collector.TakeData())) {
      state.SetLastImportError(exporter.GetLastError());
      return nullptr;
    }
    state.ClearLastImportError();
    return box;
  } catch (const std::exception& e) {
    state.SetLastImportError(CString("The export failed: ") + e.what());
  } catch (...) {
    state.SetLastImportError("The export failed.");
  }
  return nullptr;
}

CObjExportCollector::CObjExportCollector(CSceneTextureTable& textures) : m_textures(textures) {
  // The box starts inverted, so the first vertex sets both the minimum and the maximum on every
  // axis.
  const float largest = std::numeric_limits<float>::max();
  for (int i = 0; i < 3; ++i) {
    m_box[i] = largest;
    m_box[i + 3] = -largest;
  }
  // Marks the material that no colour command has set yet.
  m_material.m_diffuse.m_r = -1.0f;
}

void CObjExportCollector::AddObject(CQor3DObject* object) {
  if (!object) return;
  // Only placement is reset per object, so a face or material still open from the previous object
  // continues into this one.
  m_matrix = object->GetMatrix();
  m_size[0] = object->GetSizeX();
  m_size[1] = object->GetSizeY();
  m_size[2] = object->GetSizeZ();
  m_position[0] = object->GetPositionX();
  m_position[1] = object->GetPositionY();
  m_position[2] = object->GetPositionZ();
  const CQor3DGLCommandArray& commands = object->ReadCommands();
  const int count = commands.GetSize();
  for (int i = 0; i < count; ++i) {
    // The last flag comes from the index, so when the final entry is null no command receives it.
    if (const CQor3DGLCommand* command = commands[i]) Run(*command, i == count - 1);
  }
}

// Pushes the open group and material even when they are empty or already stored.
CObjExportData CObjExportCollector::TakeData() {
  m_data.m_groups.push_back(m_group);
  m_data.m_materials.push_back(m_material);
  return std::move(m_data);
}

void CObjExportCollector::Run(const CQor3DGLCommand& command, bool last) {
  const double a = command.GetA(), b = command.GetB(), c = command.GetC(), d = command.GetD();
  switch (command.GetOpcode()) {
    case CQor3DGLCommand::kNormal: {
      CVector4f n;
      CScene::TransformPoint(n, m_matrix, static_cast<float>(a), static_cast<float>(b),
                             static_cast<float>(c));
      // The normal is merged on all three components and also becomes the one in effect for later
      // faces of the run.
      m_currentNormal = Look(m_normalIndex, m_data.m_normals, n, 3);
      m_face.m_normalIndices.push_back(m_currentNormal);
      break;
    }
    case CQor3DGLCommand::kBeginTriangles:
    case CQor3DGLCommand::kBeginQuads:
    case CQor3DGLCommand::kBeginPolygon:
      BeginFace(command.GetOpcode());
      m_continuedFace = false;
      break;
    case CQor3DGLCommand::kEndTriangles:
    case CQor3DGLCommand::kEndQuads:
    case CQor3DGLCommand::kEndPolygon:
      // What is left of a run of triangles or quads completes no face.
      if (m_faceCorners == 0) EndFace();
      // Once the primitive is cleared, vertices before the next begin only pile up in a face that
      // BeginFace discards.
      m_face = CExportFace();
      m_primitive = -1;
      m_continuedFace = false;
      break;
    case CQor3DGLCommand::kDisableTexture:
      m_material.m_texture = "none";
      break;
    case CQor3DGLCommand::kBindTexture:
      // A GL name missing from the table leaves the previous texture in place.
      TextureNameForGLName(a, &m_material.m_texture);
      break;
    case CQor3DGLCommand::kTexCoord: {
      const CVector4f t(static_cast<float>(a), static_cast<float>(b), 0.0f, 0.0f);
      // Texture coordinates are keyed on u and v, with z fixed at 0.
      m_currentTexCoord = Look(m_texCoordIndex, m_data.m_texCoords, t, 2);
      m_face.m_texCoordIndices.push_back(m_currentTexCoord);
      break;
    }
    case CQor3DGLCommand::kFrontColor:
      // The object's final command does not commit a material.
      if (!last) CommitMaterial();
      break;
    case CQor3DGLCommand::kFrontAmbient:
      // A front ambient colour starts a new material: faces drawn so far keep the old one in their
      // own group.
      CloseGroupWithFaces();
      ResetMaterial(false);
      m_material.m_ambient = Color(a, b, c, d);
      break;
    case CQor3DGLCommand::kFrontDiffuse:
      m_material.m_diffuse = Color(a, b, c, d);
      break;
    case CQor3DGLCommand::kFrontEmission:
      m_material.m_emission = Color(a, b, c, d);
      break;
    case CQor3DGLCommand::kFrontSpecular:
      m_material.m_specular = Color(a, b, c, d);
      break;
    case CQor3DGLCommand::kFrontShininess:
      m_material.m_shininess = static_cast<float>(a);
      break;
    case CQor3DGLCommand::kBothAmbient:
      m_material.m_ambient = Color(a, b, c, d);
      break;
    case CQor3DGLCommand::kBothDiffuse:
      CloseGroupWithFaces();
      m_material.m_diffuse = Color(a, b, c, d);
      break;
    case CQor3DGLCommand::kBothEmission:
      m_material.m_emission = Color(a, b, c, d);
      break;
    case CQor3DGLCommand::kBothSpecular:
      m_material.m_specular = Color(a, b, c, d);
      break;
    case CQor3DGLCommand::kBothShininess:
      m_material.m_shininess = static_cast<float>(a);
      // Shininess ends a both-sides material: it is committed to the group, then every colour,
      // ambient included, is cleared.
      CommitMaterial();
      ResetMaterial(true);
      break;
    case CQor3DGLCommand::kVertex:
      AddVertex(a, b, c);
      break;
    default:
      break;
  }
}

// For example, triangles give 3 corners, quads 4, and a polygon 0, which means only its end closes
// it.
void CObjExportCollector::BeginFace(int primitive) {
  m_face = CExportFace();
  m_primitive = primitive;
  m_faceCorners = primitive == CQor3DGLCommand::kBeginTriangles ? 3
                  : primitive == CQor3DGLCommand::kBeginQuads   ? 4
                                                                : 0;
}

void CObjExportCollector::EndFace() {
  // Faces with fewer than three corners are dropped.
  if (m_face.m_vertexIndices.size() >= 3) m_group.m_faces.push_back(m_face);
}

void CObjExportCollector::AddVertex(double a, double b, double c) {
  if (m_continuedFace && m_face.m_vertexIndices.empty()) {
    // A face of the run without a normal or texture coordinate of its own
    // takes the ones in effect, once, for all its corners.
    if (m_face.m_normalIndices.empty() && m_currentNormal >= 0)
      m_face.m_normalIndices.push_back(m_currentNormal);
    if (m_face.m_texCoordIndices.empty() && m_currentTexCoord >= 0)
      m_face.m_texCoordIndices.push_back(m_currentTexCoord);
  }
  CVector4f v;
  // Size, then matrix, then position: with an identity matrix, (1, 0, 0) at size (2, 1, 1) and
  // position (0, 5, 0) lands at (2, 5, 0).
  CScene::TransformPoint(v, m_matrix, static_cast<float>(a * m_size[0]), static_cast<float>(b * m_size[1]),
                         static_cast<float>(c * m_size[2]));
  for (int i = 0; i < 3; ++i) {
    v[i] = static_cast<float>(v[i] + m_position[i]);
    if (v[i] < m_box[i]) m_box[i] = v[i];
    if (v[i] > m_box[i + 3]) m_box[i + 3] = v[i];
  }
  m_face.m_vertexIndices.push_back(Look(m_vertexIndex, m_data.m_vertices, v, 3));
  // With six triangle vertices, the third ends face 0-2 and opens a continued face that the fourth
  // vertex starts.
  if (m_primitive >= 0 && m_faceCorners > 0 && m_face.m_vertexIndices.size() == m_faceCorners) {
    EndFace();
    BeginFace(m_primitive);
    m_continuedFace = true;
  }
}

int CObjExportCollector::Look(Index& index, std::vector<CVector4f>& list, const CVector4f& value,
                              int components) {
  // Positions and normals compare on three components and texture coordinates on two.
  const Key key{{value.m_x, value.m_y, components == 3 ? value.m_z : 0.0f}};
  const auto found = index.find(key);
  if (found != index.end()) return found->second;
  const int at = static_cast<int>(list.size());
  list.push_back(value);
  index.emplace(key, at);
  return at;
}

// An equal material already stored is reused by index rather than appended again.
void CObjExportCollector::CommitMaterial() {
  const auto found = m_materialIndex.find(m_material);
  if (found != m_materialIndex.end()) {
    m_group.m_materialIndex = found->second;
    return;
  }
  const int at = static_cast<int>(m_data.m_materials.size());
  m_data.m_materials.push_back(m_material);
  m_materialIndex.emplace(m_material, at);
  m_group.m_materialIndex = at;
}

void CObjExportCollector::ResetMaterial(bool ambient) {
  // The texture is emptied rather than set to "none"; the exporter treats both as no texture.
  m_material.m_texture.Empty();
  m_material.m_shininess = 0.0f;
  if (ambient) m_material.m_ambient = CColor4f();
  m_material.m_diffuse = CColor4f();
  m_material.m_emission = CColor4f();
  m_material.m_specular = CColor4f();
}

// A group with no faces stays open, so a material commit that follows moves it to the new material
// instead.
void CObjExportCollector::CloseGroupWithFaces() {
  if (m_group.m_faces.empty()) return;
  m_data.m_groups.push_back(m_group);
  m_group.m_faces.clear();
}

bool CObjExportCollector::TextureNameForGLName(double name, CString* texture) {
  CTypedPtrArray<CPtrArray, UINT*>* ids = m_textures.GetIds();
  CStringArray* names = m_textures.GetNames();
  CStringArray* paths = m_textures.GetPaths();
  int found = -1;
  // Scans every slot, so when several slots hold the same GL name the last one wins.
  for (int i = 0; i < ids->GetSize() && i < names->GetSize(); ++i) {
    const UINT* id = (*ids)[i];
    if (id && static_cast<double>(*id) == name) found = i;
  }
  if (found < 0) return false;
  // A slot without a path gives an empty file name and so adds no copy entry.
  const CString file = found < paths->GetSize() ? (*paths)[found] : CString();
  CString key = (*names)[found];
  const auto known = m_data.m_textureFiles.find(key);
  // For example, slot 0 "tex.png" from one file and slot 3 "tex.png" from another makes the second
  // key "3/tex.png".
  if (known != m_data.m_textureFiles.end() && !file.IsEmpty() && known->second != file)
    key.Format("%d/%s", found, (*names)[found].GetString());
  // The first file seen under a name is the one copied beside the export.
  if (!file.IsEmpty()) m_data.m_textureFiles.emplace(key, file);
  *texture = key;
  return true;
}
