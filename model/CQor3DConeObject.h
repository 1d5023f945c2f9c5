#pragma once

#include "CQor3DFilledCylinderObject.h"

// The cone, type code 25: a filled cylinder whose top radius is 0, so that the
// body narrows to a tip at the far end.
class CQor3DConeObject : public CQor3DFilledCylinderObject {
 public:
  CQor3DConeObject();
};
