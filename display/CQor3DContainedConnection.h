#pragma once

#include "CQor3DObject.h"

// A plain group object (type code 0) made with one child, a connection, in
// place. The child belongs to the group's children: it is deleted where they
// are.
class CQor3DContainedConnection : public CQor3DObject {
 public:
  CQor3DContainedConnection();
};
