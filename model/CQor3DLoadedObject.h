#pragma once

#include "CQor3DCubeObject.h"

// An instance of an imported model. It shows the geometry that it shares
// with the model's template (its vertex runs, after the template's emptied
// list), or its own, and draws its children after itself. It reports the cube's
// type code 4 and is stored as a cube; the scene creates it for code 24.
class CQor3DLoadedObject : public CQor3DCubeObject {
 public:
  CQor3DLoadedObject() = default;

  void Draw() override;
  // Recompiles the transform list (outside immediate mode) and, only with
  // alternate geometry on, the geometry list. The cube's box is never compiled
  // here, so the geometry list keeps what was last compiled into it.
  void RebuildDisplayLists() override;
};
