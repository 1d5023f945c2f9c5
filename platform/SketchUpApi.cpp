// The stand-in's answers to the library, model, layer, material, texture,
// definition, entities and group calls. Faces and their helpers are in
// SketchUpApiGeometry.cpp.
#include <cstring>

#include "SketchUpApiSupport.h"

using namespace sustandin;

namespace {

// Each call below goes through the one object CSketchUpStandIn::Current returns; strings, writers
// and open models are checked against what it holds.
CSketchUpStandIn& StandIn() { return CSketchUpStandIn::Current(); }

}  // namespace

void SUInitialize() {
  // Started before the call is entered; SUTerminate enters before it stops, so both calls are
  // entered while the object is started.
  StandIn().Start();
  StandIn().Enter(__func__);
}

void SUTerminate() {
  StandIn().Enter(__func__);
  StandIn().Stop();
}

SUResult SUStringCreate(SUStringRef* out_string) {
  SU_ENTER();
  // The null output is refused before a string is made, so no string exists that the caller could
  // not release.
  if (out_string == nullptr) return SU_NULL_OUTPUT;
  out_string->ptr = StandIn().NewString();
  return SU_OK;
}

SUResult SUStringRelease(SUStringRef* string) {
  SU_ENTER();
  if (string == nullptr) return SU_NULL_INPUT;
  // A pointer DeleteString does not accept gives SU_INVALID_INPUT and leaves the ref as it was;
  // only a released string's ref is made invalid.
  if (!StandIn().DeleteString(static_cast<std::string*>(string->ptr))) return SU_INVALID_INPUT;
  SUSetInvalid(*string);
  return SU_OK;
}

SUResult SUStringGetUTF8Length(SUStringRef string, size_t* out_length) {
  SU_ENTER();
  const auto* text = NodeOf<std::string>(string);
  // Validity comes from asking the object whether it holds this string, not from the ref alone;
  // the length is the byte count of the stored text, without a terminator.
  if (!StandIn().IsString(text)) return SU_INVALID_INPUT;
  return Put(out_length, text->size());
}

SUResult SUStringGetUTF8(SUStringRef string, size_t capacity, char out_chars[], size_t* out_count) {
  SU_ENTER();
  const auto* text = NodeOf<std::string>(string);
  if (!StandIn().IsString(text)) return SU_INVALID_INPUT;
  // The string is checked before the outputs, so an unknown string is reported as SU_INVALID_INPUT
  // even when an output is null.
  if (out_chars == nullptr || out_count == nullptr) return SU_NULL_OUTPUT;
  // The terminator takes one place of the capacity.
  const size_t count = capacity == 0 ? 0 : std::min(text->size(), capacity - 1);
  // With 5 bytes of text and capacity 3, count is 2: two bytes are copied and out_chars[2] gets
  // the terminator. Capacity 0 copies nothing and writes no terminator, and out_count becomes 0.
  std::memcpy(out_chars, text->data(), count);
  if (capacity > 0) out_chars[count] = '\0';
  *out_count = count;
  return SU_OK;
}

SUResult SUModelCreateFromFile(SUModelRef* out_model, const char* path) {
  SU_ENTER();
  if (out_model == nullptr) return SU_NULL_OUTPUT;
  if (path == nullptr) return SU_NULL_INPUT;
  // Open answers null for a file it cannot read; the caller's ref is written only when a model
  // came back.
  const Model* model = StandIn().Open(path);
  if (model == nullptr) return SU_UNREADABLE_FILE;
  *out_model = RefOf<SUModelRef>(model);
  return SU_OK;
}

SUResult SUModelRelease(SUModelRef* model) {
  SU_ENTER();
  if (model == nullptr) return SU_NULL_INPUT;
  // Close refuses a model it does not hold open; only a closed model's ref is made invalid.
  if (!StandIn().Close(NodeOf<Model>(*model))) return SU_INVALID_INPUT;
  SUSetInvalid(*model);
  return SU_OK;
}

SUResult SUModelGetEntities(SUModelRef model, SUEntitiesRef* out_entities) {
  SU_ENTER();
  if (!SUIsValid(model)) return SU_INVALID_INPUT;
  // The entities handed out are the model's root member, taken by address, so they live as long as
  // the model node does.
  return PutRef(out_entities, &NodeOf<Model>(model)->root);
}

