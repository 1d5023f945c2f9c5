// CQor3DRobot2Joint: the four part models of style 10, loaded through the
// scene's model import. Each part keeps the shared geometry list of its
// model's template; the object the import returned joins the arm's children
// (its parent left unset), is never drawn by itself and is deleted with the
// arm.

#include "CQor3DRobot2Joint.h"

#include "CQor3DObjectHost.h"
#include "CQor3DTypeCode.h"

void CQor3DRobot2Joint::SetHeadDisplayList(int list) { m_headDisplayList = list; }
void CQor3DRobot2Joint::SetUpperArmDisplayList(int list) { m_upperArmDisplayList = list; }
void CQor3DRobot2Joint::SetLowerArmDisplayList(int list) { m_lowerArmDisplayList = list; }
void CQor3DRobot2Joint::SetBaseDisplayList(int list) { m_baseDisplayList = list; }

void CQor3DRobot2Joint::LoadRobotParts(const CString& head, const CString& upperArm, const CString& lowerArm,
                                       const CString& base) {
  LoadHeadModel(head);
  LoadUpperArmModel(upperArm);
  LoadLowerArmModel(lowerArm);
  LoadBaseModel(base);
}

void CQor3DRobot2Joint::LoadHeadModel(const CString& path) {
  SetStyleLoadedModel();
  LoadPart(path, 0.0, 90.0, 0.0, &CQor3DRobot2Joint::SetHeadDisplayList);
}

void CQor3DRobot2Joint::LoadUpperArmModel(const CString& path) {
  LoadPart(path, 0.0, 90.0, 180.0, &CQor3DRobot2Joint::SetUpperArmDisplayList);
}

void CQor3DRobot2Joint::LoadLowerArmModel(const CString& path) {
  LoadPart(path, 90.0, 0.0, 0.0, &CQor3DRobot2Joint::SetLowerArmDisplayList);
}

void CQor3DRobot2Joint::LoadBaseModel(const CString& path) {
  LoadPart(path, 0.0, 90.0, 0.0, &CQor3DRobot2Joint::SetBaseDisplayList);
}

// A file that cannot be imported gives a cube whose shared list is 0, so the
// part draws nothing; any message about it is the import's. A null result
// (an unreadable document of this program, an arm without a host, or a host
// that imports no models) leaves the part as it was.
void CQor3DRobot2Joint::LoadPart(const CString& path, double ax, double ay, double az,
                                 void (CQor3DRobot2Joint::*setList)(int)) {
  CQor3DObjectHost* host = GetScene();
  if (!host) return;
  // Any mode but 1 makes a plain vertex-defined solid; the arm passes that
  // solid's own code.
  CQor3DObject* part = host->ImportRotatedModel(path, CQor3DTypeCode::kVertexSolid, ax, ay, az);
  if (!part) return;
  (this->*setList)(static_cast<int>(part->GetAlternateDisplayList()));
  m_children.Add(part);
}
