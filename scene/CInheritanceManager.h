#pragma once
// What each level of a SketchUp model's hierarchy passes on to what it
// holds: the layer, the front and back materials, a colour and the
// transformation. The model reader pushes a level for every group and face it
// enters and pops it on the way out.

#include <vector>

#include "CSketchUpTransform.h"
#include "SketchUpApi.h"

class CInheritanceManager {
 public:
  CInheritanceManager() = default;
  // With useLayerMaterial, faces take the material of their layer instead of
  // their own or their groups'.
  explicit CInheritanceManager(bool useLayerMaterial);
  virtual ~CInheritanceManager() = default;
  CInheritanceManager(const CInheritanceManager&) = default;
  CInheritanceManager(CInheritanceManager&&) = default;
  CInheritanceManager& operator=(const CInheritanceManager&) = default;
  CInheritanceManager& operator=(CInheritanceManager&&) = default;

  // A group: its material, layer and own transformation.
  void PushElement(SUGroupRef group);
  // A face: its front and back materials, the front material's colour (zero
  // without one), its layer, and a copy of the top transformation (the
  // identity when there is none).
  void PushFace(SUFaceRef face);
  // An edge: no materials, its colour and layer, and a copy of the top
  // transformation so that Pop stays balanced.
  void PushEdge(SUEdgeRef edge);
  // Removes the top level; nothing when none is pushed.
  void Pop();

  // The topmost non-null layer, else null.
  SULayerRef GetCurrentLayer() const;
  // The topmost non-null front (back) material, else null; with the layer
  // flag, the material of the current layer.
  SUMaterialRef GetCurrentFrontMaterial() const;
  SUMaterialRef GetCurrentBackMaterial() const;
  // The top colour (zero when none); with the layer flag, the colour of the
  // current layer's material.
  SUColor GetCurrentColor() const;
  // A copy of the top transformation, else the identity.
  CSketchUpTransform GetCurrentTransform() const;

  int GetDepth() const { return m_depth; }
  // The transformations of all levels, outermost first.
  const std::vector<CSketchUpTransform>& GetTransforms() const { return m_transforms; }

 private:
  void PushMaterial(SUDrawingElementRef element);
  void PushLayer(SUDrawingElementRef element);
  SUMaterialRef CurrentMaterial(const std::vector<SUMaterialRef>& stack) const;
  SUMaterialRef LayerMaterial() const;

  int m_depth = 0;
  std::vector<CSketchUpTransform> m_transforms;
  bool m_useLayerMaterial = false;
  std::vector<SULayerRef> m_layers;
  std::vector<SUMaterialRef> m_frontMaterials;
  std::vector<SUMaterialRef> m_backMaterials;
  std::vector<SUColor> m_colors;
};
