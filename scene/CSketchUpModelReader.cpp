/*
 * Reads a SketchUp model file through the SketchUp C library and flattens it into face records in
 * model coordinates, with the model's layers and a bounding box of its root faces. ReadModel
 * clears earlier results, opens the model, loads the layers into the texture writer, reads the
 * layers, collects the component definitions' names and entity handles, then walks the root
 * entities, releasing every library handle before it returns. A walk visits instances, then
 * groups, then faces; groups and faces are pushed onto m_inheritance, which supplies the layer,
 * materials and transform levels the faces are read through. A definition is flattened once, into
 * its own face list, the first time an instance needs it, and each instance copies those faces
 * through its own transform.
 */
#include "CSketchUpModelReader.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "CSketchUpInstanceRecord.h"
#include "SketchUpString.h"

namespace {

// A list from the library: the count, then the fill. Empty when either call
// fails; only the entries the fill reports are kept.
template <typename Owner, typename Item>
std::vector<Item> FetchList(Owner owner, SUResult (*count)(Owner, size_t*),
                            SUResult (*fill)(Owner, size_t, Item[], size_t*)) {
  size_t length = 0;
  // A failed count or a count of zero gives an empty list without calling fill.
  if (count(owner, &length) != SU_OK || length == 0) return {};
  std::vector<Item> items(length);
  size_t filled = 0;
  if (fill(owner, length, items.data(), &filled) != SU_OK) return {};
  // The fill may report fewer entries than asked; the min keeps a larger report from growing the
  // vector with default entries.
  items.resize(std::min(filled, length));
  return items;
}

// A name from the library; false (and out untouched) when it gives none.
template <typename Ref>
bool ReadName(SUResult (*get)(Ref, SUStringRef*), Ref ref, std::string& out) {
  SUStringRef string = MakeSketchUpString();
  const bool read = get(ref, &string) == SU_OK;
  // Only a successful read changes out, so a caller's default survives a failure.
  if (read) out = SketchUpStringToStd(string);
  // Freed on both paths, since the string was made before the call.
  FreeSketchUpString(string);
  return read;
}

CSketchUpPoint ToPoint(const SUPoint3D& p) { return CSketchUpPoint{p.x, p.y, p.z}; }

SUPoint3D ToLibrary(const CSketchUpPoint& p) { return SUPoint3D{p.x, p.y, p.z}; }

// The material rule: reads a material into the record; true when it counts
// as textured.
bool ReadMaterial(SUMaterialRef material, CSketchUpMaterialRecord& record) {
  ReadName(SUMaterialGetName, material, record.m_name);
  // A failed type query leaves Colored, so the colour is still read and the material counts as
  // untextured.
  SUMaterialType type = SUMaterialType_Colored;
  SUMaterialGetType(material, &type);
  // Only these two types take a colour; a textured-only material keeps the record's default grey.
  if (type == SUMaterialType_Colored || type == SUMaterialType_ColorizedTexture) {
    SUColor color;
    if (SUMaterialGetColor(material, &color) == SU_OK) {
      record.m_color = CSketchUpMaterialRecord::Color{color.red, color.green, color.blue, color.alpha};
    }
  }
  // Opacity is read only when the material uses it; otherwise m_opacity keeps the record's value.
  bool useOpacity = false;
  SUMaterialGetUseOpacity(material, &useOpacity);
  if (useOpacity) {
    double opacity = 0.0;
    if (SUMaterialGetOpacity(material, &opacity) == SU_OK) record.m_opacity = opacity;
  }
  // A colored material ends here as untextured; a colorized texture goes on and counts as
  // textured.
  if (type != SUMaterialType_Textured && type != SUMaterialType_ColorizedTexture) return false;
  SUTextureRef texture;
  // A textured type whose texture cannot be had counts as untextured.
  if (SUMaterialGetTexture(material, &texture) != SU_OK || !SUIsValid(texture)) return false;
  ReadName(SUTextureGetFileName, texture, record.m_textureFileName);
  size_t width = 0;
  size_t height = 0;
  double sScale = 0.0;
  double tScale = 0.0;
  // Width and height go unused; the s and t scales are kept only when the call succeeds.
  if (SUTextureGetDimensions(texture, &width, &height, &sScale, &tScale) == SU_OK) {
    record.m_textureScaleS = sScale;
    record.m_textureScaleT = tScale;
  }
  return true;
}

// Reads the face's material, when there is one, into the record.
bool ReadFaceMaterial(SUMaterialRef material, CSketchUpMaterialRecord& record) {
  // An invalid handle gives false and leaves the record untouched, so it keeps its default grey
  // colour.
  return SUIsValid(material) && ReadMaterial(material, record);
}

// The identity is used as a starting value, kept when a transform cannot be read.
SUTransformation IdentityTransformation() { return CSketchUpTransform::Identity().ToLibrary(); }

}  // namespace

