/*
 * Edits an animation object's initial spot (position, rotation, size, hidden, placeholder and
 * anchor face) in one dialog that is reused from show to show. Edit resets the members and hands
 * over the edit, spot, objects and paste values. OnInitDialog loads the spot into the members and
 * pushes them into the controls. ApplyToSpots reads the controls back and writes them into each
 * handed-over object and its spot from the edit, then reloads the controls from the spot. Forget
 * drops the pointers once the dialog has ended, so that a later apply writes nothing.
 */
#include "CObjectAnimationInitialPositionDlg.h"

#include <wx/combobox.h>

#include "CDataExchange.h"
#include "CDetailValues.h"
#include "CDocumentEdit.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"

CObjectAnimationInitialPositionDlg::CObjectAnimationInitialPositionDlg(wxWindow* parent)
    : CExchangeDialog(parent, IDD) {
  // FindWindow gives null before the resource is built, and the cast gives null for a control of
  // another kind; every later use of the combo box checks for null.
  m_comboAnchorFace = dynamic_cast<wxComboBox*>(FindWindow(IDC_ANCHOR_FACE));
  SetEscapeId(IDC_CANCEL);
  SetAffirmativeId(IDC_OK);
  Bind(wxEVT_INIT_DIALOG, &CObjectAnimationInitialPositionDlg::OnInitDialog, this);
  OnButton(IDC_OK, [this] { OnOK(); });
  OnButton(IDC_CANCEL, [this] { OnCancel(); });
  OnButton(IDC_APPLY, [this] { OnApply(); });
  OnButton(IDC_PASTE_POSITION, [this] { OnPastePositionDetails(); });
  OnButton(IDC_PASTE_SIZE, [this] { OnPasteSizeDetails(); });
  OnButton(IDC_PASTE_ROTATION, [this] { OnPasteRotationDetails(); });
  Bind(
      wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnAnchorFaceChanged(); }, IDC_ANCHOR_FACE);
}

void CObjectAnimationInitialPositionDlg::Edit(CDocumentEdit& edit, CQor3DAnimationInitialSpot* spot,
                                              ObjectArray* objects, CQor3DAnimation* animation,
                                              double pastePositionX, double pastePositionY,
                                              double pastePositionZ, double pasteRotationX,
                                              double pasteRotationY, double pasteRotationZ, double pasteSizeX,
                                              double pasteSizeY, double pasteSizeZ,
                                              const double* pasteMatrix) {
  m_pEdit = &edit;
  m_pObjects = objects;
  m_pAnimation = animation;
  m_pSpot = spot;
  m_dPastePositionX = pastePositionX;
  m_dPastePositionY = pastePositionY;
  m_dPastePositionZ = pastePositionZ;
  m_dPasteRotationX = pasteRotationX;
  m_dPasteRotationY = pasteRotationY;
  m_dPasteRotationZ = pasteRotationZ;
  m_dPasteSizeX = pasteSizeX;
  m_dPasteSizeY = pasteSizeY;
  m_dPasteSizeZ = pasteSizeZ;
  // Without a matrix the identity is stored: i % 5 == 0 holds only for 0, 5, 10 and 15, the
  // diagonal of a 4x4 row-major array.
  for (int i = 0; i < 16; ++i) m_dPasteMatrix[i] = pasteMatrix ? pasteMatrix[i] : (i % 5 == 0 ? 1.0 : 0.0);
  m_dPositionX = m_dPositionY = m_dPositionZ = 0;
  m_dRotationX = m_dRotationY = m_dRotationZ = 0;
  m_dSizeX = m_dSizeY = m_dSizeZ = 0;
  m_strObjectName = CString();
  m_bReplaceable = m_bHide = m_bSetAllForward = 0;
  // When the resource failed to build there are no controls to reset.
  if (!IsBuilt()) return;
  // The anchor face the spot does not always reach, as the resource builds
  // it: no entry chosen and no text.
  if (m_comboAnchorFace) {
    m_comboAnchorFace->SetSelection(wxNOT_FOUND);
    m_comboAnchorFace->ChangeValue(wxString());
  }
  // Clears the code a previous show ended with, so a run starts like one on a new dialog.
  SetReturnCode(0);
  // A dialog built anew shows centred, wherever the last one was moved to.
  Centre();
}

void CObjectAnimationInitialPositionDlg::Forget() {
  m_pEdit = nullptr;
  m_pObjects = nullptr;
  m_pAnimation = nullptr;
  m_pSpot = nullptr;
}