SUResult SUModelGetNumLayers(SUModelRef model, size_t* out_count) {
  SU_ENTER();
  if (!SUIsValid(model)) return SU_INVALID_INPUT;
  return Put(out_count, NodeOf<Model>(model)->layers.size());
}

SUResult SUModelGetLayers(SUModelRef model, size_t length, SULayerRef out_layers[], size_t* out_count) {
  SU_ENTER();
  if (!SUIsValid(model)) return SU_INVALID_INPUT;
  const Model* node = NodeOf<Model>(model);
  // The layer at index nullLayerAt is reported as an empty SULayerRef rather than a ref to itself:
  // with nullLayerAt 0, three layers and room for three, the caller gets an empty ref, then refs
  // to layers 1 and 2.
  const auto nullAt = static_cast<size_t>(node->nullLayerAt);
  return FillList(node->layers, length, out_layers, out_count, [nullAt](const Layer* layer, size_t i) {
    return i == nullAt ? SULayerRef{} : RefOf<SULayerRef>(layer);
  });
}

SUResult SUModelGetNumComponentDefinitions(SUModelRef model, size_t* out_count) {
  SU_ENTER();
  if (!SUIsValid(model)) return SU_INVALID_INPUT;
  return Put(out_count, NodeOf<Model>(model)->definitions.size());
}

SUResult SUModelGetComponentDefinitions(SUModelRef model, size_t length,
                                        SUComponentDefinitionRef out_definitions[], size_t* out_count) {
  SU_ENTER();
  if (!SUIsValid(model)) return SU_INVALID_INPUT;
  return FillRefs(NodeOf<Model>(model)->definitions, length, out_definitions, out_count);
}

SUResult SUTextureWriterCreate(SUTextureWriterRef* out_writer) {
  SU_ENTER();
  if (out_writer == nullptr) return SU_NULL_OUTPUT;
  out_writer->ptr = StandIn().NewTextureWriter();
  return SU_OK;
}

SUResult SUTextureWriterRelease(SUTextureWriterRef* writer) {
  SU_ENTER();
  if (writer == nullptr) return SU_NULL_INPUT;
  // As with strings, a writer the object does not hold gives SU_INVALID_INPUT and its ref stays as
  // it was.
  if (!StandIn().DeleteTextureWriter(static_cast<CSketchUpStandIn::TextureWriter*>(writer->ptr))) {
    return SU_INVALID_INPUT;
  }
  SUSetInvalid(*writer);
  return SU_OK;
}

SUResult SUTextureWriterLoadEntity(SUTextureWriterRef writer, SUEntityRef entity, long* out_texture_id) {
  SU_ENTER();
  auto* node = static_cast<CSketchUpStandIn::TextureWriter*>(writer.ptr);
  // The writer and entity are checked before the output, and nothing is appended when the output
  // is null.
  if (!StandIn().IsTextureWriter(node) || !SUIsValid(entity)) return SU_INVALID_INPUT;
  if (out_texture_id == nullptr) return SU_NULL_OUTPUT;
  node->loaded.push_back(NodeOf<Entity>(entity));
  *out_texture_id = static_cast<long>(node->loaded.size());
  return SU_OK;
}

SUEntityRef SULayerToEntity(SULayerRef layer) {
  // Conversions answer with a ref, not a result, so no check is made: the layer node is passed on
  // as an Entity.
  SU_ENTER_HANDLE();
  return RefOf<SUEntityRef, Entity>(NodeOf<Layer>(layer));
}

// The getters from here on share one shape: SU_INVALID_INPUT for an invalid ref, else the answer
// is made from one field of the node the ref points at.
SUResult SULayerGetName(SULayerRef layer, SUStringRef* out_name) {
  SU_ENTER();
  if (!SUIsValid(layer)) return SU_INVALID_INPUT;
  return PutString(out_name, NodeOf<Layer>(layer)->name);
}

SUResult SULayerGetMaterial(SULayerRef layer, SUMaterialRef* out_material) {
  SU_ENTER();
  if (!SUIsValid(layer)) return SU_INVALID_INPUT;
  return PutRef(out_material, NodeOf<Layer>(layer)->material);
}

