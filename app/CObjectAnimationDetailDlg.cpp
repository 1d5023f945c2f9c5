/*
 * Shows and writes what one object does in one sequence, and the same dialog is reused from show
 * to show. Edit resets the members and the controls for a new step; the init event then fills the
 * members from the step and pushes them into the controls through DoDataExchange. OK reads the
 * controls back and, through the edit, writes them into the step that each handed-over object has
 * in that sequence. It can then copy the opener's visibility onward. The speed slider, the
 * animation list and the kind's check box lie outside the exchange, so the handlers and
 * LoadFromStep keep them set.
 */
#include "CObjectAnimationDetailDlg.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/slider.h>

#include <cmath>

#include "CDataExchange.h"
#include "CDetailValues.h"
#include "CDocumentEdit.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CTextCodec.h"

namespace {
// Group 6060's controls besides the group box.
const int kAnimationGroupControls[] = {6069, 5109, 6066, 6063, 6067, 6062, 6061, 6065, 5220, 6064};

// Two decimals and a suffix: 1.5 reads "1.50 x".
wxString SpeedText(double speed) { return wxString::FromCDouble(speed, 2) + " x"; }
}  // namespace

// Controls are found by id; a missing control, or one of another type, leaves its pointer null,
// and every use checks for that. The slider's release and its drag both go to one handler, so the
// speed text follows the thumb.
CObjectAnimationDetailDlg::CObjectAnimationDetailDlg(wxWindow* parent) : CExchangeDialog(parent, IDD) {
  m_btnRotateAboutPosition = dynamic_cast<wxCheckBox*>(FindWindow(IDC_ROTATE_ABOUT_POSITION));
  m_comboAnimation = dynamic_cast<wxComboBox*>(FindWindow(IDC_NESTED_ANIMATION));
  m_sliderSpeed = dynamic_cast<wxSlider*>(FindWindow(IDC_SPEED_SLIDER));
  SetEscapeId(IDC_CANCEL);
  SetAffirmativeId(IDC_OK);
  Bind(wxEVT_INIT_DIALOG, &CObjectAnimationDetailDlg::OnInitDialog, this);
  OnButton(IDC_OK, [this] { OnOK(); });
  OnButton(IDC_CANCEL, [this] { OnCancel(); });
  OnButton(IDC_PASTE_POSITION, [this] { OnPastePositionDetail(); });
  Bind(
      wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnRotateAboutPosition(); }, IDC_ROTATE_ABOUT_POSITION);
  if (m_sliderSpeed)
    m_sliderSpeed->Bind(wxEVT_SCROLL_CHANGED, &CObjectAnimationDetailDlg::OnSliderScroll, this);
  if (m_sliderSpeed)
    m_sliderSpeed->Bind(wxEVT_SCROLL_THUMBTRACK, &CObjectAnimationDetailDlg::OnSliderScroll, this);
}

void CObjectAnimationDetailDlg::SetTitle(const wxString& title) { m_strTitle = title; }

void CObjectAnimationDetailDlg::Edit(CDocumentEdit& edit, CQor3DAnimationSimulStep* step,
                                     ObjectArray* objects, CQor3DAnimationSequence* sequence,
                                     CQor3DAnimation* animation, double pastePositionX, double pastePositionY,
                                     double pastePositionZ) {
  m_pEdit = &edit;
  m_pSequence = sequence;
  m_pObjects = objects;
  m_pStep = step;
  m_pAnimation = animation;
  m_dPastePositionX = pastePositionX;
  m_dPastePositionY = pastePositionY;
  m_dPastePositionZ = pastePositionZ;
  // Every value starts as in a newly built dialog, so a step without an object, which LoadFromStep
  // leaves alone, shows none of the last step's values.
  m_dPositionX = m_dPositionY = m_dPositionZ = 0;
  m_dRotationX = m_dRotationY = m_dRotationZ = 0;
  m_dFromPercent = m_dToPercent = 0;
  m_dSpeed = 1.0;
  m_strObjectName = CString();
  m_bMove = m_bRotateAboutPosition = m_bOrbit = 0;
  m_bHide = m_bSetAllForward = m_bRepeat = 0;
  m_strTitle.clear();
  // Without the built window, only the members are reset.
  if (!IsBuilt()) return;
  // The controls the step's values do not always reach, as the resource
  // builds them. A control of the hidden dialog that changes is laid out
  // again at the show: the group takes the visibility the step will give
  // it at once, and the list is cleared only when it holds something.
  if (m_btnRotateAboutPosition) m_btnRotateAboutPosition->SetValue(false);
  SetControlText(IDC_POSITION_GROUP, kPositionCaption);
  // The group is shown when there is no step object to decide by, since LoadFromStep then leaves
  // the group as it is.
  ShowAnimationGroup(!step || !step->GetObject() || IsNestedAnimationObject(step->GetObject()));
  if (m_comboAnimation && (m_comboAnimation->GetCount() > 0 || !m_comboAnimation->GetValue().empty()))
    m_comboAnimation->Clear();
  if (m_sliderSpeed) m_sliderSpeed->SetValue(0);
  SetControlText(IDC_SPEED_TEXT, kFirstSpeedText);
  SetReturnCode(0);
  // A dialog built anew shows centred, wherever the last one was moved to.
  Centre();
}