void CObjectAnimationInitialPositionDlg::OnInitDialog(wxInitDialogEvent& /*event*/) {
  SetWindowStyleFlag(GetWindowStyleFlag() | wxSTAY_ON_TOP);
  // The members as Edit left them, with the spot's values, fill the controls
  // in one pass: a field that shows the same text as at the last show is
  // not set at all.
  LoadFromSpot();
  UpdateData(false);
}

// The anchor face is not exchanged here; LoadFromSpot and ApplyToSpots read and write the combo
// box directly.
void CObjectAnimationInitialPositionDlg::DoDataExchange(CDataExchange& exchange) {
  exchange.Text(IDC_POSITION_X, m_dPositionX);
  exchange.Text(IDC_POSITION_Y, m_dPositionY);
  exchange.Text(IDC_POSITION_Z, m_dPositionZ);
  exchange.Text(IDC_ROTATION_X, m_dRotationX);
  exchange.Text(IDC_ROTATION_Y, m_dRotationY);
  exchange.Text(IDC_ROTATION_Z, m_dRotationZ);
  exchange.Text(IDC_SIZE_X, m_dSizeX);
  exchange.Text(IDC_SIZE_Y, m_dSizeY);
  exchange.Text(IDC_SIZE_Z, m_dSizeZ);
  exchange.Text(IDC_OBJECT_NAME, m_strObjectName);
  exchange.Check(IDC_HIDE, m_bHide);
  exchange.Check(IDC_REPLACEABLE, m_bReplaceable);
  exchange.Check(IDC_SET_ALL_FORWARD, m_bSetAllForward);
}

void CObjectAnimationInitialPositionDlg::LoadFromSpot() {
  // Without a spot the members keep the zeros Edit set.
  if (!m_pSpot) return;
  if (CQor3DObject* object = m_pSpot->GetObject()) m_strObjectName = object->GetName();
  ExchangeSpotValues(false);
  // The check box shows the inverse of the spot's visibility: a visible spot gives 0.
  m_bHide = m_pSpot->m_visible ? 0 : 1;
  m_bReplaceable = m_pSpot->m_isPlaceholder ? 1 : 0;
  if (m_bReplaceable && m_comboAnchorFace) {
    // Face 0 (none) selects no entry.
    const int entry = m_pSpot->m_anchorFace - 1;
    if (entry >= 0 && entry < static_cast<int>(m_comboAnchorFace->GetCount()))
      m_comboAnchorFace->SetSelection(entry);
    else
      m_comboAnchorFace->SetSelection(wxNOT_FOUND);
  }
}

void CObjectAnimationInitialPositionDlg::ExchangeSpotValues(bool taking) {
  // Each entry binds a member by reference to a copy of the matching spot value. m_pSpot must be
  // non-null, which both callers check first.
  const struct {
    double& field;
    double value;
  } fields[] = {
      {m_dPositionX, m_pSpot->m_x},    {m_dPositionY, m_pSpot->m_y},    {m_dPositionZ, m_pSpot->m_z},
      {m_dRotationX, m_pSpot->m_rotX}, {m_dRotationY, m_pSpot->m_rotY}, {m_dRotationZ, m_pSpot->m_rotZ},
      {m_dSizeX, m_pSpot->m_sizeX},    {m_dSizeY, m_pSpot->m_sizeY},    {m_dSizeZ, m_pSpot->m_sizeZ}};
  for (const auto& f : fields)
    f.field = taking ? CDetailValues::Kept(f.value, f.field) : CDetailValues::Round2(f.value);
}

