#include "CQor3DConeObject.h"

CQor3DConeObject::CQor3DConeObject() {
  m_baseRadius = 0.5;
  m_topRadius = 0.0;
  m_typeCode = 25;
  m_sharedGeometryType = &typeid(CQor3DConeObject);
}
