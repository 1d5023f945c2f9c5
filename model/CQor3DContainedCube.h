#pragma once

#include "CQor3DObject.h"

// A plain group object (type code 0) made with one child, a cube, in place.
// The child belongs to the group's children: it is deleted where they are.
class CQor3DContainedCube : public CQor3DObject {
 public:
  CQor3DContainedCube();
};
