// The document's commands that put new objects into the scene: the
// primitives of "Insert New Item", three presets without a ribbon entry,
// Import, Proportional Import and Replace with Import. All but the last end
// in AddNewObject, which names, places and registers the object.

#include <wx/string.h>

#include "CFileChooser.h"
#include "CDocumentFrame.h"
#include "CPlorvaneDoc.h"
#include "CDocumentEdit.h"
#include "CKeptObjects.h"
#include "CDocumentView.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationObject.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CTextCodec.h"
#include "CommandIds.h"
#include "MessageBox.h"

namespace {
// Where a new object is put before it is stood on the floor.
const float kAddX = 30.0f;
const float kAddY = 0.5f;
const float kAddZ = 30.0f;
// What a nested animation is found by in the chosen path (as typed).
const char* const kDocumentExtension = ".3DQorAnimation";
// The box of a nested animation without animations, or along an axis where
// its animation has no extent.
const double kDefaultExtent = 0.5;

// The documents, the SketchUp models and the other formats the scene
// imports, by their extension in either letter case.
const char* const kImportFilter =
    "3DQorAnimation (*.3DQorAnimation)|*.3DQorAnimation;*.3dqoranimation|"
    "Sketchup (*.skp)|*.skp;*.SKP|"
    "Models (*.obj;*.stl;*.dxf;*.dae;*.3ds)|*.obj;*.OBJ;*.stl;*.STL;*.dxf;*.DXF;*.dae;*.DAE;*.3ds;*.3DS|"
    "All Files (*.*)|*";
// The chooser opens on the models' entry of the filter: what a person
// imports most is a model, and a folder of models shown through the
// documents' entry looks empty.
constexpr int kImportFilterModels = 2;

void StandOnFloor(CQor3DObject* object) { object->SetPositionY(object->GetSizeY() / 2); }

void SetUnitSize(CQor3DObject* object) {
  object->SetSizeX(1.0f);
  object->SetSizeY(1.0f);
  object->SetSizeZ(1.0f);
}
}  // namespace

void CPlorvaneDoc::BindAddCommands() {
  AddCommand(ID_ADD_PYRAMID, [this] { AddPrimitive(CQor3DTypeCode::kPyramid); });
  AddCommand(ID_ADD_SPHERE, [this] { AddPrimitive(CQor3DTypeCode::kSphere); });
  AddCommand(ID_ADD_CUBE, [this] { AddPrimitive(CQor3DTypeCode::kCube); });
  AddCommand(ID_ADD_CYLINDER, [this] { AddPrimitive(CQor3DTypeCode::kCylinder); });
  AddCommand(ID_ADD_FILLED_CYLINDER, [this] { AddPrimitive(CQor3DTypeCode::kFilledCylinder); });
  AddCommand(ID_ADD_CONE, [this] {
    // The cone stands on its Z size; its initial spots keep half its Y size.
    if (CQor3DObject* cone = AddPrimitive(CQor3DTypeCode::kCone)) cone->SetPositionY(cone->GetSizeZ() / 2);
  });
  AddCommand(ID_ADD_PRESET_FILLED_CYLINDER, [this] { OnAddPresetFilledCylinder(); });
  AddCommand(ID_ADD_CONNECTION, [this] {
    AddPrimitive(CQor3DTypeCode::kConnection, [](CQor3DObject* connection) { connection->SetStyleTube(); });
  });
  AddCommand(ID_ADD_OUTPUT_CONTAINER, [this] { AddPrimitive(CQor3DTypeCode::kOutputContainer); });
  AddCommand(ID_ADD_IMPORT, [this] { OnAddImport(); });
  AddCommand(ID_ADD_IMPORT_PROP, [this] { OnAddImportProportional(); });
  AddCommand(ID_BUTTON_REPLACE_W_IMPORT, [this] { OnReplaceWithImport(); });
  AddUpdate(ID_BUTTON_REPLACE_W_IMPORT,
            [this](CCmdUI& ui) { ui.Enable(m_pScene->GetSelectedObject() != nullptr); });
  AddCommand(ID_VIEW_RESET_FRONT, [this] { OnViewFront(); });
}

