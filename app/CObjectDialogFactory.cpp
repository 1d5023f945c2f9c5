/*
 * Builds, shows and releases the object dialogs for their openers. Get returns the installed
 * factory or a built-in one, so tests can install a subclass whose Run replaces ShowModal. The
 * step and initial position dialogs are built lazily on first use and kept in weak references, and
 * each run goes Edit, Run, Forget. EditStep and EditInitialPosition collect the animation and
 * paste values from the document; AttachTo lets the Animation Controller reach the same Run
 * methods.
 */
#include "CObjectDialogFactory.h"

#include <wx/app.h>

#include <memory>
#include <string>

#include "CNumberText.h"
#include "CObjectAnimationDetailDlg.h"
#include "CObjectAnimationInitialPositionDlg.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CObjectPositionInfo.h"
#include "CDocumentReader.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "CTextCodec.h"

namespace {
CObjectDialogFactory*& Installed() {
  // The pointer is not owned; Install only swaps it.
  static CObjectDialogFactory* factory = nullptr;
  return factory;
}
}  // namespace

CObjectDialogFactory& CObjectDialogFactory::Get() {
  // Built on first call and used whenever no factory is installed, including after
  // Install(nullptr).
  static CObjectDialogFactory shown;
  return Installed() ? *Installed() : shown;
}

CObjectDialogFactory* CObjectDialogFactory::Install(CObjectDialogFactory* factory) {
  CObjectDialogFactory* previous = Installed();
  // Returning the previous factory lets a caller put it back when done.
  Installed() = factory;
  return previous;
}

int CObjectDialogFactory::Run(CExchangeDialog& dialog) { return dialog.ShowModal(); }

CString CObjectDialogFactory::SequenceCaption(int sequenceIndex, double length) {
  // Index 0 with length 0.375 gives "Sequence 1: " followed by CNumberText::Fixed(37.5, 2) and
  // "%".
  return CString("Sequence " + std::to_string(sequenceIndex + 1) + ": " +
                 CNumberText::Fixed(length * 100, 2) + "%");
}

CObjectDialogFactory::~CObjectDialogFactory() {
  // Without the application the toolkit is gone, and the windows with it.
  if (!wxTheApp) return;
  // A weak reference is null once its window was destroyed elsewhere, so each dialog is destroyed
  // at most once here.
  if (m_stepDialog) m_stepDialog->Destroy();
  if (m_initialPositionDialog) m_initialPositionDialog->Destroy();
}

template <typename Dialog>
Dialog* CObjectDialogFactory::Kept(wxWeakRef<Dialog>& kept) {
  if (!kept) {
    // A dialog whose resource failed is deleted by the unique_ptr; only a built one is released
    // into the weak reference, which does not own it.
    auto built = std::make_unique<Dialog>(nullptr);
    if (!built->IsBuilt()) return nullptr;
    kept = built.release();
  }
  return kept;
}

bool CObjectDialogFactory::RunStepDialog(CDocumentEdit& edit, CQor3DAnimationSimulStep* step,
                                         ObjectArray* objects, CQor3DAnimationSequence* sequence,
                                         CQor3DAnimation* animation, const double* pastePosition,
                                         const CString& caption) {
  // pastePosition must point to three doubles; a null step returns before any dialog is built.
  if (!step) return false;
  CObjectAnimationDetailDlg* dialog = Kept(m_stepDialog);
  if (!dialog) return false;
  dialog->Edit(edit, step, objects, sequence, animation, pastePosition[0], pastePosition[1],
               pastePosition[2]);
  dialog->SetTitle(CTextCodec::ToWx(caption));
  const bool accepted = Run(*dialog) == wxID_OK;
  // Checked again because the dialog may have been destroyed during the run, which leaves the weak
  // reference null.
  if (m_stepDialog) m_stepDialog->Forget();
  return accepted;
}

