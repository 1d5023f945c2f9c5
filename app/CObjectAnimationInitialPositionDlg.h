#pragma once
// "Object Position Definition": an object's initial spot in the current
// animation (position, rotation, size, hidden, placeholder and anchor
// face). OK writes the values into the spots, and the objects themselves,
// of every object handed over; only the opener's object takes the name.
// The dialog stays above other windows. It writes inside the edit its
// opener opened, and gets every spot and step it writes from that edit.

#include "CExchangeDialog.h"
#include "CPtrArray.h"
#include "CString.h"
#include "CTypedPtrArray.h"

class CDocumentEdit;
class CQor3DAnimation;
class CQor3DAnimationInitialSpot;
class CQor3DObject;
class wxComboBox;

class CObjectAnimationInitialPositionDlg : public CExchangeDialog {
 public:
  static constexpr int IDD = 1906;
  static constexpr int IDC_OK = 1;
  static constexpr int IDC_APPLY = 1900;
  static constexpr int IDC_CANCEL = 1901;
  static constexpr int IDC_PASTE_POSITION = 5000;
  static constexpr int IDC_PASTE_SIZE = 5002;
  static constexpr int IDC_PASTE_ROTATION = 5004;
  static constexpr int IDC_OBJECT_NAME = 5108;
  static constexpr int IDC_ANCHOR_FACE = 5109;
  static constexpr int IDC_ROTATION_X = 5120;
  static constexpr int IDC_ROTATION_Y = 5122;
  static constexpr int IDC_ROTATION_Z = 5124;
  static constexpr int IDC_POSITION_X = 5126;
  static constexpr int IDC_POSITION_Y = 5128;
  static constexpr int IDC_POSITION_Z = 5200;
  static constexpr int IDC_SIZE_X = 5229;
  static constexpr int IDC_SIZE_Y = 5241;
  static constexpr int IDC_SIZE_Z = 5242;
  static constexpr int IDC_HIDE = 5265;
  static constexpr int IDC_REPLACEABLE = 5281;
  static constexpr int IDC_SET_ALL_FORWARD = 5287;

  typedef CTypedPtrArray<CPtrArray, CQor3DObject*> ObjectArray;

  explicit CObjectAnimationInitialPositionDlg(wxWindow* parent);

  // Takes a spot to edit, with the paste values (pasteMatrix may be null:
  // the identity then), so that one dialog serves show after show: every
  // value and control starts as in a dialog newly built for the spot. The
  // animation is the one the edit edits.
  void Edit(CDocumentEdit& edit, CQor3DAnimationInitialSpot* spot, ObjectArray* objects,
            CQor3DAnimation* animation, double pastePositionX, double pastePositionY, double pastePositionZ,
            double pasteRotationX, double pasteRotationY, double pasteRotationZ, double pasteSizeX,
            double pasteSizeY, double pasteSizeZ, const double* pasteMatrix);
  // Lets go of the edit, the spot and the objects once the dialog has ended.
  void Forget();
  // Kept hidden for the next show, the dialog does not keep the program
  // running once its windows are closed.
  bool ShouldPreventAppExit() const override { return false; }

  // Fills the members from the spot, and the anchor face the data exchange
  // does not reach; nothing without one. The exchange into the controls
  // follows.
  void LoadFromSpot();
  // The number fields from the spot's values rounded as they show, or
  // (taking) the fields the person left as they were back to the spot's
  // exact values.
  void ExchangeSpotValues(bool taking);
  // Writes the controls into the objects and their spots; false when a
  // value was refused.
  bool ApplyToSpots();
  void OnOK();
  void OnCancel();
  // Command 1900, which no control carries: the values go in and the dialog
  // stays.
  void OnApply();
  void OnPastePositionDetails();
  void OnPasteSizeDetails();
  // The dialog is given the paste rotation, but pasting it is left alone:
  // the rotation edits keep what they show.
  void OnPasteRotationDetails();
  void OnAnchorFaceChanged();

  ObjectArray* m_pObjects = nullptr;
  CQor3DAnimation* m_pAnimation = nullptr;
  CQor3DAnimationInitialSpot* m_pSpot = nullptr;
  double m_dPositionX = 0, m_dPositionY = 0, m_dPositionZ = 0;
  double m_dRotationX = 0, m_dRotationY = 0, m_dRotationZ = 0;
  double m_dSizeX = 0, m_dSizeY = 0, m_dSizeZ = 0;
  double m_dPastePositionX = 0, m_dPastePositionY = 0, m_dPastePositionZ = 0;
  double m_dPasteRotationX = 0, m_dPasteRotationY = 0, m_dPasteRotationZ = 0;
  double m_dPasteSizeX = 0, m_dPasteSizeY = 0, m_dPasteSizeZ = 0;
  double m_dPasteMatrix[16] = {};
  CString m_strObjectName;
  int m_bReplaceable = 0;
  int m_bHide = 0;
  int m_bSetAllForward = 0;

 protected:
  void DoDataExchange(CDataExchange& exchange) override;

 private:
  void OnInitDialog(wxInitDialogEvent& event);

  // The edit that hands out the spots and steps the dialog writes.
  CDocumentEdit* m_pEdit = nullptr;
  wxComboBox* m_comboAnchorFace = nullptr;
};