void CObjectAnimationDetailDlg::Forget() {
  m_pEdit = nullptr;
  m_pSequence = nullptr;
  m_pObjects = nullptr;
  m_pStep = nullptr;
  m_pAnimation = nullptr;
}

void CObjectAnimationDetailDlg::OnInitDialog(wxInitDialogEvent& /*event*/) {
  wxDialog::SetTitle(m_strTitle);
  // The members as Edit left them, with the step's values, fill the controls
  // in one pass, as a dialog's start does: a field that shows the same text
  // as at the last show (the same step shown again) is not set at all.
  LoadFromStep();
  UpdateData(false);
}

// Binds the number, name and check fields to their members; the argument of UpdateData gives the
// direction. The kind's check box, the list, the slider and the speed text are set elsewhere.
void CObjectAnimationDetailDlg::DoDataExchange(CDataExchange& exchange) {
  exchange.Text(IDC_POSITION_X, m_dPositionX);
  exchange.Text(IDC_POSITION_Y, m_dPositionY);
  exchange.Text(IDC_POSITION_Z, m_dPositionZ);
  exchange.Text(IDC_ROTATION_X, m_dRotationX);
  exchange.Text(IDC_ROTATION_Y, m_dRotationY);
  exchange.Text(IDC_ROTATION_Z, m_dRotationZ);
  exchange.Text(IDC_FROM_PERCENT, m_dFromPercent);
  exchange.Text(IDC_TO_PERCENT, m_dToPercent);
  exchange.Text(IDC_OBJECT_NAME, m_strObjectName);
  exchange.Check(IDC_HIDE, m_bHide);
  exchange.Check(IDC_SET_ALL_FORWARD, m_bSetAllForward);
  exchange.Check(IDC_REPEAT, m_bRepeat);
}

bool CObjectAnimationDetailDlg::IsNestedAnimationObject(CQor3DObject* object) {
  return CQor3DTypeCode::IsNestedAnimation(object->GetTypeCode()) && !object->IsGroup();
}

void CObjectAnimationDetailDlg::ShowAnimationGroup(bool show) {
  if (wxWindow* group = FindWindow(IDC_ANIMATION_GROUP)) group->Show(show);
  for (int id : kAnimationGroupControls)
    if (wxWindow* control = FindWindow(id)) control->Show(show);
}

// Speeds between 0 and 1 fall below zero, ten steps per unit: 0.5 gives lround(5 - 10) = -5. Other
// speeds are cut to whole positions: 2.7 gives 2.
int CObjectAnimationDetailDlg::SliderPosition(double speed) {
  if (speed > 0 && speed < 1) return static_cast<int>(std::lround(speed * 10 - 10));
  return static_cast<int>(speed);
}

// Undoes SliderPosition below zero: -5 gives -0.5 + 1 = 0.5, while position 3 gives 3.
double CObjectAnimationDetailDlg::SpeedOfSlider(int position) {
  return position >= 0 ? position : position / 10.0 + 1;
}

