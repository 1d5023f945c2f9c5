/*
 * Draws a department's members under its own pick name and transform. AddMember and RemoveMember
 * keep the child list with reusable empty entries, so a removal never shifts the other members.
 */
#include "CQor3DDepartmentObject.h"

#include <GL/gl.h>

#include "CQor3DContainment.h"
#include "CQor3DTypeCode.h"

CQor3DDepartmentObject::CQor3DDepartmentObject() { m_typeCode = CQor3DTypeCode::kDepartment; }

CQor3DDepartmentObject::~CQor3DDepartmentObject() = default;

void CQor3DDepartmentObject::Draw() {
  // AddMember gives each member this same pick id, so a click on any member names the department.
  glLoadName(static_cast<GLuint>(static_cast<int>(m_pickId)));
  glPushMatrix();
  glTranslatef(m_position[0], m_position[1], m_position[2]);
  glRotatef(m_baseRotation[2], 0.0f, 0.0f, 1.0f);
  glRotatef(m_baseRotation[1], 0.0f, 1.0f, 0.0f);
  // In matrix order the last rotation is applied first, so a member's points are turned about X,
  // then Y, then Z.
  glRotatef(m_baseRotation[0], 1.0f, 0.0f, 0.0f);
  m_children.ForEach([](CQor3DObject* member) {
    glPushMatrix();
    member->Draw();
    glPopMatrix();
  });
  glPopMatrix();
  if (m_selected) DrawSelectionHighlight();
}

void CQor3DDepartmentObject::AddMember(CQor3DObject* object) {
  // Refused before anything changes: a refused object keeps its own pick id.
  if (!object || CQor3DContainment::Reaches(object, this)) return;
  object->SetPickId(m_pickId);
  const double count = m_children.GetSize();
  for (double i = 0; i < count; ++i) {
    // The first entry RemoveMember emptied is reused before the list grows.
    if (!m_children.GetAt(i)) {
      m_children.SetAt(i, object);
      return;
    }
  }
  m_children.Add(object);
}

void CQor3DDepartmentObject::RemoveMember(CQor3DObject* object) {
  if (!object) return;
  const double count = m_children.GetSize();
  for (double i = 0; i < count; ++i) {
    if (m_children.GetAt(i) == object) {
      m_children.SetAt(i, nullptr);
      return;
    }
  }
}