CSketchUpModelReader::CSketchUpModelReader() { Clear(); }

CSketchUpModelReader::~CSketchUpModelReader() = default;

void CSketchUpModelReader::Clear() {
  // The box starts inverted, min at the largest double and max at its negation, so the first point
  // added sets both sides; a read with no root point leaves it so.
  constexpr double kLargest = std::numeric_limits<double>::max();
  m_boundsMin = CSketchUpPoint{kLargest, kLargest, kLargest};
  m_boundsMax = CSketchUpPoint{-kLargest, -kLargest, -kLargest};
  m_layers.clear();
  m_faces.clear();
  ClearDefinitions();
}

// The four definition lists run in parallel and are cleared together, keeping their shared indices
// aligned.
void CSketchUpModelReader::ClearDefinitions() {
  m_definitionNames.clear();
  m_definitionFaces.clear();
  m_definitionEntities.clear();
  m_definitionStates.clear();
}

bool CSketchUpModelReader::ReadModel(const CString& path) {
  // Nothing is kept from an earlier read.
  Clear();
  // Paired with the SUTerminate below, which runs whether or not the model opened.
  SUInitialize();
  // Starting invalid lets the release below tell whether create produced a handle.
  SUSetInvalid(m_model);
  const bool opened = SUModelCreateFromFile(&m_model, path.GetString()) == SU_OK && SUIsValid(m_model);
  if (opened) {
    // If the writer cannot be made it stays invalid and is not released.
    SUSetInvalid(m_textureWriter);
    SUTextureWriterCreate(&m_textureWriter);
    // Textures are loaded before any face is read, because the UV and mesh helpers take the
    // writer; definitions are collected before the root walk so instances can find them.
    LoadTextures();
    ReadLayers();
    ReadComponentDefinitions();
    ReadRootEntities();
    if (SUIsValid(m_textureWriter)) SUTextureWriterRelease(&m_textureWriter);
  }
  // Released even when create returned a handle but not SU_OK.
  if (SUIsValid(m_model)) SUModelRelease(&m_model);
  // The definitions' handles die with the model.
  ClearDefinitions();
  // Both handles are reset so no released handle stays in the reader.
  SUSetInvalid(m_model);
  SUSetInvalid(m_textureWriter);
  SUTerminate();
  // True means only that the model opened; it may still have given no faces.
  return opened;
}

void CSketchUpModelReader::LoadTextures() {
  // Each valid layer is loaded into the writer; the texture id and the call's result are not used.
  for (SULayerRef layer : FetchList(m_model, SUModelGetNumLayers, SUModelGetLayers)) {
    if (!SUIsValid(layer)) continue;
    long textureId = 0;
    SUTextureWriterLoadEntity(m_textureWriter, SULayerToEntity(layer), &textureId);
  }
}

void CSketchUpModelReader::ReadLayers() {
  for (SULayerRef layer : FetchList(m_model, SUModelGetNumLayers, SUModelGetLayers)) {
    // An invalid layer ends the list: layers after it are not recorded, so indices match the
    // model's order up to that point.
    if (!SUIsValid(layer)) break;
    CSketchUpLayerRecord record;
    // A layer whose name cannot be read keeps an empty name.
    ReadName(SULayerGetName, layer, record.m_name);
    SUMaterialRef material;
    // A material counts only when the call succeeds and the handle is valid.
    record.m_hasMaterial = SULayerGetMaterial(layer, &material) == SU_OK && SUIsValid(material);
    // Whether the layer's material is textured is not kept.
    if (record.m_hasMaterial) ReadMaterial(material, record.m_material);
    bool visible = true;
    // Visibility stays true when the call gives nothing.
    SULayerGetVisibility(layer, &visible);
    record.m_visible = visible;
    m_layers.push_back(std::move(record));
  }
}

