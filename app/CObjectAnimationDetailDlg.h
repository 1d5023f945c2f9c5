#pragma once
// "Object Movement Definition": what one object does in one sequence of the
// current animation (its step). OK writes the values into the step of every
// object handed over (the scene's selected objects), so several objects take
// the same movement at once; only the opener's object takes the name. It
// writes inside the edit its opener opened, and gets every step it writes
// from that edit.

#include "CExchangeDialog.h"
#include "CPtrArray.h"
#include "CString.h"
#include "CTypedPtrArray.h"

class CDocumentEdit;
class CQor3DAnimation;
class CQor3DAnimationSequence;
class CQor3DAnimationSimulStep;
class CQor3DObject;
class wxCheckBox;
class wxComboBox;
class wxScrollEvent;
class wxSlider;

class CObjectAnimationDetailDlg : public CExchangeDialog {
 public:
  static constexpr int IDD = 1905;
  static constexpr int IDC_OK = 1;
  static constexpr int IDC_APPLY = 1900;
  static constexpr int IDC_CANCEL = 1901;
  static constexpr int IDC_PASTE_POSITION = 1903;
  static constexpr int IDC_NESTED_ANIMATION = 5109;
  static constexpr int IDC_OBJECT_NAME = 5108;
  static constexpr int IDC_ROTATION_X = 5120;
  static constexpr int IDC_ROTATION_Y = 5122;
  static constexpr int IDC_ROTATION_Z = 5124;
  static constexpr int IDC_POSITION_X = 5126;
  static constexpr int IDC_POSITION_Y = 5128;
  static constexpr int IDC_POSITION_Z = 5200;
  static constexpr int IDC_SPEED_SLIDER = 5220;
  static constexpr int IDC_ROTATE_ABOUT_POSITION = 5222;
  static constexpr int IDC_HIDE = 5269;
  static constexpr int IDC_SET_ALL_FORWARD = 5288;
  static constexpr int IDC_POSITION_GROUP = 6040;
  static constexpr int IDC_ANIMATION_GROUP = 6060;
  static constexpr int IDC_REPEAT = 6061;
  static constexpr int IDC_TO_PERCENT = 6062;
  static constexpr int IDC_FROM_PERCENT = 6063;
  static constexpr int IDC_SPEED_TEXT = 6064;
  static constexpr const char* kNoAnimation = "No Animation";
  static constexpr const char* kPositionCaption = "Object Position";
  static constexpr const char* kPivotCaption = "Anchor Point For Rotation";
  // The speed's text before a step gives one.
  static constexpr const char* kFirstSpeedText = "1x";

  typedef CTypedPtrArray<CPtrArray, CQor3DObject*> ObjectArray;

  explicit CObjectAnimationDetailDlg(wxWindow* parent);

  void SetTitle(const wxString& title) override;

  // Takes another step to edit, so that one dialog serves show after show:
  // every value and control starts as in a dialog newly built for the step.
  // The sequence is one of the animation the edit edits.
  void Edit(CDocumentEdit& edit, CQor3DAnimationSimulStep* step, ObjectArray* objects,
            CQor3DAnimationSequence* sequence, CQor3DAnimation* animation, double pastePositionX,
            double pastePositionY, double pastePositionZ);
  // Lets go of the edit, the step and the objects once the dialog has ended.
  void Forget();
  // Kept hidden for the next show, the dialog does not keep the program
  // running once its windows are closed.
  bool ShouldPreventAppExit() const override { return false; }

  // Fills the members from the step, and the controls the data exchange
  // does not reach; nothing without a step object. The exchange into the
  // controls follows.
  void LoadFromStep();
  // The number fields from the step's values rounded as they show, or
  // (taking) the fields the person left as they were back to the step's
  // exact values.
  void ExchangeStepValues(bool taking);
  // Writes the controls into the steps of the objects handed over; false
  // when a value was refused.
  bool ApplyToSteps();
  void OnOK();
  void OnCancel();
  void OnRotateAboutPosition();
  void OnPastePositionDetail();
  // The slider's position as the nested animation's speed factor: p for
  // p >= 0, p / 10 + 1 below.
  void OnHScroll(int position);
  // The slider's position that gives the speed factor.
  static int SliderPosition(double speed);
  static double SpeedOfSlider(int position);

  CQor3DAnimationSequence* m_pSequence = nullptr;
  ObjectArray* m_pObjects = nullptr;
  CQor3DAnimationSimulStep* m_pStep = nullptr;
  CQor3DAnimation* m_pAnimation = nullptr;
  double m_dPositionX = 0, m_dPositionY = 0, m_dPositionZ = 0;
  double m_dRotationX = 0, m_dRotationY = 0, m_dRotationZ = 0;
  double m_dPastePositionX = 0, m_dPastePositionY = 0, m_dPastePositionZ = 0;
  double m_dFromPercent = 0, m_dToPercent = 0;
  double m_dSpeed = 1.0;
  CString m_strObjectName;
  int m_bMove = 0, m_bRotateAboutPosition = 0, m_bOrbit = 0;
  int m_bHide = 0;
  wxString m_strTitle;
  int m_bSetAllForward = 0;
  wxCheckBox* m_btnRotateAboutPosition = nullptr;
  int m_bRepeat = 0;

 protected:
  void DoDataExchange(CDataExchange& exchange) override;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnSliderScroll(wxScrollEvent& event);
  // The nested animation object of the step (type 18 or 19, no group).
  static bool IsNestedAnimationObject(CQor3DObject* object);
  void ShowAnimationGroup(bool show);
  // The chosen entry of 5109: the selected one, else the entry named by the
  // typed text, else "No Animation".
  wxString ChosenAnimation() const;
  // Where the sequence stands in the animation, as the edit counts
  // sequences; -1 when it is not there.
  int SequenceIndex() const;

  // The edit that hands out the steps the dialog writes.
  CDocumentEdit* m_pEdit = nullptr;

  wxComboBox* m_comboAnimation = nullptr;
  wxSlider* m_sliderSpeed = nullptr;
};