void CObjectAnimationDetailDlg::LoadFromStep() {
  if (!m_pStep || !m_pStep->GetObject()) return;
  CQor3DObject* object = m_pStep->GetObject();
  m_strObjectName = object->GetName();
  const int kind = m_pStep->GetKind();
  m_bMove = m_bRotateAboutPosition = m_bOrbit = 0;
  // The kind's check box is outside the exchange, so it is set here from the step.
  if (m_btnRotateAboutPosition)
    m_btnRotateAboutPosition->SetValue(kind == CQor3DAnimationSimulStep::kRotateAbout);
  if (kind == CQor3DAnimationSimulStep::kRotateAbout) {
    m_bRotateAboutPosition = 1;
    SetControlText(IDC_POSITION_GROUP, kPivotCaption);
  } else {
    // An orbit step shows, and is written back, as a move.
    m_bMove = 1;
    SetControlText(IDC_POSITION_GROUP, kPositionCaption);
  }
  ExchangeStepValues(false);
  m_bHide = m_pStep->IsVisible() ? 0 : 1;
  m_bRepeat = m_pStep->IsRepeat() ? 1 : 0;

  const bool nested = IsNestedAnimationObject(object);
  ShowAnimationGroup(nested);
  if (nested) {
    if (m_comboAnimation) {
      // Entry 0 is always "No Animation", and the object's animations follow by name. Null entries
      // are skipped, so entry i + 1 need not be animation i.
      m_comboAnimation->Clear();
      m_comboAnimation->Append(kNoAnimation);
      if (CQor3DAnimationArray* animations = object->GetAnimations())
        for (int i = 0; i < animations->GetSize(); ++i)
          if (CQor3DAnimation* animation = animations->GetAt(i))
            m_comboAnimation->Append(CTextCodec::ToWx(animation->GetName()));
    }
    CString name;
    m_pStep->GetNestedAnimation(name, m_dFromPercent, m_dToPercent);
    if (m_comboAnimation) {
      // An empty or unknown name selects entry 0, "No Animation"; the match is case-sensitive.
      const int entry =
          name.IsEmpty() ? wxNOT_FOUND : m_comboAnimation->FindString(CTextCodec::ToWx(name), true);
      m_comboAnimation->SetSelection(entry == wxNOT_FOUND ? 0 : entry);
    }
    // Only a nested object reads its speed; for any other object, m_dSpeed keeps the 1.0 that Edit
    // gave it.
    m_dSpeed = m_pStep->GetSpeed();
    if (m_sliderSpeed) m_sliderSpeed->SetValue(SliderPosition(m_dSpeed));
    SetControlText(IDC_SPEED_TEXT, SpeedText(m_dSpeed));
  }
  Layout();
}

wxString CObjectAnimationDetailDlg::ChosenAnimation() const {
  if (!m_comboAnimation) return kNoAnimation;
  const int selected = m_comboAnimation->GetSelection();
  if (selected != wxNOT_FOUND) return m_comboAnimation->GetString(selected);
  // With nothing selected, text typed into the list counts only when it matches an entry exactly,
  // case included.
  const int named = m_comboAnimation->FindString(m_comboAnimation->GetValue(), true);
  return named != wxNOT_FOUND ? m_comboAnimation->GetString(named) : wxString(kNoAnimation);
}

void CObjectAnimationDetailDlg::ExchangeStepValues(bool taking) {
  // Pairs each number field with the step's value. Loading writes the value rounded by Round2,
  // while taking hands Kept both the step's value and the field. m_pStep must be set, and both
  // callers check it first.
  const struct {
    double& field;
    double value;
  } fields[] = {{m_dPositionX, m_pStep->GetX()},         {m_dPositionY, m_pStep->GetY()},
                {m_dPositionZ, m_pStep->GetZ()},         {m_dRotationX, m_pStep->GetRotationX()},
                {m_dRotationY, m_pStep->GetRotationY()}, {m_dRotationZ, m_pStep->GetRotationZ()}};
  for (const auto& f : fields)
    f.field = taking ? CDetailValues::Kept(f.value, f.field) : CDetailValues::Round2(f.value);
}

int CObjectAnimationDetailDlg::SequenceIndex() const {
  for (int s = 0; m_pAnimation && m_pSequence && s < m_pAnimation->GetSequenceCount(); ++s)
    if (m_pAnimation->GetSequenceAt(s) == m_pSequence) return s;
  return -1;
}

