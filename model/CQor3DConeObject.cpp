/*
 * Sets the filled cylinder's radii so that the body tapers to a point.
 */
#include "CQor3DConeObject.h"

#include "CQor3DTypeCode.h"

CQor3DConeObject::CQor3DConeObject() {
  m_baseRadius = 0.5;
  m_topRadius = 0.0;
  m_typeCode = CQor3DTypeCode::kCone;
  m_sharedGeometryType = &typeid(CQor3DConeObject);
}