void CSketchUpModelReader::ReadComponentDefinitions() {
  // Every name is known before any definition is flattened, so an instance
  // finds a definition listed after its own.
  for (SUComponentDefinitionRef definition :
       FetchList(m_model, SUModelGetNumComponentDefinitions, SUModelGetComponentDefinitions)) {
    std::string name;
    // A definition without a name cannot be found by any instance.
    if (!ReadName(SUComponentDefinitionGetName, definition, name)) continue;
    SUEntitiesRef entities;
    // The result is not checked; an invalid handle is stored as is and Walk skips it.
    SUComponentDefinitionGetEntities(definition, &entities);
    // The four lists grow together, so one index names a definition's name, faces, entity handle
    // and flattening state.
    m_definitionNames.push_back(std::move(name));
    m_definitionFaces.emplace_back();
    m_definitionEntities.push_back(entities);
    m_definitionStates.push_back(Flattening::NotYet);
  }
}

void CSketchUpModelReader::ReadRootEntities() {
  SUEntitiesRef entities;
  // The root's faces go to m_faces, the only list that widens the box.
  SUModelGetEntities(m_model, &entities);
  WalkEntities(entities);
}

void CSketchUpModelReader::WalkEntities(SUEntitiesRef entities) { Walk(entities, kRoot); }

void CSketchUpModelReader::WalkDefinitionEntities(SUEntitiesRef entities, int definition) {
  Walk(entities, definition);
}

// target is kRoot or a definition index, and every face found, however deep in groups, lands in
// that one list.
void CSketchUpModelReader::Walk(SUEntitiesRef entities, int target) {
  if (!SUIsValid(entities)) return;
  for (SUComponentInstanceRef instance :
       FetchList(entities, SUEntitiesGetNumInstances, SUEntitiesGetInstances)) {
    ReadInstance(instance, target);
  }
  for (SUGroupRef group : FetchList(entities, SUEntitiesGetNumGroups, SUEntitiesGetGroups)) {
    // Pushed before the group's entities are walked and popped after, so the stack holds exactly
    // the enclosing groups at each level.
    m_inheritance.PushElement(group);
    SUEntitiesRef groupEntities;
    SUGroupGetEntities(group, &groupEntities);
    Walk(groupEntities, target);
    m_inheritance.Pop();
  }
  for (SUFaceRef face : FetchList(entities, SUEntitiesGetNumFaces, SUEntitiesGetFaces)) {
    // The face is pushed while it is read, so m_inheritance reports its layer and materials; its
    // own level is skipped by the ThroughGroups calls made there.
    m_inheritance.PushFace(face);
    if (target == kRoot) {
      TessellateFace(face);
    } else {
      TessellateFaceInDefinition(face, target);
    }
    m_inheritance.Pop();
  }
}

void CSketchUpModelReader::ReadInstance(SUComponentInstanceRef instance, int target) {
  CSketchUpInstanceRecord record;
  const SUDrawingElementRef element = SUComponentInstanceToDrawingElement(instance);
  SULayerRef layer;
  SUMaterialRef material;
  if (SUIsValid(element)) {
    SUDrawingElementGetLayer(element, &layer);
    SUDrawingElementGetMaterial(element, &material);
  }
  // The instance's own layer and material do not reach the placed faces.
  if (SUIsValid(layer)) ReadName(SULayerGetName, layer, record.m_layerName);
  if (SUIsValid(material)) ReadName(SUMaterialGetName, material, record.m_materialName);
  SUComponentDefinitionRef definition;
  SUComponentInstanceGetDefinition(instance, &definition);
  // Without its definition's name an instance cannot be placed.
  if (!SUIsValid(definition) || !ReadName(SUComponentDefinitionGetName, definition, record.m_definitionName))
    return;
  // If the transform cannot be read, the instance is placed untransformed.
  SUTransformation transformation = IdentityTransformation();
  SUComponentInstanceGetTransform(instance, &transformation);
  record.m_transform = CSketchUpTransform::From(transformation);
  // Placed into the same list the walk fills: the root list, or the definition being flattened.
  if (target == kRoot) {
    PlaceInstance(record.m_definitionName, record.m_transform);
  } else {
    PlaceInstanceInDefinition(record.m_definitionName, record.m_transform, target);
  }
}