SUResult SULayerGetVisibility(SULayerRef layer, bool* out_visible) {
  SU_ENTER();
  if (!SUIsValid(layer)) return SU_INVALID_INPUT;
  return Put(out_visible, NodeOf<Layer>(layer)->visible);
}

SUResult SUMaterialGetName(SUMaterialRef material, SUStringRef* out_name) {
  SU_ENTER();
  if (!SUIsValid(material)) return SU_INVALID_INPUT;
  return PutString(out_name, NodeOf<Material>(material)->name);
}

SUResult SUMaterialGetType(SUMaterialRef material, SUMaterialType* out_type) {
  SU_ENTER();
  if (!SUIsValid(material)) return SU_INVALID_INPUT;
  return Put(out_type, NodeOf<Material>(material)->type);
}

SUResult SUMaterialGetColor(SUMaterialRef material, SUColor* out_color) {
  SU_ENTER();
  if (!SUIsValid(material)) return SU_INVALID_INPUT;
  // The color is the field as stored; opacity and whether to use it are separate fields read by
  // the next two calls.
  return Put(out_color, NodeOf<Material>(material)->color);
}

SUResult SUMaterialGetUseOpacity(SUMaterialRef material, bool* out_use_opacity) {
  SU_ENTER();
  if (!SUIsValid(material)) return SU_INVALID_INPUT;
  return Put(out_use_opacity, NodeOf<Material>(material)->useOpacity);
}

SUResult SUMaterialGetOpacity(SUMaterialRef material, double* out_opacity) {
  SU_ENTER();
  if (!SUIsValid(material)) return SU_INVALID_INPUT;
  return Put(out_opacity, NodeOf<Material>(material)->opacity);
}

SUResult SUMaterialGetTexture(SUMaterialRef material, SUTextureRef* out_texture) {
  SU_ENTER();
  if (!SUIsValid(material)) return SU_INVALID_INPUT;
  return PutRef(out_texture, NodeOf<Material>(material)->texture);
}

SUResult SUTextureGetFileName(SUTextureRef texture, SUStringRef* out_file_name) {
  SU_ENTER();
  if (!SUIsValid(texture)) return SU_INVALID_INPUT;
  return PutString(out_file_name, NodeOf<Texture>(texture)->fileName);
}

SUResult SUTextureGetDimensions(SUTextureRef texture, size_t* out_width, size_t* out_height,
                                double* out_s_scale, double* out_t_scale) {
  SU_ENTER();
  if (!SUIsValid(texture)) return SU_INVALID_INPUT;
  // All four outputs are checked before any is written, so a failed call leaves every output
  // untouched.
  if (out_width == nullptr || out_height == nullptr || out_s_scale == nullptr || out_t_scale == nullptr) {
    return SU_NULL_OUTPUT;
  }
  const Texture* node = NodeOf<Texture>(texture);
  *out_width = node->width;
  *out_height = node->height;
  *out_s_scale = node->sScale;
  *out_t_scale = node->tScale;
  return SU_OK;
}

SUResult SUComponentDefinitionGetName(SUComponentDefinitionRef definition, SUStringRef* out_name) {
  SU_ENTER();
  if (!SUIsValid(definition)) return SU_INVALID_INPUT;
  return PutString(out_name, NodeOf<Definition>(definition)->name);
}

SUResult SUComponentDefinitionGetEntities(SUComponentDefinitionRef definition, SUEntitiesRef* out_entities) {
  SU_ENTER();
  if (!SUIsValid(definition)) return SU_INVALID_INPUT;
  // Like the model's root, the entities are a member of the definition taken by address.
  return PutRef(out_entities, &NodeOf<Definition>(definition)->entities);
}

SUResult SUComponentInstanceGetDefinition(SUComponentInstanceRef instance,
                                          SUComponentDefinitionRef* out_definition) {
  SU_ENTER();
  if (!SUIsValid(instance)) return SU_INVALID_INPUT;
  // The answer is made from the definition pointer the instance holds; the definition itself is
  // not looked up.
  return PutRef(out_definition, NodeOf<Instance>(instance)->definition);
}

SUResult SUComponentInstanceGetTransform(SUComponentInstanceRef instance, SUTransformation* out_transform) {
  SU_ENTER();
  if (!SUIsValid(instance)) return SU_INVALID_INPUT;
  return Put(out_transform, NodeOf<Instance>(instance)->transform);
}

