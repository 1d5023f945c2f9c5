#pragma once
// A frame with a new document and a factory that runs the object dialogs
// without a person: each dialog is built for real and shown, the test's
// script sets its controls and presses its buttons, and the result is what
// the buttons ended it with (Cancel when none did).

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "CDefinedObjectsDlg.h"
#include "CDocumentEdit.h"
#include "CExchangeDialog.h"
#include "CObjectDialogFactory.h"
#include "CPlorvaneDoc.h"
#include "CPlorvaneView.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "DocumentFixture.h"

using ObjectArray = CTypedPtrArray<CPtrArray, CQor3DObject*>;

// Runs each dialog with the next script of its queue (none: it is closed
// unanswered) and keeps what it was captioned.
class ScriptedDialogs : public CObjectDialogFactory {
 public:
  using Script = std::function<void(CExchangeDialog&)>;

  ScriptedDialogs() : m_previous(CObjectDialogFactory::Install(this)) {}
  ~ScriptedDialogs() override { CObjectDialogFactory::Install(m_previous); }

  void Then(Script script) { m_scripts.push_back(std::move(script)); }

  int Run(CExchangeDialog& dialog) override {
    dialog.SetReturnCode(0);
    dialog.Show();
    m_captions.push_back(dialog.GetTitle().ToStdString());
    m_ids.push_back(dialog.GetId());
    if (!m_scripts.empty()) {
      Script script = std::move(m_scripts.front());
      m_scripts.pop_front();
      script(dialog);
    }
    const int result = dialog.GetReturnCode();
    dialog.Hide();
    return result == wxID_OK ? wxID_OK : wxID_CANCEL;
  }

  std::vector<std::string> m_captions;
  std::vector<int> m_ids;

 private:
  std::deque<Script> m_scripts;
  CObjectDialogFactory* m_previous;
};

// Control helpers for a shown dialog.
inline void Click(wxWindow* dialog, int id) {
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(dialog->FindWindow(id));
  dialog->GetEventHandler()->ProcessEvent(click);
}

inline wxTextCtrl* Edit(wxWindow* dialog, int id) {
  return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
}

inline std::string TextOf(wxWindow* dialog, int id) {
  wxWindow* control = dialog->FindWindow(id);
  if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) return edit->GetValue().ToStdString();
  if (auto* combo = dynamic_cast<wxComboBox*>(control)) return combo->GetValue().ToStdString();
  return control ? control->GetLabel().ToStdString() : std::string("<missing>");
}

inline void Type(wxWindow* dialog, int id, const std::string& text) { Edit(dialog, id)->SetValue(text); }

inline void SetCheck(wxWindow* dialog, int id, bool on) {
  dynamic_cast<wxCheckBox*>(dialog->FindWindow(id))->SetValue(on);
}

inline bool IsChecked(wxWindow* dialog, int id) {
  return dynamic_cast<wxCheckBox*>(dialog->FindWindow(id))->GetValue();
}

// A click on a check box: it turns, then tells the dialog.
inline void ClickCheck(wxWindow* dialog, int id) {
  auto* check = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
  check->SetValue(!check->GetValue());
  wxCommandEvent click(wxEVT_CHECKBOX, id);
  click.SetEventObject(check);
  click.SetInt(check->GetValue() ? 1 : 0);
  check->GetEventHandler()->ProcessEvent(click);
}

class ObjectDialogTest : public DocumentTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DocumentTest::SetUp());
    m_pane = m_frame->GetObjectDefinitionDlg();
    ASSERT_NE(m_pane, nullptr);
  }

  CScene* Scene() { return m_doc->GetScene(); }
  CQor3DAnimation* Animation() { return m_doc->GetCurrentAnimation(); }

  // Sequences of the given lengths in the current animation, with a step
  // for every object.
  void AddSequences(std::initializer_list<double> lengths) {
    for (double length : lengths) Animation()->AddSequence(CQor3DAnimationSequence::Create(Scene(), length));
    m_doc->RegisterObjectsInAnimations();
  }

  CQor3DAnimationSimulStep* StepOf(CQor3DObject* object, int sequence) {
    return Animation()->GetSequenceAt(sequence)->FindStep(object);
  }
  CQor3DAnimationInitialSpot* SpotOf(CQor3DObject* object) { return Animation()->FindSpot(object); }

  // Selects the objects in the scene and refreshes the pane, as a pick does.
  void SelectInScene(std::initializer_list<CQor3DObject*> objects) {
    Scene()->DeselectAll();
    Scene()->SetMultiSelect(objects.size() > 1 ? TRUE : FALSE);
    for (CQor3DObject* object : objects) Scene()->SelectObject(object);
    m_pane->RefreshObjectList(m_doc);
  }

  ObjectArray Selected() {
    ObjectArray selected;
    Scene()->GetSelectedObjects(selected);
    return selected;
  }

  CDefinedObjectsDlg* m_pane = nullptr;
};
