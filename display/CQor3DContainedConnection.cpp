/*
 * Builds a group that starts with one connection as its child.
 */
#include "CQor3DContainedConnection.h"

#include "CQor3DConnection.h"

CQor3DContainedConnection::CQor3DContainedConnection() {
  CQor3DObject* child = new CQor3DConnection();
  child->SetParent(this);
  CQor3DObject::AddChild(child);
}
