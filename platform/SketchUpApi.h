#pragma once
// The SketchUp C API calls that the model reader makes, with types and result
// codes of our own. The library itself is closed, so this build answers the
// calls from an in-memory back end (CSketchUpStandIn): it reads no ".skp"
// file, and opening any path the back end does not know fails as unreadable.
//
// Conventions of every call:
// - The result is SU_OK (0) on success, else one of the error codes below.
//   On failure nothing is written to the outputs.
// - Handles are nullable; an invalid (null) handle given as input fails with
//   SU_INVALID_INPUT, a null output pointer with SU_NULL_OUTPUT.
// - Lists come in two calls: the count, then a fill of at most `length`
//   entries into the caller's array, which writes the number filled back.
// - Strings are UTF-8. Their length excludes the terminator; a fill writes at
//   most its capacity, terminator included.

#include <cstddef>

enum SUResult {
  SU_OK = 0,
  SU_NULL_INPUT,       // a required input pointer was null
  SU_NULL_OUTPUT,      // the output pointer was null, or an output handle was invalid
  SU_INVALID_INPUT,    // an input handle was invalid
  SU_NO_DATA,          // the object holds no such value (no material, no texture, ...)
  SU_OUT_OF_RANGE,     // an index or size outside what the object holds
  SU_UNREADABLE_FILE,  // the model file could not be read
};

// One opaque handle type per kind of object. A null pointer is the invalid
// handle.
#define DROMLET_SU_HANDLE(Name)                                  \
  struct Name {                                                  \
    void* ptr = nullptr;                                         \
  };                                                             \
  inline bool SUIsValid(Name ref) { return ref.ptr != nullptr; } \
  inline void SUSetInvalid(Name& ref) { ref.ptr = nullptr; }

DROMLET_SU_HANDLE(SUStringRef)
DROMLET_SU_HANDLE(SUModelRef)
DROMLET_SU_HANDLE(SUEntityRef)
DROMLET_SU_HANDLE(SUDrawingElementRef)
DROMLET_SU_HANDLE(SUEntitiesRef)
DROMLET_SU_HANDLE(SULayerRef)
DROMLET_SU_HANDLE(SUMaterialRef)
DROMLET_SU_HANDLE(SUTextureRef)
DROMLET_SU_HANDLE(SUTextureWriterRef)
DROMLET_SU_HANDLE(SUComponentDefinitionRef)
DROMLET_SU_HANDLE(SUComponentInstanceRef)
DROMLET_SU_HANDLE(SUGroupRef)
DROMLET_SU_HANDLE(SUFaceRef)
DROMLET_SU_HANDLE(SUEdgeRef)
DROMLET_SU_HANDLE(SULoopRef)
DROMLET_SU_HANDLE(SUVertexRef)
DROMLET_SU_HANDLE(SUUVHelperRef)
DROMLET_SU_HANDLE(SUMeshHelperRef)

#undef DROMLET_SU_HANDLE

struct SUColor {
  unsigned char red = 0;
  unsigned char green = 0;
  unsigned char blue = 0;
  unsigned char alpha = 0;
};

