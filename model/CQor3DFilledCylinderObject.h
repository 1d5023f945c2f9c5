#pragma once

#include "CQor3DCylinderObject.h"

// The cylinder with end caps, type code 11, drawn with 80 slices.
class CQor3DFilledCylinderObject : public CQor3DCylinderObject {
 public:
  CQor3DFilledCylinderObject();

  void BuildGeometry() override;
};