void CSketchUpModelReader::PlaceInstance(const std::string& name, CSketchUpTransform transform) {
  Place(name, transform, kRoot);
}

void CSketchUpModelReader::PlaceInstanceInDefinition(const std::string& name, CSketchUpTransform transform,
                                                     int definition) {
  Place(name, transform, definition);
}

int CSketchUpModelReader::FlattenedDefinition(const std::string& name) {
  // The last definition of a name wins.
  const auto found = std::find(m_definitionNames.rbegin(), m_definitionNames.rend(), name);
  if (found == m_definitionNames.rend()) return -1;
  // Converts the reverse iterator to a forward index: with names a, b, a, finding a gives rend -
  // found = 3, so index 2, the last a.
  const auto index = static_cast<size_t>(m_definitionNames.rend() - found - 1);
  switch (m_definitionStates[index]) {
    case Flattening::Done:
      return static_cast<int>(index);
    // A definition reached again while it is being flattened, through an instance of itself
    // directly or through others, is not placed, which ends the recursion.
    case Flattening::Running:
      return -1;
    case Flattening::NotYet:
      break;
  }
  // A definition is flattened on its own, outside whatever groups hold the
  // instance that asked for it, so its faces serve every instance alike.
  m_definitionStates[index] = Flattening::Running;
  // The outer group stack is set aside and a fresh one used, then restored, so the walk of the
  // definition sees no enclosing groups.
  CInheritanceManager outer = std::move(m_inheritance);
  m_inheritance = CInheritanceManager();
  WalkDefinitionEntities(m_definitionEntities[index], static_cast<int>(index));
  m_inheritance = std::move(outer);
  // Done makes every later instance reuse the same faces without walking again; a definition with
  // no faces still counts as found.
  m_definitionStates[index] = Flattening::Done;
  return static_cast<int>(index);
}

void CSketchUpModelReader::Place(const std::string& name, const CSketchUpTransform& transform, int target) {
  const int definition = FlattenedDefinition(name);
  if (definition < 0) return;
  // Taken after flattening; the outer list of definition face lists never grows during a walk, so
  // out and the source stay valid while faces are appended, and they cannot be the same list
  // because a running definition gives -1.
  std::vector<CSketchUpFaceRecord>& out = Target(target);
  for (const CSketchUpFaceRecord& face : m_definitionFaces[static_cast<size_t>(definition)]) {
    CSketchUpFaceRecord placed;
    placed.m_layerName = face.m_layerName;
    placed.m_frontMaterial = face.m_frontMaterial;
    placed.m_backMaterial = face.m_backMaterial;
    // The normal goes through the instance transform as a direction, then through every enclosing
    // group, since no face is pushed here.
    placed.m_normal = ThroughGroups(transform.TransformDirection(face.m_normal), true, false);
    for (const CSketchUpVertexRecord& vertex : face.m_vertices) {
      CSketchUpVertexRecord copy;
      copy.m_position = ThroughGroups(transform.TransformPoint(vertex.m_position), false, false);
      // Only placements into the root list widen the box.
      AddToBox(copy.m_position, target);
      if (face.m_frontTextured)
        copy.m_frontUVQ = CSketchUpPoint{vertex.m_frontUVQ.x, vertex.m_frontUVQ.y, 0.0};
      if (face.m_backTextured) copy.m_backUVQ = CSketchUpPoint{vertex.m_backUVQ.x, vertex.m_backUVQ.y, 0.0};
      placed.m_vertices.push_back(copy);
    }
    out.push_back(std::move(placed));
  }
}