struct SUPoint3D {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

struct SUVector3D {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// A 4x4 matrix in column-major order: element (row r, column c) at 4c + r,
// the translation at 12, 13 and 14.
struct SUTransformation {
  double values[16] = {};
};

struct SUUVQ {
  double u = 0.0;
  double v = 0.0;
  double q = 0.0;
};

enum SUMaterialType {
  SUMaterialType_Colored = 0,
  SUMaterialType_Textured = 1,
  SUMaterialType_ColorizedTexture = 2,
};

// Library life.
void SUInitialize();
void SUTerminate();

// Strings.
SUResult SUStringCreate(SUStringRef* out_string);
SUResult SUStringRelease(SUStringRef* string);
SUResult SUStringGetUTF8Length(SUStringRef string, size_t* out_length);
SUResult SUStringGetUTF8(SUStringRef string, size_t capacity, char out_chars[], size_t* out_count);

// Models.
SUResult SUModelCreateFromFile(SUModelRef* out_model, const char* path);
SUResult SUModelRelease(SUModelRef* model);
SUResult SUModelGetEntities(SUModelRef model, SUEntitiesRef* out_entities);
SUResult SUModelGetNumLayers(SUModelRef model, size_t* out_count);
SUResult SUModelGetLayers(SUModelRef model, size_t length, SULayerRef out_layers[], size_t* out_count);
SUResult SUModelGetNumComponentDefinitions(SUModelRef model, size_t* out_count);
SUResult SUModelGetComponentDefinitions(SUModelRef model, size_t length,
                                        SUComponentDefinitionRef out_definitions[], size_t* out_count);

// Texture writer.
SUResult SUTextureWriterCreate(SUTextureWriterRef* out_writer);
SUResult SUTextureWriterRelease(SUTextureWriterRef* writer);
SUResult SUTextureWriterLoadEntity(SUTextureWriterRef writer, SUEntityRef entity, long* out_texture_id);

// Layers.
SUEntityRef SULayerToEntity(SULayerRef layer);
SUResult SULayerGetName(SULayerRef layer, SUStringRef* out_name);
SUResult SULayerGetMaterial(SULayerRef layer, SUMaterialRef* out_material);
SUResult SULayerGetVisibility(SULayerRef layer, bool* out_visible);

// Materials and textures.
SUResult SUMaterialGetName(SUMaterialRef material, SUStringRef* out_name);
SUResult SUMaterialGetType(SUMaterialRef material, SUMaterialType* out_type);
SUResult SUMaterialGetColor(SUMaterialRef material, SUColor* out_color);
SUResult SUMaterialGetUseOpacity(SUMaterialRef material, bool* out_use_opacity);
SUResult SUMaterialGetOpacity(SUMaterialRef material, double* out_opacity);
SUResult SUMaterialGetTexture(SUMaterialRef material, SUTextureRef* out_texture);
SUResult SUTextureGetFileName(SUTextureRef texture, SUStringRef* out_file_name);
SUResult SUTextureGetDimensions(SUTextureRef texture, size_t* out_width, size_t* out_height,
                                double* out_s_scale, double* out_t_scale);

// Component definitions and instances.
SUResult SUComponentDefinitionGetName(SUComponentDefinitionRef definition, SUStringRef* out_name);
SUResult SUComponentDefinitionGetEntities(SUComponentDefinitionRef definition, SUEntitiesRef* out_entities);
SUResult SUComponentInstanceGetDefinition(SUComponentInstanceRef instance,
                                          SUComponentDefinitionRef* out_definition);
SUResult SUComponentInstanceGetTransform(SUComponentInstanceRef instance, SUTransformation* out_transform);

// Entities.
SUResult SUEntitiesGetNumInstances(SUEntitiesRef entities, size_t* out_count);
SUResult SUEntitiesGetInstances(SUEntitiesRef entities, size_t length, SUComponentInstanceRef out_instances[],
                                size_t* out_count);
SUResult SUEntitiesGetNumGroups(SUEntitiesRef entities, size_t* out_count);
SUResult SUEntitiesGetGroups(SUEntitiesRef entities, size_t length, SUGroupRef out_groups[],
                             size_t* out_count);
SUResult SUEntitiesGetNumFaces(SUEntitiesRef entities, size_t* out_count);
SUResult SUEntitiesGetFaces(SUEntitiesRef entities, size_t length, SUFaceRef out_faces[], size_t* out_count);

// Groups.
SUResult SUGroupGetEntities(SUGroupRef group, SUEntitiesRef* out_entities);
SUResult SUGroupGetTransform(SUGroupRef group, SUTransformation* out_transform);

// Drawing elements: the common side of instances, groups, faces and edges.
SUDrawingElementRef SUComponentInstanceToDrawingElement(SUComponentInstanceRef instance);
SUDrawingElementRef SUGroupToDrawingElement(SUGroupRef group);
SUDrawingElementRef SUFaceToDrawingElement(SUFaceRef face);
SUDrawingElementRef SUEdgeToDrawingElement(SUEdgeRef edge);
SUResult SUDrawingElementGetLayer(SUDrawingElementRef element, SULayerRef* out_layer);
SUResult SUDrawingElementGetMaterial(SUDrawingElementRef element, SUMaterialRef* out_material);

// Edges.
SUResult SUEdgeGetColor(SUEdgeRef edge, SUColor* out_color);

// Faces, loops and vertices.
SUResult SUFaceGetFrontMaterial(SUFaceRef face, SUMaterialRef* out_material);
SUResult SUFaceGetBackMaterial(SUFaceRef face, SUMaterialRef* out_material);
SUResult SUFaceGetNormal(SUFaceRef face, SUVector3D* out_normal);
SUResult SUFaceGetNumInnerLoops(SUFaceRef face, size_t* out_count);
SUResult SUFaceGetOuterLoop(SUFaceRef face, SULoopRef* out_loop);
SUResult SULoopGetNumVertices(SULoopRef loop, size_t* out_count);
SUResult SULoopGetVertices(SULoopRef loop, size_t length, SUVertexRef out_vertices[], size_t* out_count);
SUResult SUVertexGetPosition(SUVertexRef vertex, SUPoint3D* out_position);

// Texture coordinates of points on a face.
SUResult SUFaceGetUVHelper(SUFaceRef face, bool front, bool back, SUTextureWriterRef writer,
                           SUUVHelperRef* out_helper);
SUResult SUUVHelperGetFrontUVQ(SUUVHelperRef helper, const SUPoint3D* point, SUUVQ* out_uvq);
SUResult SUUVHelperGetBackUVQ(SUUVHelperRef helper, const SUPoint3D* point, SUUVQ* out_uvq);
SUResult SUUVHelperRelease(SUUVHelperRef* helper);

// Triangulation of a face.
SUResult SUMeshHelperCreateWithTextureWriter(SUMeshHelperRef* out_mesh, SUFaceRef face,
                                             SUTextureWriterRef writer);
SUResult SUMeshHelperRelease(SUMeshHelperRef* mesh);
SUResult SUMeshHelperGetNumVertices(SUMeshHelperRef mesh, size_t* out_count);
SUResult SUMeshHelperGetVertices(SUMeshHelperRef mesh, size_t length, SUPoint3D out_points[],
                                 size_t* out_count);
SUResult SUMeshHelperGetNumTriangles(SUMeshHelperRef mesh, size_t* out_count);
// Three point indices per triangle; length counts indices.
SUResult SUMeshHelperGetVertexIndices(SUMeshHelperRef mesh, size_t length, size_t out_indices[],
                                      size_t* out_count);
SUResult SUMeshHelperGetFrontSTQCoords(SUMeshHelperRef mesh, size_t length, SUPoint3D out_stq[],
                                       size_t* out_count);
SUResult SUMeshHelperGetBackSTQCoords(SUMeshHelperRef mesh, size_t length, SUPoint3D out_stq[],
                                      size_t* out_count);