void CPlorvaneDoc::OnViewFront() {
  m_pScene->ViewFront(0);
  Announce(CDocumentChange::Picture());
}

void CPlorvaneDoc::AddNewObject(CQor3DObject* object) {
  if (!object) return;
  CDocumentEdit edit = OpenEdit();
  edit.KeepObjects();
  object->SetImmediateMode(false);
  object->SetName(NextObjectName());
  m_pScene->AddObject(object, kAddX, kAddY, kAddZ, 0);
  object->BuildGeometry();
  StandOnFloor(object);
  // A new object is a change of the document even in one without
  // animations.
  AddSceneObjectsToAnimations();
  edit.Add(CDocumentChange::Objects());
  // The first object of a document is seen from the front.
  if (m_nObjectCounter <= 1) OnViewFront();
  ++m_nObjectCounter;
}

CQor3DObject* CPlorvaneDoc::AddPrimitive(int typeCode, const std::function<void(CQor3DObject*)>& before) {
  // Objects make their display lists as they are made.
  if (CDocumentView* view = GetView()) view->MakeCurrent();
  m_pScene->CompactObjectList();
  CQor3DObject* object = m_pScene->CreateObject(typeCode);
  if (!object) return nullptr;
  if (before) before(object);
  AddNewObject(object);
  return object;
}

void CPlorvaneDoc::OnAddPresetFilledCylinder() {
  AddPrimitive(CQor3DTypeCode::kFilledCylinder, [](CQor3DObject* cylinder) {
    cylinder->SetSizeZ(0.2f);
    cylinder->SetColor(0, 0, 0.7);
    cylinder->SetSizeX(0.5f);
    cylinder->SetSizeY(0.5f);
    cylinder->SetPositionY(0.25);
  });
}

wxString CPlorvaneDoc::ChooseImportFile() {
  // Every import reads a file that is there: the chooser is the one for
  // opening a file.
  return CFileChooser::ChooseFile(DialogParent(), false, kImportFilter, nullptr, wxString(),
                                  kImportFilterModels);
}

CQor3DObject* CPlorvaneDoc::ImportObject(const wxString& path, bool asDocument) {
  if (CDocumentView* view = GetView()) view->MakeCurrent();
  m_pScene->CompactObjectList();
  m_pScene->ClearLastImportError();
  const CString file = CTextCodec::ToFilePath(path);
  CQor3DObject* object = asDocument
                             ? m_pScene->ImportAnimationDocument(file, CQor3DTypeCode::kNestedAnimation)
                             : m_pScene->ImportFile(file, 0);
  // A model that cannot be read still comes as a cube, and a document that
  // cannot be read as nothing: either way the user learns why. A model read
  // without some of its pictures comes, and the user learns which.
  CString why = m_pScene->GetLastImportError();
  if (!object && why.IsEmpty()) {
    why = "Cannot import \"";
    why += file;
    why += "\".";
  }
  if (!why.IsEmpty())
    AfxMessageBox(why, MB_OK | MB_ICONEXCLAMATION);
  else if (!m_pScene->GetImportNote().IsEmpty())
    AfxMessageBox(m_pScene->GetImportNote(), MB_OK | MB_ICONINFORMATION);
  return object;
}

void CPlorvaneDoc::OnAddImport() {
  m_pScene->SetProportionalImport(false);
  const wxString path = ChooseImportFile();
  if (path.empty()) return;
  CQor3DObject* object = ImportObject(path, false);
  if (!object) return;
  // One edit: the object, its records, and its size after them.
  CDocumentEdit edit = OpenEdit();
  edit.KeepObjects();
  AddNewObject(object);
  // After the registration: the initial spots keep the size and height the
  // object had when it was added.
  SetUnitSize(object);
  StandOnFloor(object);
  if (CQor3DTypeCode::IsNestedAnimation(object->GetTypeCode())) {
    CDocumentView* view = GetView();
    if (auto* nested = dynamic_cast<CQor3DAnimationObject*>(object))
      nested->SetFramesPerSecond(view ? view->GetFrameRate() : CDocumentView::kInitialFramesPerSecond);
  }
  edit.Add(CDocumentChange::Records({object}, -1));
}