void CSketchUpModelReader::TessellateFace(SUFaceRef face) { Tessellate(face, kRoot); }

void CSketchUpModelReader::TessellateFaceInDefinition(SUFaceRef face, int definition) {
  Tessellate(face, definition);
}

void CSketchUpModelReader::Tessellate(SUFaceRef face, int target) {
  CSketchUpFaceRecord record;
  // A face with no valid current layer keeps an empty layer name.
  const SULayerRef layer = m_inheritance.GetCurrentLayer();
  if (SUIsValid(layer)) ReadName(SULayerGetName, layer, record.m_layerName);
  record.m_frontTextured = ReadFaceMaterial(m_inheritance.GetCurrentFrontMaterial(), record.m_frontMaterial);
  record.m_backTextured = ReadFaceMaterial(m_inheritance.GetCurrentBackMaterial(), record.m_backMaterial);
  SUVector3D normal;
  SUFaceGetNormal(face, &normal);
  // The normal goes through the enclosing groups as a direction, leaving out the top level, which
  // is the face's own.
  record.m_normal = ThroughGroups(CSketchUpPoint{normal.x, normal.y, normal.z}, true, true);

  SUUVHelperRef uvHelper;
  SUFaceGetUVHelper(face, record.m_frontTextured, record.m_backTextured, m_textureWriter, &uvHelper);
  size_t holes = 0;
  SUFaceGetNumInnerLoops(face, &holes);
  // A face with no holes is kept whole as its outer loop; with holes it is split into triangles by
  // the mesh helper. If the count cannot be read it stays 0 and the face is kept whole.
  if (holes == 0) {
    AddPolygon(face, uvHelper, record, target);
  } else {
    AddTriangles(face, record, target);
  }
  if (SUIsValid(uvHelper)) SUUVHelperRelease(&uvHelper);
}

void CSketchUpModelReader::AddPolygon(SUFaceRef face, SUUVHelperRef uvHelper, CSketchUpFaceRecord& record,
                                      int target) {
  // Set before the loop check, although an invalid loop adds no record.
  record.m_isPolygon = true;
  SULoopRef loop;
  SUFaceGetOuterLoop(face, &loop);
  if (!SUIsValid(loop)) return;
  for (SUVertexRef vertex : FetchList(loop, SULoopGetNumVertices, SULoopGetVertices)) {
    SUPoint3D position;
    // A corner without a position is left out.
    if (SUVertexGetPosition(vertex, &position) != SU_OK) continue;
    CSketchUpVertexRecord corner;
    // Each corner goes through the enclosing groups, leaving out the face's own level, and then
    // into the box if the target is the root.
    corner.m_position = ThroughGroups(ToPoint(position), false, true);
    AddToBox(corner.m_position, target);
    const SUPoint3D at = ToLibrary(corner.m_position);
    SUUVQ uvq;
    // A front coordinate is kept only when the face is textured on that side, the helper is valid
    // and the lookup succeeds; otherwise the corner keeps its default.
    if (record.m_frontTextured && SUIsValid(uvHelper) &&
        SUUVHelperGetFrontUVQ(uvHelper, &at, &uvq) == SU_OK) {
      corner.m_frontUVQ = CSketchUpPoint{uvq.u, uvq.v, 0.0};
    }
    if (record.m_backTextured && SUIsValid(uvHelper) && SUUVHelperGetBackUVQ(uvHelper, &at, &uvq) == SU_OK) {
      corner.m_backUVQ = CSketchUpPoint{uvq.u, uvq.v, 0.0};
    }
    record.m_vertices.push_back(corner);
  }
  // A face whose corners all lacked a position adds nothing.
  if (!record.m_vertices.empty()) Target(target).push_back(record);
}

