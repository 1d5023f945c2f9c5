/*
 * Builds a group whose single child cube is attached at construction.
 */
#include "CQor3DContainedCube.h"

#include "CQor3DCubeObject.h"

CQor3DContainedCube::CQor3DContainedCube() {
  CQor3DObject* child = new CQor3DCubeObject();
  child->SetParent(this);
  CQor3DObject::AddChild(child);
}