// Each count is the size of the list the matching Get call fills from, so a caller can size its
// array with the count first.
SUResult SUEntitiesGetNumInstances(SUEntitiesRef entities, size_t* out_count) {
  SU_ENTER();
  if (!SUIsValid(entities)) return SU_INVALID_INPUT;
  return Put(out_count, NodeOf<Entities>(entities)->instances.size());
}

SUResult SUEntitiesGetInstances(SUEntitiesRef entities, size_t length, SUComponentInstanceRef out_instances[],
                                size_t* out_count) {
  SU_ENTER();
  if (!SUIsValid(entities)) return SU_INVALID_INPUT;
  return FillRefs(NodeOf<Entities>(entities)->instances, length, out_instances, out_count);
}

SUResult SUEntitiesGetNumGroups(SUEntitiesRef entities, size_t* out_count) {
  SU_ENTER();
  if (!SUIsValid(entities)) return SU_INVALID_INPUT;
  return Put(out_count, NodeOf<Entities>(entities)->groups.size());
}

SUResult SUEntitiesGetGroups(SUEntitiesRef entities, size_t length, SUGroupRef out_groups[],
                             size_t* out_count) {
  SU_ENTER();
  if (!SUIsValid(entities)) return SU_INVALID_INPUT;
  return FillRefs(NodeOf<Entities>(entities)->groups, length, out_groups, out_count);
}

SUResult SUEntitiesGetNumFaces(SUEntitiesRef entities, size_t* out_count) {
  SU_ENTER();
  if (!SUIsValid(entities)) return SU_INVALID_INPUT;
  return Put(out_count, NodeOf<Entities>(entities)->faces.size());
}

SUResult SUEntitiesGetFaces(SUEntitiesRef entities, size_t length, SUFaceRef out_faces[], size_t* out_count) {
  SU_ENTER();
  if (!SUIsValid(entities)) return SU_INVALID_INPUT;
  return FillRefs(NodeOf<Entities>(entities)->faces, length, out_faces, out_count);
}

SUResult SUGroupGetEntities(SUGroupRef group, SUEntitiesRef* out_entities) {
  SU_ENTER();
  if (!SUIsValid(group)) return SU_INVALID_INPUT;
  // A group's entities are its own member, as with definitions.
  return PutRef(out_entities, &NodeOf<Group>(group)->entities);
}

SUResult SUGroupGetTransform(SUGroupRef group, SUTransformation* out_transform) {
  SU_ENTER();
  if (!SUIsValid(group)) return SU_INVALID_INPUT;
  return Put(out_transform, NodeOf<Group>(group)->transform);
}

SUDrawingElementRef SUComponentInstanceToDrawingElement(SUComponentInstanceRef instance) {
  SU_ENTER_HANDLE();
  // Instance, group, face and edge nodes are all passed on as Element, so the two getters below
  // read the same layer and material fields whichever kind the ref came from.
  return RefOf<SUDrawingElementRef, Element>(NodeOf<Instance>(instance));
}

SUDrawingElementRef SUGroupToDrawingElement(SUGroupRef group) {
  SU_ENTER_HANDLE();
  return RefOf<SUDrawingElementRef, Element>(NodeOf<Group>(group));
}

SUDrawingElementRef SUFaceToDrawingElement(SUFaceRef face) {
  SU_ENTER_HANDLE();
  return RefOf<SUDrawingElementRef, Element>(NodeOf<Face>(face));
}

SUDrawingElementRef SUEdgeToDrawingElement(SUEdgeRef edge) {
  SU_ENTER_HANDLE();
  return RefOf<SUDrawingElementRef, Element>(NodeOf<Edge>(edge));
}

SUResult SUDrawingElementGetLayer(SUDrawingElementRef element, SULayerRef* out_layer) {
  SU_ENTER();
  if (!SUIsValid(element)) return SU_INVALID_INPUT;
  // The layer ref is made from the element's layer pointer; GetMaterial reads its material pointer
  // the same way.
  return PutRef(out_layer, NodeOf<Element>(element)->layer);
}

SUResult SUDrawingElementGetMaterial(SUDrawingElementRef element, SUMaterialRef* out_material) {
  SU_ENTER();
  if (!SUIsValid(element)) return SU_INVALID_INPUT;
  return PutRef(out_material, NodeOf<Element>(element)->material);
}
