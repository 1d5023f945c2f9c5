// The stand-in's answers to the face, loop, vertex, edge, UV helper and mesh
// helper calls.
#include "SketchUpApiSupport.h"

using namespace sustandin;

namespace {

// Every call reaches the back end through this accessor, so helpers are made, checked and deleted
// in the same registry.
CSketchUpStandIn& StandIn() { return CSketchUpStandIn::Current(); }

using UVHelper = CSketchUpStandIn::UVHelper;
using MeshHelper = CSketchUpStandIn::MeshHelper;

MeshHelper* MeshOf(SUMeshHelperRef mesh) {
  auto* node = static_cast<MeshHelper*>(mesh.ptr);
  return StandIn().IsMeshHelper(node) ? node : nullptr;
}

// Shared body of the front and back queries. Checks run in order: handle, point, output, then
// side. A helper made with front only answers the back query with SU_NO_DATA and writes nothing.
SUResult GetUVQ(SUUVHelperRef helper, const SUPoint3D* point, SUUVQ* out_uvq, bool back) {
  const auto* node = static_cast<const UVHelper*>(helper.ptr);
  if (!StandIn().IsUVHelper(node)) return SU_INVALID_INPUT;
  if (point == nullptr) return SU_NULL_INPUT;
  if (out_uvq == nullptr) return SU_NULL_OUTPUT;
  // A helper gives only the sides it was asked for.
  if (back ? !node->back : !node->front) return SU_NO_DATA;
  *out_uvq = back ? CSketchUpStandIn::BackUVQ(*point) : CSketchUpStandIn::FrontUVQ(*point);
  return SU_OK;
}

}  // namespace

// Only a null handle is rejected; a non-null handle is taken to point at an Edge record.
SUResult SUEdgeGetColor(SUEdgeRef edge, SUColor* out_color) {
  SU_ENTER();
  if (!SUIsValid(edge)) return SU_INVALID_INPUT;
  return Put(out_color, NodeOf<Edge>(edge)->color);
}

// PutRef returns SU_NO_DATA when the face has no front material, leaving the output untouched.
SUResult SUFaceGetFrontMaterial(SUFaceRef face, SUMaterialRef* out_material) {
  SU_ENTER();
  if (!SUIsValid(face)) return SU_INVALID_INPUT;
  return PutRef(out_material, NodeOf<Face>(face)->front);
}

SUResult SUFaceGetBackMaterial(SUFaceRef face, SUMaterialRef* out_material) {
  SU_ENTER();
  if (!SUIsValid(face)) return SU_INVALID_INPUT;
  return PutRef(out_material, NodeOf<Face>(face)->back);
}

SUResult SUFaceGetNormal(SUFaceRef face, SUVector3D* out_normal) {
  SU_ENTER();
  if (!SUIsValid(face)) return SU_INVALID_INPUT;
  return Put(out_normal, NodeOf<Face>(face)->normal);
}

// Counts the loops added with Face::AddHole.
SUResult SUFaceGetNumInnerLoops(SUFaceRef face, size_t* out_count) {
  SU_ENTER();
  if (!SUIsValid(face)) return SU_INVALID_INPUT;
  return Put(out_count, NodeOf<Face>(face)->inner.size());
}

// The handle points at the loop stored inside the face record, so it stays usable only while that
// face lives.
SUResult SUFaceGetOuterLoop(SUFaceRef face, SULoopRef* out_loop) {
  SU_ENTER();
  if (!SUIsValid(face)) return SU_INVALID_INPUT;
  return PutRef(out_loop, &NodeOf<Face>(face)->outer);
}

SUResult SULoopGetNumVertices(SULoopRef loop, size_t* out_count) {
  SU_ENTER();
  if (!SUIsValid(loop)) return SU_INVALID_INPUT;
  return Put(out_count, NodeOf<Loop>(loop)->vertices.size());
}

// Each vertex handle points at an entry in the loop's vector. At most length handles are written,
// and out_count gets the number written.
SUResult SULoopGetVertices(SULoopRef loop, size_t length, SUVertexRef out_vertices[], size_t* out_count) {
  SU_ENTER();
  if (!SUIsValid(loop)) return SU_INVALID_INPUT;
  return FillList(NodeOf<Loop>(loop)->vertices, length, out_vertices, out_count,
                  [](const Vertex& vertex, size_t) { return RefOf<SUVertexRef>(&vertex); });
}

SUResult SUVertexGetPosition(SUVertexRef vertex, SUPoint3D* out_position) {
  SU_ENTER();
  if (!SUIsValid(vertex)) return SU_INVALID_INPUT;
  return Put(out_position, NodeOf<Vertex>(vertex)->position);
}