void CSketchUpModelReader::AddTriangles(SUFaceRef face, CSketchUpFaceRecord& record, int target) {
  record.m_isPolygon = false;
  SUMeshHelperRef mesh;
  SUMeshHelperCreateWithTextureWriter(&mesh, face, m_textureWriter);
  // Without a valid mesh nothing is added and nothing is released.
  if (!SUIsValid(mesh)) return;
  const std::vector<SUPoint3D> points = FetchList(mesh, SUMeshHelperGetNumVertices, SUMeshHelperGetVertices);
  size_t triangles = 0;
  if (!points.empty() && SUMeshHelperGetNumTriangles(mesh, &triangles) == SU_OK && triangles > 0) {
    std::vector<size_t> indices(3 * triangles);
    size_t filled = 0;
    // A failed index read counts as no indices, so no triangle is added.
    if (SUMeshHelperGetVertexIndices(mesh, indices.size(), indices.data(), &filled) != SU_OK) filled = 0;
    // Cut to whole triangles: 7 indices filled of 9 gives 7 / 3 * 3 = 6, two triangles.
    indices.resize(std::min(filled, indices.size()) / 3 * 3);
    // Points without s, t, q keep zeros.
    std::vector<SUPoint3D> frontSTQ(points.size());
    std::vector<SUPoint3D> backSTQ(points.size());
    if (record.m_frontTextured) {
      // The result is not checked; coordinates not filled stay zero.
      SUMeshHelperGetFrontSTQCoords(mesh, frontSTQ.size(), frontSTQ.data(), &filled);
    }
    if (record.m_backTextured) {
      SUMeshHelperGetBackSTQCoords(mesh, backSTQ.size(), backSTQ.data(), &filled);
    }
    for (size_t first = 0; first < indices.size(); first += 3) {
      // A triangle that names a point the mesh does not have is left out.
      if (std::any_of(indices.begin() + first, indices.begin() + first + 3,
                      [&](size_t index) { return index >= points.size(); })) {
        continue;
      }
      for (size_t k = first; k < first + 3; ++k) {
        CSketchUpVertexRecord corner;
        corner.m_position = ThroughGroups(ToPoint(points[indices[k]]), false, true);
        AddToBox(corner.m_position, target);
        if (record.m_frontTextured) corner.m_frontUVQ = ToPoint(frontSTQ[indices[k]]);
        if (record.m_backTextured) corner.m_backUVQ = ToPoint(backSTQ[indices[k]]);
        record.m_vertices.push_back(corner);
      }
      // Each triangle becomes its own record, carrying the face's layer, materials and normal; the
      // vertices are cleared so the next triangle starts empty.
      Target(target).push_back(record);
      record.m_vertices.clear();
    }
  }
  // Reached on every path after a valid mesh was created.
  SUMeshHelperRelease(&mesh);
}

CSketchUpPoint CSketchUpModelReader::ThroughGroups(CSketchUpPoint p, bool direction, bool skipTop) const {
  const std::vector<CSketchUpTransform>& levels = m_inheritance.GetTransforms();
  size_t level = levels.size();
  // With skipTop the top level is left out: levels A, B, F give B then A applied, F skipped.
  if (skipTop && level > 0) --level;
  // Levels are applied innermost first: with A, B the result is A(B(p)).
  while (level > 0) {
    const CSketchUpTransform& t = levels[--level];
    p = direction ? t.TransformDirection(p) : t.TransformPoint(p);
  }
  return p;
}

std::vector<CSketchUpFaceRecord>& CSketchUpModelReader::Target(int target) {
  // target must be kRoot or an index into the definition lists.
  return target == kRoot ? m_faces : m_definitionFaces[static_cast<size_t>(target)];
}

void CSketchUpModelReader::AddToBox(const CSketchUpPoint& p, int target) {
  // Faces bound for a definition stay out of the box; they enter it only when placed into the root
  // list.
  if (target != kRoot) return;
  m_boundsMin.x = std::min(m_boundsMin.x, p.x);
  m_boundsMin.y = std::min(m_boundsMin.y, p.y);
  m_boundsMin.z = std::min(m_boundsMin.z, p.z);
  m_boundsMax.x = std::max(m_boundsMax.x, p.x);
  m_boundsMax.y = std::max(m_boundsMax.y, p.y);
  m_boundsMax.z = std::max(m_boundsMax.z, p.z);
}
