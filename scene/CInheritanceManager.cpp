/*
 * Keeps parallel stacks with one entry per pushed level: front and back materials, colours, layers
 * and transformations. It answers what a nested element inherits. Each group, face or edge push
 * adds one entry to every stack and one to the depth, so Pop can take one from each. Material and
 * layer queries search down from the top for the nearest valid entry, while colour and
 * transformation read only the top. With the layer flag, material and colour queries ignore the
 * stacks and read the current layer's material.
 */
#include "CInheritanceManager.h"

namespace {

SUColor ColorOf(SUMaterialRef material) {
  SUColor color;  // zero when the library gives none
  if (SUIsValid(material)) SUMaterialGetColor(material, &color);
  return color;
}

template <typename T>
void PopTop(std::vector<T>& stack) {
  // An empty stack is left alone instead of popped.
  if (!stack.empty()) stack.pop_back();
}

}  // namespace

CInheritanceManager::CInheritanceManager(bool useLayerMaterial) : m_useLayerMaterial(useLayerMaterial) {}

void CInheritanceManager::PushMaterial(SUDrawingElementRef element) {
  SUMaterialRef material;
  if (SUIsValid(element)) SUDrawingElementGetMaterial(element, &material);
  m_frontMaterials.push_back(material);
  // A group has one material for both sides, so the same reference goes on the front and back
  // stacks; an invalid element pushes a default reference, which lookups pass over.
  m_backMaterials.push_back(material);
  m_colors.push_back(ColorOf(material));
}

void CInheritanceManager::PushLayer(SUDrawingElementRef element) {
  SULayerRef layer;
  if (SUIsValid(element)) SUDrawingElementGetLayer(element, &layer);
  m_layers.push_back(layer);
}

void CInheritanceManager::PushElement(SUGroupRef group) {
  const SUDrawingElementRef element = SUGroupToDrawingElement(group);
  PushMaterial(element);
  PushLayer(element);
  // A transformation the library does not give leaves the contents in place.
  SUTransformation transformation = CSketchUpTransform::Identity().ToLibrary();
  SUGroupGetTransform(group, &transformation);
  // The group's transformation is stored as given, not multiplied with the one above it, so
  // GetTransforms keeps every level for the caller to combine.
  m_transforms.push_back(CSketchUpTransform::From(transformation));
  ++m_depth;
}

void CInheritanceManager::PushFace(SUFaceRef face) {
  SUMaterialRef front;
  SUMaterialRef back;
  SUFaceGetFrontMaterial(face, &front);
  SUFaceGetBackMaterial(face, &back);
  m_frontMaterials.push_back(front);
  m_backMaterials.push_back(back);
  m_colors.push_back(ColorOf(front));
  PushLayer(SUFaceToDrawingElement(face));
  // A face copies the top transformation, so inside a face GetCurrentTransform returns the
  // enclosing group's.
  m_transforms.push_back(GetCurrentTransform());
  ++m_depth;
}

void CInheritanceManager::PushEdge(SUEdgeRef edge) {
  // Null materials keep the material stacks in step; lookups skip them, so the edge inherits the
  // enclosing materials.
  m_frontMaterials.push_back(SUMaterialRef{});
  m_backMaterials.push_back(SUMaterialRef{});
  SUColor color;
  SUEdgeGetColor(edge, &color);
  m_colors.push_back(color);
  PushLayer(SUEdgeToDrawingElement(edge));
  m_transforms.push_back(GetCurrentTransform());
  ++m_depth;
}

void CInheritanceManager::Pop() {
  if (m_depth == 0) return;
  PopTop(m_frontMaterials);
  PopTop(m_backMaterials);
  PopTop(m_colors);
  PopTop(m_layers);
  PopTop(m_transforms);
  --m_depth;
}

SULayerRef CInheritanceManager::GetCurrentLayer() const {
  // Searching from the top lets an element without a layer inherit its group's: the stack (L1,
  // null) yields L1.
  for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
    if (SUIsValid(*it)) return *it;
  }
  return SULayerRef{};
}

SUMaterialRef CInheritanceManager::LayerMaterial() const {
  SUMaterialRef material;
  const SULayerRef layer = GetCurrentLayer();
  if (SUIsValid(layer)) SULayerGetMaterial(layer, &material);
  return material;
}

SUMaterialRef CInheritanceManager::CurrentMaterial(const std::vector<SUMaterialRef>& stack) const {
  // The layer flag bypasses the given stack, so front and back both return the same layer
  // material.
  if (m_useLayerMaterial) return LayerMaterial();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if (SUIsValid(*it)) return *it;
  }
  return SUMaterialRef{};
}

SUMaterialRef CInheritanceManager::GetCurrentFrontMaterial() const {
  return CurrentMaterial(m_frontMaterials);
}

SUMaterialRef CInheritanceManager::GetCurrentBackMaterial() const { return CurrentMaterial(m_backMaterials); }

SUColor CInheritanceManager::GetCurrentColor() const {
  if (m_useLayerMaterial) return ColorOf(LayerMaterial());
  // Unlike materials, colour is not searched: a top level with a zero colour hides the colours
  // below it.
  return m_colors.empty() ? SUColor{} : m_colors.back();
}

CSketchUpTransform CInheritanceManager::GetCurrentTransform() const {
  return m_transforms.empty() ? CSketchUpTransform::Identity() : m_transforms.back();
}
