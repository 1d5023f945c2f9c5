/*
 * Builds a group holding one pyramid child, parented and appended on construction.
 */
#include "CQor3DContainedPyramid.h"

#include "CQor3DPyramidObject.h"

CQor3DContainedPyramid::CQor3DContainedPyramid() {
  CQor3DObject* child = new CQor3DPyramidObject();
  child->SetParent(this);
  CQor3DObject::AddChild(child);
}