// Each call registers a new helper that remembers which sides were requested; the caller releases
// it with SUUVHelperRelease. Here the face is checked before the output, the reverse of mesh
// creation.
SUResult SUFaceGetUVHelper(SUFaceRef face, bool front, bool back, SUTextureWriterRef,
                           SUUVHelperRef* out_helper) {
  SU_ENTER();
  // The coordinates are a fixed function of the point, so the writer (which
  // may be invalid) plays no part.
  if (!SUIsValid(face)) return SU_INVALID_INPUT;
  if (out_helper == nullptr) return SU_NULL_OUTPUT;
  out_helper->ptr = StandIn().NewUVHelper(front, back);
  return SU_OK;
}

SUResult SUUVHelperGetFrontUVQ(SUUVHelperRef helper, const SUPoint3D* point, SUUVQ* out_uvq) {
  SU_ENTER();
  return GetUVQ(helper, point, out_uvq, false);
}

SUResult SUUVHelperGetBackUVQ(SUUVHelperRef helper, const SUPoint3D* point, SUUVQ* out_uvq) {
  SU_ENTER();
  return GetUVQ(helper, point, out_uvq, true);
}

SUResult SUUVHelperRelease(SUUVHelperRef* helper) {
  SU_ENTER();
  if (helper == nullptr) return SU_NULL_INPUT;
  if (!StandIn().DeleteUVHelper(static_cast<UVHelper*>(helper->ptr))) return SU_INVALID_INPUT;
  SUSetInvalid(*helper);
  return SU_OK;
}

// The output is checked before the face. NewMeshHelper works from the face record, using its own
// triangulation or, per the Face comment, a fan of the outer loop.
SUResult SUMeshHelperCreateWithTextureWriter(SUMeshHelperRef* out_mesh, SUFaceRef face, SUTextureWriterRef) {
  SU_ENTER();
  if (out_mesh == nullptr) return SU_NULL_OUTPUT;
  if (!SUIsValid(face)) return SU_INVALID_INPUT;
  out_mesh->ptr = StandIn().NewMeshHelper(*NodeOf<Face>(face));
  return SU_OK;
}

SUResult SUMeshHelperRelease(SUMeshHelperRef* mesh) {
  SU_ENTER();
  if (mesh == nullptr) return SU_NULL_INPUT;
  if (!StandIn().DeleteMeshHelper(static_cast<MeshHelper*>(mesh->ptr))) return SU_INVALID_INPUT;
  SUSetInvalid(*mesh);
  return SU_OK;
}

SUResult SUMeshHelperGetNumVertices(SUMeshHelperRef mesh, size_t* out_count) {
  SU_ENTER();
  const MeshHelper* node = MeshOf(mesh);
  if (node == nullptr) return SU_INVALID_INPUT;
  return Put(out_count, node->points.size());
}

SUResult SUMeshHelperGetVertices(SUMeshHelperRef mesh, size_t length, SUPoint3D out_points[],
                                 size_t* out_count) {
  SU_ENTER();
  const MeshHelper* node = MeshOf(mesh);
  if (node == nullptr) return SU_INVALID_INPUT;
  return FillList(node->points, length, out_points, out_count, [](const SUPoint3D& p, size_t) { return p; });
}

// Integer division, so for example 7 stored indices report 2 triangles.
SUResult SUMeshHelperGetNumTriangles(SUMeshHelperRef mesh, size_t* out_count) {
  SU_ENTER();
  const MeshHelper* node = MeshOf(mesh);
  if (node == nullptr) return SU_INVALID_INPUT;
  return Put(out_count, node->indices.size() / 3);
}

// length counts indices, not triangles: filling two triangles needs length 6.
SUResult SUMeshHelperGetVertexIndices(SUMeshHelperRef mesh, size_t length, size_t out_indices[],
                                      size_t* out_count) {
  SU_ENTER();
  const MeshHelper* node = MeshOf(mesh);
  if (node == nullptr) return SU_INVALID_INPUT;
  return FillList(node->indices, length, out_indices, out_count, [](size_t index, size_t) { return index; });
}

// One s, t, q per mesh point, in the same order as the points from SUMeshHelperGetVertices.
SUResult SUMeshHelperGetFrontSTQCoords(SUMeshHelperRef mesh, size_t length, SUPoint3D out_stq[],
                                       size_t* out_count) {
  SU_ENTER();
  const MeshHelper* node = MeshOf(mesh);
  if (node == nullptr) return SU_INVALID_INPUT;
  return FillList(node->frontSTQ, length, out_stq, out_count, [](const SUPoint3D& p, size_t) { return p; });
}

SUResult SUMeshHelperGetBackSTQCoords(SUMeshHelperRef mesh, size_t length, SUPoint3D out_stq[],
                                      size_t* out_count) {
  SU_ENTER();
  const MeshHelper* node = MeshOf(mesh);
  if (node == nullptr) return SU_INVALID_INPUT;
  return FillList(node->backSTQ, length, out_stq, out_count, [](const SUPoint3D& p, size_t) { return p; });
}