bool CObjectDialogFactory::RunInitialPositionDialog(CDocumentEdit& edit, CQor3DAnimationInitialSpot* spot,
                                                    ObjectArray* objects, CQor3DAnimation* animation,
                                                    const double* pastePosition, const double* pasteRotation,
                                                    const double* pasteSize, const double* pasteMatrix) {
  // Position, rotation and size each need three doubles; pasteMatrix may be null.
  if (!spot) return false;
  CObjectAnimationInitialPositionDlg* dialog = Kept(m_initialPositionDialog);
  if (!dialog) return false;
  dialog->Edit(edit, spot, objects, animation, pastePosition[0], pastePosition[1], pastePosition[2],
               pasteRotation[0], pasteRotation[1], pasteRotation[2], pasteSize[0], pasteSize[1], pasteSize[2],
               pasteMatrix);
  const bool accepted = Run(*dialog) == wxID_OK;
  if (m_initialPositionDialog) m_initialPositionDialog->Forget();
  return accepted;
}

bool CObjectDialogFactory::EditStep(const CDocumentReader* doc, CDocumentEdit& edit, int sequenceIndex,
                                    CQor3DAnimationSimulStep* step, ObjectArray* objects) {
  CQor3DAnimation* animation = doc ? doc->GetCurrentAnimation() : nullptr;
  // An index outside the current animation's sequences opens nothing.
  if (!animation || !step || sequenceIndex < 0 || sequenceIndex >= animation->GetSequenceCount())
    return false;
  CQor3DAnimationSequence* sequence = animation->GetSequenceAt(sequenceIndex);
  double position[3];
  doc->GetPastePosition(position[0], position[1], position[2]);
  // A null sequence still opens the dialog, captioned with length 0.
  return RunStepDialog(edit, step, objects, sequence, animation, position,
                       SequenceCaption(sequenceIndex, sequence ? sequence->GetLength() : 0.0));
}

bool CObjectDialogFactory::EditInitialPosition(const CDocumentReader* doc, CDocumentEdit& edit,
                                               CQor3DAnimationInitialSpot* spot, ObjectArray* objects) {
  CQor3DAnimation* animation = doc ? doc->GetCurrentAnimation() : nullptr;
  if (!animation || !spot) return false;
  double position[3], rotation[3], size[3], matrix[16];
  doc->GetPastePosition(position[0], position[1], position[2]);
  // The same call fills the rotation and the 16-value matrix.
  doc->GetPasteRotation(rotation[0], rotation[1], rotation[2], matrix);
  doc->GetPasteSize(size[0], size[1], size[2]);
  return RunInitialPositionDialog(edit, spot, objects, animation, position, rotation, size, matrix);
}

void CObjectDialogFactory::AttachTo(CNewAnimationDefinitionDlg* controller) {
  if (!controller) return;
  // The lambdas capture nothing and call Get when they run, so they use the factory installed at
  // that moment rather than the one at attach time.
  controller->SetStepEditor([](CQor3DAnimationSimulStep* step, ObjectArray& selected, int sequence,
                               CQor3DAnimation* animation, const double* pastePosition,
                               const CString& caption, CDocumentEdit& edit) {
    // Only the step editor checks the sequence index; a bad one returns false without a dialog.
    CQor3DAnimationSequence* edited = animation && sequence >= 0 && sequence < animation->GetSequenceCount()
                                          ? animation->GetSequenceAt(sequence)
                                          : nullptr;
    if (!edited) return false;
    return Get().RunStepDialog(edit, step, &selected, edited, animation, pastePosition, caption);
  });
  controller->SetInitialPositionEditor([](CQor3DAnimationInitialSpot* spot, ObjectArray& selected,
                                          CQor3DAnimation* animation, const double* pastePosition,
                                          const double* pasteRotation, const double* pasteSize,
                                          const double* pasteMatrix, CDocumentEdit& edit) {
    return Get().RunInitialPositionDialog(edit, spot, &selected, animation, pastePosition, pasteRotation,
                                          pasteSize, pasteMatrix);
  });
}

bool CObjectDialogFactory::ShowPositionInfo(CQor3DObject* object) {
  // Built on the stack for each call rather than kept.
  CObjectPositionInfo dialog(nullptr, object);
  if (!dialog.IsBuilt()) return false;
  return Run(dialog) == wxID_OK;
}
