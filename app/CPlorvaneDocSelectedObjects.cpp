// The document's commands on the selected objects and on the scene as a
// whole: colour, textures, alignment, camera presets, normals, grouping,
// labels, the propagation check boxes, the interaction modes, the panes, the
// drawing to images and the selection export.

#include <wx/gdicmn.h>

#include "CColorChooser.h"
#include "CFileChooser.h"
#include "CDocumentFrame.h"
#include "CPlorvaneDoc.h"
#include "CDocumentEdit.h"
#include "CKeptObjects.h"
#include "CDocumentView.h"
#include "CQor3DAnimation.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CTextCodec.h"
#include "CommandIds.h"
#include "MessageBox.h"

namespace {

// The two kinds of imported model keep their own materials and textures.
bool KeepsOwnTexture(CQor3DObject* object) { return CQor3DTypeCode::IsVertexSolid(object->GetTypeCode()); }

void SetTextures(CQor3DObject* object, int texture) {
  object->SetTextureId(texture);
  object->SetTopTextureId(texture);
  object->SetBottomTextureId(texture);
  object->SetSideTextureId(texture);
}

const char* const kTextureFilter = "jpg (*.jpg*)|*.jpg*|All Files (*.jpg*)|*.*";
const char* const kDrawingFilter = "DXF (*.dxf)|*.dxf";
const char* const kExportFilter = "Wavefront OBJ (*.obj)|*.obj|All Files (*.*)|*";

}  // namespace

void CPlorvaneDoc::BindSelectedObjectCommands() {
  AddCommand(ID_BUTTON_CHANGE_COLOR, [this] { OnChangeColor(); });
  AddCommand(ID_BUTTON_SET_TEXTURE, [this] { OnSetTexture(); });
  AddCommand(ID_BUTTON_REMOVE_TEXTURE, [this] { OnRemoveTexture(); });
  AddCommand(ID_BUTTON_ALIGN, [this] { OnAlign(); });
  AddCommand(ID_ALIGN_TOP, [this] { OnAlignTop(); });
  AddCommand(ID_ALIGN_BOTTOM, [this] { OnAlignBottom(); });
  AddCommand(ID_ALIGN_LEFT, [this] { OnAlignLeft(); });
  AddCommand(ID_ALIGN_RIGHT, [this] { OnAlignRight(); });
  AddCommand(ID_ALIGN_FRONT, [this] { OnAlignFront(); });
  AddCommand(ID_ALIGN_BACK, [this] { OnAlignBack(); });
  AddCommand(ID_VIEW_RESET_LEFT, [this] { OnViewLeft(); });
  AddCommand(ID_VIEW_RESET_BACK, [this] { OnViewBack(); });
  AddCommand(ID_VIEW_RESET_RIGHT, [this] { OnViewRight(); });
  AddCommand(ID_VIEW_RESET_TOP, [this] { OnViewTop(); });
  AddCommand(ID_FLIP_NORMALS_ALL, [this] { OnFlipAllNormals(); });
  AddCommand(ID_FLIP_NORMALS_SOME, [this] { OnFlipSomeNormals(); });
  AddCommand(ID_BUTTON_FLIP_NORMALS, [this] { OnFlipNormals(); });
  AddCommand(ID_GROUP_SELECTION_BUTTON, [this] { OnGroupSelection(); });
  AddCommand(ID_UNGROUP_BUTTON, [this] { OnUngroup(); });
  AddCommand(ID_LABELS, [this] { OnLabels(); });
  AddCommand(ID_TOGGLE_FIT_TO_SIZE, [this] { OnToggleSceneFlag(); });
  AddCommand(ID_PROPOGATE_POSITIONS_CHECK, [this] { OnPropagatePositions(); });
  AddCommand(ID_PRESERVE_ROTATION, [this] { OnPropagateRotations(); });
  const int modes[] = {ID_INTERACTION_MODE_1, ID_INTERACTION_MODE_2, ID_INTERACTION_MODE_3,
                       ID_INTERACTION_MODE_4, ID_INTERACTION_MODE_5, ID_INTERACTION_MODE_6};
  for (int i = 0; i < 6; ++i) AddCommand(modes[i], [this, i] { OnInteractionMode(i + 1); });
  AddCommand(ID_BUTTON_OBJECTS, [this] { OnShowObjectDefinition(); });
  AddCommand(ID_BUTTON_ANIMATIONS, [this] { OnShowAnimationController(); });
  AddCommand(ID_SHOW_MATRIX_BOX, [this] { OnShowMatrixBox(); });
  AddCommand(ID_DXF_TO_IMAGE, [this] { OnDxfToImage(); });
  AddCommand(ID_BUTTON_EXPORT_SELECTION, [this] { OnExportSelection(); });
}

