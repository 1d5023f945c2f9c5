/*
 * Builds a group holding one cylinder child, parented and appended on construction.
 */
#include "CQor3DContainedCylinder.h"

#include "CQor3DCylinderObject.h"

CQor3DContainedCylinder::CQor3DContainedCylinder() {
  CQor3DObject* child = new CQor3DCylinderObject();
  child->SetParent(this);
  CQor3DObject::AddChild(child);
}