bool CObjectAnimationDetailDlg::ApplyToSteps() {
  // Without a step object or an edit, nothing is written and the dialog may still close; the
  // result is false only when a field is refused.
  if (!m_pStep || !m_pStep->GetObject() || !m_pEdit) return true;
  if (!UpdateData(true)) return false;
  ExchangeStepValues(true);
  const int kind = m_bOrbit                 ? CQor3DAnimationSimulStep::kOrbit
                   : m_bRotateAboutPosition ? CQor3DAnimationSimulStep::kRotateAbout
                                            : CQor3DAnimationSimulStep::kMove;
  const double angles[3] = {m_dRotationX, m_dRotationY, m_dRotationZ};
  const wxString chosen = ChosenAnimation();
  const int sequence = SequenceIndex();
  // When the sequence is not found in the animation, no step is touched, but the fields are still
  // re-read below.
  for (int i = 0; sequence >= 0 && m_pObjects && i < m_pObjects->GetSize(); ++i) {
    CQor3DAnimationSimulStep* step = m_pEdit->Step(sequence, m_pObjects->GetAt(i));
    // An object without a step in this sequence has nothing to take.
    if (!step || !step->GetObject()) continue;
    CQor3DObject* object = step->GetObject();
    if (step == m_pStep) {
      // The edit is told of the object before its name changes.
      m_pEdit->KeepName(object);
      object->SetName(m_strObjectName);
    }
    if (auto* scene = dynamic_cast<CScene*>(object->GetScene())) scene->SetHasSelection(TRUE);
    const double current[3] = {step->GetRotationX(), step->GetRotationY(), step->GetRotationZ()};
    // The matrix is rebuilt only when FloorChanged finds the new angles differ from the step's
    // own; Set then writes all values.
    if (CDetailValues::FloorChanged(current, angles)) {
      double matrix[16];
      CDetailValues::RotationMatrix(angles[0], angles[1], angles[2], matrix);
      step->SetMatrix(matrix);
    }
    step->Set(object, m_bHide == 0, kind, m_dPositionX, m_dPositionY, m_dPositionZ, m_dRotationX,
              m_dRotationY, m_dRotationZ);
    if (IsNestedAnimationObject(object)) {
      // "No Animation" clears the name and sets both percents to zero; speed and repeat are
      // written either way.
      if (chosen == kNoAnimation)
        step->SetNestedAnimation("", 0.0, 0.0);
      else
        step->SetNestedAnimation(CTextCodec::FromWx(chosen), m_dFromPercent, m_dToPercent);
      step->SetOptionValue(m_dSpeed);
      step->SetOptionFlag(m_bRepeat != 0);
    }
  }
  // After its values changed, the fields show the opener's step again, rounded.
  ExchangeStepValues(false);
  UpdateData(false);
  return true;
}

void CObjectAnimationDetailDlg::OnOK() {
  if (!ApplyToSteps()) return;
  if (m_bSetAllForward == 1 && m_pStep && m_pAnimation && m_pEdit) {
    const bool visible = m_pStep->IsVisible();
    // Each sequence from index SequenceIndex() + 1 onward takes the opener's visibility for every
    // handed-over object; objects without a step there are skipped.
    const int from = SequenceIndex() + 1;
    for (int i = 0; m_pObjects && i < m_pObjects->GetSize(); ++i)
      for (int s = from; s < m_pAnimation->GetSequenceCount(); ++s)
        if (CQor3DAnimationSimulStep* step = m_pEdit->Step(s, m_pObjects->GetAt(i)))
          step->SetVisible(visible);
  }
  EndDialog(wxID_OK);
}

void CObjectAnimationDetailDlg::OnCancel() { EndDialog(wxID_CANCEL); }

void CObjectAnimationDetailDlg::OnRotateAboutPosition() {
  // The check box is a control of its own: the click has turned it, and the
  // kind turns with it. The fields are pushed back only when they were
  // all read: otherwise the push would overwrite what the user typed.
  const bool read = UpdateData(true);
  // The member is turned rather than read from the box, since the box is outside the exchange.
  // Orbit is cleared either way, so the kind ends as rotate-about or move.
  m_bRotateAboutPosition = m_bRotateAboutPosition ? 0 : 1;
  if (m_bRotateAboutPosition) {
    m_bMove = 0;
    m_bOrbit = 0;
    SetControlText(IDC_POSITION_GROUP, kPivotCaption);
  } else {
    m_bMove = 1;
    m_bOrbit = 0;
    SetControlText(IDC_POSITION_GROUP, kPositionCaption);
  }
  if (read) UpdateData(false);
}

void CObjectAnimationDetailDlg::OnPastePositionDetail() {
  PasteTriple(m_dPositionX, m_dPositionY, m_dPositionZ, m_dPastePositionX, m_dPastePositionY,
              m_dPastePositionZ);
}

void CObjectAnimationDetailDlg::OnHScroll(int position) {
  // The speed lives in m_dSpeed, not in a control the exchange reads; ApplyToSteps writes it to
  // nested objects.
  m_dSpeed = SpeedOfSlider(position);
  SetControlText(IDC_SPEED_TEXT, SpeedText(m_dSpeed));
}

void CObjectAnimationDetailDlg::OnSliderScroll(wxScrollEvent& event) {
  OnHScroll(event.GetPosition());
  event.Skip();
}
