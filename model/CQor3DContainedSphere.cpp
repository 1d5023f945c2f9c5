/*
 * Builds a group holding one sphere child, attached on construction.
 */
#include "CQor3DContainedSphere.h"

#include "CQor3DSphereObject.h"

CQor3DContainedSphere::CQor3DContainedSphere() {
  CQor3DObject* child = new CQor3DSphereObject();
  child->SetParent(this);
  CQor3DObject::AddChild(child);
}