void CPlorvaneDoc::MakeViewCurrent() {
  if (CDocumentView* view = GetView()) view->MakeCurrent();
}

// ---- Colour and textures ----

void CPlorvaneDoc::OnChangeColor() {
  wxColour chosen;
  if (CColorChooser::Choose(nullptr, *wxBLACK, chosen)) {
    CDocumentEdit edit = OpenEdit();
    edit.KeepLook(m_pScene->GetSelectedObject());
    // A model's recolouring compiles its display list anew.
    MakeViewCurrent();
    m_pScene->SetSelectedObjectColor(chosen.Red() / 255.0, chosen.Green() / 255.0, chosen.Blue() / 255.0);
    edit.Add(CDocumentChange::Appearance());
  }
}

void CPlorvaneDoc::OnSetTexture() {
  const wxString path = CFileChooser::ChooseFile(nullptr, true, kTextureFilter, "jpg");
  if (path.empty()) return;
  MakeViewCurrent();
  CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
  m_pScene->GetSelectedObjects(selected);
  // The picture joins the document's pictures, and the objects show it.
  CDocumentEdit edit = OpenEdit();
  edit.KeepPictures();
  for (int i = 0; i < selected.GetSize(); ++i) edit.KeepLook(selected.GetAt(i));
  const CString file = CTextCodec::ToFilePath(path);
  CSceneTextureTable& textures = m_pScene->Textures();
  const CSceneTextureTable::Mark before = textures.MarkState();
  CString why;
  const int texture = textures.LoadFile(file, file, &why);
  // A failure code kept as a texture index would strip the objects of their
  // textures without a word; a picture that does not decode would draw
  // nothing, and is taken back.
  if (texture < 0 || !why.IsEmpty()) {
    if (texture >= 0) textures.TakeBack(before);
    CString text;
    if (texture == CSceneTextureTable::kTableFull)
      text.Format("%s; the texture \"%s\" was not added.", m_pScene->Textures().DescribeFull().GetString(),
                  file.GetString());
    else
      text.Format("The texture \"%s\" could not be loaded (%s); the textures are unchanged.",
                  file.GetString(), why.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  for (int i = 0; i < selected.GetSize(); ++i)
    if (!KeepsOwnTexture(selected.GetAt(i))) SetTextures(selected.GetAt(i), texture);
  edit.Add(CDocumentChange::Appearance());
}

void CPlorvaneDoc::OnRemoveTexture() {
  CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
  m_pScene->GetSelectedObjects(selected);
  CDocumentEdit edit = OpenEdit();
  for (int i = 0; i < selected.GetSize(); ++i) {
    edit.KeepLook(selected.GetAt(i));
    if (!KeepsOwnTexture(selected.GetAt(i))) SetTextures(selected.GetAt(i), -1);
  }
  if (selected.GetSize() > 0) edit.Add(CDocumentChange::Appearance());
}

// ---- Alignment ----

void CPlorvaneDoc::OnAlignTop() {
  m_pScene->AlignTop();
  AfterAlign(1);
}

void CPlorvaneDoc::OnAlignBottom() {
  m_pScene->AlignBottom();
  AfterAlign(2);
}

void CPlorvaneDoc::OnAlignLeft() {
  m_pScene->AlignLeft();
  AfterAlign(3);
}

void CPlorvaneDoc::OnAlignRight() {
  m_pScene->AlignRight();
  AfterAlign(4);
}

void CPlorvaneDoc::OnAlignFront() {
  m_pScene->AlignFront();
  AfterAlign(5);
}

void CPlorvaneDoc::OnAlignBack() {
  m_pScene->AlignBack();
  AfterAlign(6);
}

void CPlorvaneDoc::AfterAlign(int direction) {
  m_nLastAlign = direction;
  // The aligned positions are recorded as a drag records them; nothing is
  // recorded while the animation plays.
  CDocumentView* view = GetView();
  if (!m_pCurrentAnimation || (view && view->IsPlaying())) return;
  CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
  m_pScene->GetSelectedObjects(selected);
  // Each object whose records changed announces its row; the picture shows
  // the alignment whatever was recorded.
  CDocumentEdit edit = OpenEdit();
  for (int i = 0; i < selected.GetSize(); ++i) RecordMovedPosition(selected.GetAt(i));
  Announce(CDocumentChange::Picture());
}

void CPlorvaneDoc::OnAlign() {
  switch (m_nLastAlign) {
    case 1:
      OnAlignTop();
      break;
    case 2:
      OnAlignBottom();
      break;
    case 3:
      OnAlignLeft();
      break;
    case 4:
      OnAlignRight();
      break;
    case 6:
      OnAlignBack();
      break;
    default:
      OnAlignFront();
      break;
  }
}

// ---- Camera presets; the front one is with the adding commands ----

void CPlorvaneDoc::OnViewLeft() {
  m_pScene->ViewLeft(0);
  Announce(CDocumentChange::Picture());
}

void CPlorvaneDoc::OnViewBack() {
  m_pScene->ViewBack(0);
  Announce(CDocumentChange::Picture());
}

void CPlorvaneDoc::OnViewRight() {
  m_pScene->ViewRight(0);
  Announce(CDocumentChange::Picture());
}

void CPlorvaneDoc::OnViewTop() {
  m_pScene->ViewTop(0);
  Announce(CDocumentChange::Picture());
}

// ---- Normals ----

void CPlorvaneDoc::OnFlipAllNormals() {
  m_bLastFlipAll = true;
  // Stored only where an object writes its normals: a primitive makes its
  // own anew when it is read, and flipping it changes nothing saved.
  CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
  m_pScene->GetSelectedObjects(selected);
  CDocumentEdit edit = OpenEdit();
  for (int i = 0; i < selected.GetSize(); ++i) edit.KeepLook(selected.GetAt(i));
  MakeViewCurrent();
  m_pScene->FlipAllNormals();
  edit.Add(CDocumentChange::Appearance());
}

void CPlorvaneDoc::OnFlipSomeNormals() {
  m_bLastFlipAll = false;
  MakeViewCurrent();
  CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
  m_pScene->GetSelectedObjects(selected);
  // Each model read again takes its object's place; a primitive, which has
  // no model file, stays, and stores nothing.
  CDocumentEdit edit = OpenEdit();
  edit.KeepObjects();
  const std::vector<CQor3DObject*> replacements = m_pScene->FlipSomeNormals();
  CString kept;
  for (int k = 0; k < selected.GetSize() && k < static_cast<int>(replacements.size()); ++k) {
    CQor3DObject* old = selected.GetAt(k);
    CQor3DObject* replacement = replacements[k];
    // Nothing could be read for this one: it stays as it is.
    if (!replacement) {
      if (!kept.IsEmpty()) kept += ", ";
      kept += "\"";
      kept += old->GetName();
      kept += "\"";
      continue;
    }
    replacement->SetName(old->GetName());
    replacement->SetMatrixMode(true);
    m_pScene->AddObject(replacement, static_cast<float>(replacement->GetPositionX()),
                        static_cast<float>(replacement->GetPositionY()),
                        static_cast<float>(replacement->GetPositionZ()), 0);
    m_pScene->CompactObjectList();
    for (int a = 0; a < m_arrAnimations.GetSize(); ++a)
      m_arrAnimations.GetAt(a)->ReplaceObject(old, replacement);
    edit.Replace(old, replacement);
    if (CKeptObjects* held = KeptObjects()) {
      if (m_pScene->TakeOutObject(old)) held->Replaced(old, replacement);
    } else {
      m_pScene->DeleteObject(old);
    }
  }
  edit.Add(CDocumentChange::Objects());
  if (!kept.IsEmpty()) {
    CString text;
    text.Format("No model file could be read again for %s; left as it was.", kept.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  }
}

void CPlorvaneDoc::OnFlipNormals() {
  if (m_bLastFlipAll)
    OnFlipAllNormals();
  else
    OnFlipSomeNormals();
}

// ---- Grouping ----

void CPlorvaneDoc::AfterObjectsRegrouped(CDocumentEdit& edit) {
  AddSceneObjectsToAnimations();
  edit.Add(CDocumentChange::Objects());
  if (m_nObjectCounter <= 1) OnViewFront();
  ++m_nObjectCounter;
}

void CPlorvaneDoc::OnGroupSelection() {
  const CString name = NextObjectName();
  CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
  m_pScene->GetSelectedObjects(selected);
  MakeViewCurrent();
  CDocumentEdit edit = OpenEdit();
  edit.KeepObjects();
  CKeptObjects* kept = KeptObjects();
  if (kept)
    for (int i = 0; i < selected.GetSize(); ++i) kept->KeepStanding(selected.GetAt(i));
  CQor3DObject* group = m_pScene->GroupSelection(name);
  if (!group) {
    if (selected.GetSize() > 0)
      AfxMessageBox("The selected objects could not be grouped; they are left as they were.",
                    MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Their records go with them; an open edit holds them.
  for (int i = 0; i < selected.GetSize(); ++i) {
    if (kept)
      kept->TakeRecords(selected.GetAt(i));
    else
      RemoveFromAnimations(selected.GetAt(i));
  }
  m_pScene->AddObject(group, static_cast<float>(group->GetPositionX()),
                      static_cast<float>(group->GetPositionY()), static_cast<float>(group->GetPositionZ()),
                      0);
  AfterObjectsRegrouped(edit);
}

void CPlorvaneDoc::OnUngroup() {
  MakeViewCurrent();
  CDocumentEdit edit = OpenEdit();
  edit.KeepObjects();
  // What taking the groups apart changes, kept to put back.
  CKeptObjects* kept = KeptObjects();
  if (kept) {
    CTypedPtrArray<CPtrArray, CQor3DObject*> selected;
    m_pScene->GetSelectedObjects(selected);
    for (int i = 0; i < selected.GetSize(); ++i)
      if (selected.GetAt(i)->IsGroup()) kept->KeepChildren(selected.GetAt(i));
  }
  std::vector<CQor3DObject*> groups;
  // Once per animation; the first call takes every selected group apart and
  // leaves nothing selected for the others.
  const int calls = m_arrAnimations.GetSize() > 0 ? m_arrAnimations.GetSize() : 1;
  for (int a = 0; a < calls; ++a) {
    CQor3DAnimation* animation = a < m_arrAnimations.GetSize() ? m_arrAnimations.GetAt(a) : nullptr;
    const std::vector<CQor3DObject*> taken = m_pScene->UngroupSelection(animation);
    groups.insert(groups.end(), taken.begin(), taken.end());
  }
  // The groups leave every animation before they go; their children keep
  // living in the scene.
  for (CQor3DObject* group : groups) {
    if (kept) {
      kept->TakeRecords(group);
      kept->Hold(group);
      continue;
    }
    RemoveFromAnimations(group);
    if (m_pScene->GetViewFromObject() == group) m_pScene->SetViewFromObject(nullptr);
    CScene::DeleteObjectTree(group);
  }
  AfterObjectsRegrouped(edit);
}

// ---- Scene flags and the view's propagation ----

void CPlorvaneDoc::OnLabels() {
  m_pScene->SetShowLabels(!m_pScene->GetShowLabels());
  Announce(CDocumentChange::Picture());
}

void CPlorvaneDoc::OnToggleSceneFlag() { m_pScene->SetFitModelToSize(!m_pScene->GetFitModelToSize()); }

// The switches are the document's; the check boxes toggle them where a view
// edits.
void CPlorvaneDoc::OnPropagatePositions() {
  if (GetView()) m_bPropagatePositionsOn = !m_bPropagatePositionsOn;
}

void CPlorvaneDoc::OnPropagateRotations() {
  if (GetView()) m_bPropagateRotationsOn = !m_bPropagateRotationsOn;
}

void CPlorvaneDoc::OnInteractionMode(int mode) {
  // The scene's mouse mode of each interaction mode, and whether the view
  // takes the keyboard.
  static const int kMouseModes[6] = {9, 1, 3, 0, 6, 7};
  static const bool kFocus[6] = {true, false, false, true, true, true};
  if (mode < 1 || mode > 6) return;
  m_nInteractionMode = mode;
  m_pScene->SetMouseMode(kMouseModes[mode - 1]);
  if (kFocus[mode - 1])
    if (CDocumentView* view = GetView()) view->TakeFocus();
}

// ---- Panes ----

void CPlorvaneDoc::OnShowObjectDefinition() {
  if (m_pFrame) m_pFrame->ShowObjectDefinitionPane();
}

void CPlorvaneDoc::OnShowAnimationController() {
  if (m_pFrame) m_pFrame->ShowAnimationControllerPane();
}

// ---- Commands without a ribbon entry, and the export ----

void CPlorvaneDoc::OnShowMatrixBox() {
  // Reads the box and shows nothing: the command has no effect.
  if (CQor3DObject* selected = m_pScene->GetSelectedObject()) {
    double minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    selected->GetMatrixBoxExtents(&minX, &maxX, &minZ, &maxZ);
  }
}

void CPlorvaneDoc::OnDxfToImage() {
  const wxString path = CFileChooser::ChooseFile(nullptr, false, kDrawingFilter);
  if (path.empty()) return;
  m_pScene->ClearLastImportError();
  m_pScene->WriteDxfTestImages(CTextCodec::ToFilePath(path));
  if (!m_pScene->GetLastImportError().IsEmpty())
    AfxMessageBox(m_pScene->GetLastImportError(), MB_OK | MB_ICONEXCLAMATION);
}

void CPlorvaneDoc::OnExportSelection() {
  const wxString path = CFileChooser::ChooseFile(nullptr, true, kExportFilter, "obj");
  if (path.empty()) return;
  if (!m_pScene->ExportSelectionToObj(CTextCodec::ToFilePath(path))) {
    const CString reason = m_pScene->GetLastImportError();
    AfxMessageBox(reason.IsEmpty() ? CString("The selection could not be exported.") : reason,
                  MB_OK | MB_ICONEXCLAMATION);
  }
}