bool CObjectAnimationInitialPositionDlg::ApplyToSpots() {
  // After Forget there is nothing to write; this counts as success, so OK still closes.
  if (!m_pSpot || !m_pEdit) return true;
  // A refused control value returns false before anything is written, and OK then leaves the
  // dialog open.
  if (!UpdateData(true)) return false;
  ExchangeSpotValues(true);
  const double angles[3] = {m_dRotationX, m_dRotationY, m_dRotationZ};
  // Without an animation or object list no object is written, but the controls are still refilled
  // from the spot below.
  for (int i = 0; m_pAnimation && m_pObjects && i < m_pObjects->GetSize(); ++i) {
    CQor3DObject* object = m_pObjects->GetAt(i);
    CQor3DAnimationInitialSpot* spot = m_pEdit->Spot(object);
    // An object without a spot in this animation has nothing to take.
    if (!spot) continue;
    object->SetPositionX(m_dPositionX);
    object->SetPositionY(m_dPositionY);
    object->SetPositionZ(m_dPositionZ);
    const double current[3] = {object->GetRotationAngleX(), object->GetRotationAngleY(),
                               object->GetRotationAngleZ()};
    // Rotation is rewritten only when FloorChanged reports a change from the object's current
    // angles; otherwise the object's matrices and the spot's matrix are kept.
    const bool turned = CDetailValues::FloorChanged(current, angles);
    if (turned) {
      object->ResetMatrices();
      object->SetRotationX(static_cast<float>(m_dRotationX));
      object->SetRotationY(static_cast<float>(m_dRotationY));
      object->SetRotationZ(static_cast<float>(m_dRotationZ));
    }
    object->SetSizeX(static_cast<float>(m_dSizeX));
    object->SetSizeY(static_cast<float>(m_dSizeY));
    object->SetSizeZ(static_cast<float>(m_dSizeZ));
    spot->m_x = m_dPositionX;
    spot->m_y = m_dPositionY;
    spot->m_z = m_dPositionZ;
    spot->m_rotX = m_dRotationX;
    spot->m_rotY = m_dRotationY;
    spot->m_rotZ = m_dRotationZ;
    if (turned) CDetailValues::RotationMatrix(m_dRotationX, m_dRotationY, m_dRotationZ, spot->m_matrix);
    spot->m_sizeX = m_dSizeX;
    spot->m_sizeY = m_dSizeY;
    spot->m_sizeZ = m_dSizeZ;
    spot->m_visible = m_bHide == 0;
    spot->m_isPlaceholder = m_bReplaceable != 0;
    // The anchor face is written only for placeholders; a spot that is not one keeps its earlier
    // face. No selection stores face 0, entry 0 stores face 1.
    if (spot->m_isPlaceholder) {
      const int entry = m_comboAnchorFace ? m_comboAnchorFace->GetSelection() : wxNOT_FOUND;
      spot->m_anchorFace = entry == wxNOT_FOUND ? 0 : entry + 1;
    }
    object->SetNestedInAnimation(false);
    // Only the opener's spot takes the name, and the edit is given the object before SetName
    // changes its name.
    if (spot == m_pSpot && spot->GetObject()) {
      m_pEdit->KeepName(spot->GetObject());
      spot->GetObject()->SetName(m_strObjectName);
    }
  }
  // The members and controls are reloaded from m_pSpot, so they show the values just stored in
  // rounded form.
  ExchangeSpotValues(false);
  UpdateData(false);
  return true;
}

void CObjectAnimationInitialPositionDlg::OnOK() {
  if (!ApplyToSpots()) return;
  // For every handed-over object and every sequence, each step the edit returns keeps its object,
  // kind and position and takes the spot's visibility and rotation; with 2 objects and 3 sequences
  // up to 6 steps change.
  if (m_bSetAllForward == 1 && m_pSpot && m_pAnimation && m_pEdit) {
    for (int i = 0; m_pObjects && i < m_pObjects->GetSize(); ++i)
      for (int s = 0; s < m_pAnimation->GetSequenceCount(); ++s) {
        CQor3DAnimationSimulStep* step = m_pEdit->Step(s, m_pObjects->GetAt(i));
        if (!step) continue;
        step->Set(step->GetObject(), m_pSpot->m_visible, step->GetKind(), step->GetX(), step->GetY(),
                  step->GetZ(), m_pSpot->m_rotX, m_pSpot->m_rotY, m_pSpot->m_rotZ);
      }
  }
  // Reached only after ApplyToSpots succeeded.
  EndDialog(wxID_OK);
}

// Ends without writing; values already written by Apply remain in the spots and objects.
void CObjectAnimationInitialPositionDlg::OnCancel() { EndDialog(wxID_CANCEL); }

// The result is ignored: on a refused value nothing is written and the dialog stays open either
// way.
void CObjectAnimationInitialPositionDlg::OnApply() { ApplyToSpots(); }

void CObjectAnimationInitialPositionDlg::OnPastePositionDetails() {
  // Passes the position members together with the paste position handed to Edit.
  PasteTriple(m_dPositionX, m_dPositionY, m_dPositionZ, m_dPastePositionX, m_dPastePositionY,
              m_dPastePositionZ);
}

void CObjectAnimationInitialPositionDlg::OnPasteSizeDetails() {
  PasteTriple(m_dSizeX, m_dSizeY, m_dSizeZ, m_dPasteSizeX, m_dPasteSizeY, m_dPasteSizeZ);
}

void CObjectAnimationInitialPositionDlg::OnPasteRotationDetails() {}

void CObjectAnimationInitialPositionDlg::OnAnchorFaceChanged() {}
