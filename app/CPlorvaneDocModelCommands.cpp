// Commands that no ribbon, menu or key carries and that run only when their
// id is sent: a cube in place of the nested objects named "Object", a
// placeholder cube with an anchor face, a two-joint arm drawn with chosen
// part models, and a reserved id.

#include "CFileChooser.h"
#include "CDocumentFrame.h"
#include "CObjectDialogFactory.h"
#include "CPlorvaneDoc.h"
#include "CDocumentEdit.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DObject.h"
#include "CQor3DRobot2Joint.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CTavrikReplaceObjectDlg.h"
#include "CTextCodec.h"
#include "CommandIds.h"

namespace {
// Both entries show every file.
const char* const kModelFilter = "3DQorAnimation (*.*)|*.*|All Files (*.*)|*.*||";
}  // namespace

void CPlorvaneDoc::BindModelCommands() {
  AddCommand(ID_LOAD_OBJECT_MODEL, [this] { OnLoadObjectModel(); });
  AddCommand(ID_REPLACE_OBJECT, [this] { OnReplaceObject(); });
  AddCommand(ID_RESERVED_COMMAND, [this] { OnReservedCommand(); });
  AddCommand(ID_LOAD_ROBOT_PARTS, [this] { OnLoadRobotParts(); });
}

void CPlorvaneDoc::OnLoadObjectModel() {
  m_pScene->SetProportionalImport(true);
  // The chosen name only confirms the command; the model is a fixed cube.
  if (CFileChooser::ChooseFile(DialogParent(), true, kModelFilter).empty()) return;
  MakeViewCurrent();
  CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
  m_pScene->GetSelectedObjects(selected);
  CDocumentEdit edit = OpenEdit();
  for (int i = 0; i < selected.GetSize(); ++i) edit.KeepLook(selected.GetAt(i));
  edit.Add(CDocumentChange::Appearance());
  // Each nested animation object takes a cube of its own, which it owns
  // from then on and deletes with itself; one nobody took goes at once.
  for (int i = 0; i < selected.GetSize(); ++i) {
    CQor3DObject* cube = m_pScene->CreateObject(CQor3DTypeCode::kCube);
    if (!cube) return;
    cube->SetSizeX(1);
    cube->SetSizeY(2);
    cube->SetSizeZ(3);
    if (!selected.GetAt(i)->ReplaceNestedObject(cube, "Object")) CScene::DeleteObjectTree(cube);
  }
}

void CPlorvaneDoc::OnReplaceObject() {
  CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
  m_pScene->GetSelectedObjects(selected);
  if (m_pCurrentAnimation) {
    for (int i = 0; i < selected.GetSize(); ++i) {
      CQor3DAnimationInitialSpot* spot =
          selected.GetAt(i) ? m_pCurrentAnimation->FindSpot(selected.GetAt(i)) : nullptr;
      if (spot && spot->m_isPlaceholder) return;
    }
  }
  MakeViewCurrent();
  CQor3DObject* cube = m_pScene->CreateObject(CQor3DTypeCode::kCube);
  if (!cube) return;
  // One edit: the cube, and its spots as placeholders.
  CDocumentEdit edit = OpenEdit();
  edit.KeepObjects();
  AddNewObject(cube);

  CTavrikReplaceObjectDlg dialog(nullptr);
  if (dialog.IsBuilt()) CObjectDialogFactory::Get().Run(dialog);
  // Cancel leaves the index at -1: the spots get no anchor face.
  const int face = dialog.m_nAnchorFaceIndex + 1;
  for (int i = 0; i < m_arrAnimations.GetSize(); ++i) {
    CQor3DAnimation* animation = m_arrAnimations.GetAt(i);
    CQor3DAnimationInitialSpot* spot = animation ? animation->FindSpot(cube) : nullptr;
    if (!spot) continue;
    edit.Keep(spot);
    spot->m_isPlaceholder = true;
    spot->m_anchorFace = face;
  }
  edit.Add(CDocumentChange::Records({cube}, -1));
}

void CPlorvaneDoc::OnReservedCommand() {}

void CPlorvaneDoc::OnLoadRobotParts() {
  MakeViewCurrent();
  m_pScene->CompactObjectList();
  CQor3DObject* arm = m_pScene->CreateObject(CQor3DTypeCode::kRobot2Joint);
  if (!arm) return;
  CDocumentEdit edit = OpenEdit();
  edit.KeepObjects();
  AddNewObject(arm);
  arm->SetStyleLoadedModel();
  // A cancelled part keeps an empty path; the arm draws nothing for it.
  CString paths[4];
  const char* const titles[4] = {"Load Head", "Load Upper Arm", "Load Lower Arm", "Load Base"};
  for (int i = 0; i < 4; ++i)
    paths[i] = CTextCodec::ToFilePath(
        CFileChooser::ChooseFile(DialogParent(), false, kModelFilter, nullptr, titles[i]));
  MakeViewCurrent();
  if (auto* twoJoint = dynamic_cast<CQor3DRobot2Joint*>(arm))
    twoJoint->LoadRobotParts(paths[0], paths[1], paths[2], paths[3]);
  arm->SetEndPoint(30, 2, 30);
  arm->SetLinkLength(2);
}