void CPlorvaneDoc::OnAddImportProportional() {
  m_pScene->SetProportionalImport(true);
  const wxString path = ChooseImportFile();
  if (path.empty()) return;
  CQor3DObject* object = ImportObject(path, false);
  if (!object) return;
  if (CTextCodec::ToFilePath(path).Find(kDocumentExtension) < 0) {
    AddNewObject(object);
    StandOnFloor(object);
    return;
  }
  FitToAnimationBounds(object);
  AddNewObject(object);
}

void CPlorvaneDoc::OnReplaceWithImport() {
  CQor3DObject* old = m_pScene->GetSelectedObject();
  if (!old) return;
  const wxString path = ChooseImportFile();
  if (path.empty()) return;
  CQor3DObject* object = ImportObject(path, CTextCodec::ToFilePath(path).Find(kDocumentExtension) >= 0);
  // A file that could not be read replaces nothing: the stand-in cube the
  // import gives for it goes, and the selected object stays where it is.
  if (object && !m_pScene->GetLastImportError().IsEmpty()) {
    CScene::DeleteObjectTree(object);
    object = nullptr;
  }
  if (!object) return;
  // One edit: within one open already, what it kept of the old object's
  // records and name passes to the new object with them, so that a drop
  // puts back its values and never the deleted object.
  CDocumentEdit edit = OpenEdit();
  edit.KeepObjects();
  object->SetImmediateMode(false);
  m_pScene->AddObject(object, 0, 0, 0, 0);
  SetUnitSize(object);
  StandOnFloor(object);
  object->SetName(old->GetName());
  // The new object takes the old one's place in every initial spot and step.
  for (int i = 0; i < m_arrAnimations.GetSize(); ++i) m_arrAnimations.GetAt(i)->ReplaceObject(old, object);
  edit.Replace(old, object);
  // In the old object's place in the object list too: the document is
  // written in the order of the animations' spots, so the Animation
  // Controller's rows stay where they were and the same after a reopen.
  if (CKeptObjects* kept = KeptObjects()) {
    if (m_pScene->PutInPlaceOf(old, object)) kept->Replaced(old, object);
  } else {
    m_pScene->ReplaceObject(old, object);
  }
  edit.Add(CDocumentChange::Objects());
  // The new object stands, turns and is sized as its records put it at the
  // selected column, as the old one stood, rather than where it was added.
  edit.Add(CDocumentChange::Records({object}, -1));
  ShowEditedColumnEnd(SelectedColumn());
}

void CPlorvaneDoc::FitToAnimationBounds(CQor3DObject* object) {
  double extent[3] = {kDefaultExtent, kDefaultExtent, kDefaultExtent};
  double centre[3] = {0, 0, 0};
  CQor3DAnimationArray* animations = object->GetAnimations();
  if (animations && animations->GetSize() > 0)
    object->GetAnimationBounds(extent[0], extent[1], extent[2], centre[0], centre[1], centre[2]);
  // A nested animation without extent along an axis (no objects, or a flat
  // box) keeps the default box there rather than an endless scale.
  for (double& e : extent)
    if (!(e > 0)) e = kDefaultExtent;
  object->SetNormalization(1 / extent[0], 1 / extent[1], 1 / extent[2], centre[0], centre[1], centre[2]);
  object->SetSizeX(static_cast<float>(extent[0]));
  object->SetSizeY(static_cast<float>(extent[1]));
  object->SetSizeZ(static_cast<float>(extent[2]));
}
