#include "CQor3DContainedConnection.h"

CQor3DContainedConnection::CQor3DContainedConnection() {
  // TODO: create the one child, a CQor3DConnection, make this group its parent
  // with SetParent and append it with CQor3DObject::AddChild, as the other
  // contained groups do, once the connection class exists.
}
