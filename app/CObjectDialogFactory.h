#pragma once
// Builds and runs the object dialogs (Object Movement Definition, Object
// Position Definition, Object Position Detail) for their openers. Tests put
// a factory of their own in place, whose Run drives the real dialog instead
// of waiting for a person. The step and initial position dialogs write
// inside the edit their opener opened: every record they write they get
// from it, so that the opener's Cancel puts back all they wrote.

// The toolkit's weak reference uses the standard traits without including them.
#include <type_traits>
#include <wx/weakref.h>

#include "CPtrArray.h"
#include "CString.h"
#include "CTypedPtrArray.h"

class CExchangeDialog;
class CObjectAnimationDetailDlg;
class CObjectAnimationInitialPositionDlg;
class CNewAnimationDefinitionDlg;
class CDocumentEdit;
class CDocumentReader;
class CQor3DAnimation;
class CQor3DAnimationInitialSpot;
class CQor3DAnimationSequence;
class CQor3DAnimationSimulStep;
class CQor3DObject;

class CObjectDialogFactory {
 public:
  typedef CTypedPtrArray<CPtrArray, CQor3DObject*> ObjectArray;

  CObjectDialogFactory() = default;
  CObjectDialogFactory(const CObjectDialogFactory&) = delete;
  CObjectDialogFactory& operator=(const CObjectDialogFactory&) = delete;
  virtual ~CObjectDialogFactory();

  // The factory in use.
  static CObjectDialogFactory& Get();
  // Puts a factory in place (null: the one that shows the dialogs) and
  // returns the one it replaces. The caller keeps ownership.
  static CObjectDialogFactory* Install(CObjectDialogFactory* factory);

  // Runs a built dialog to its end: wxID_OK or wxID_CANCEL. The default
  // shows it modally.
  virtual int Run(CExchangeDialog& dialog);

  // "Object Movement Definition" for a step of the sequence at the index of
  // the document's current animation, captioned "Sequence n: p%". True when
  // it ended with OK.
  bool EditStep(const CDocumentReader* doc, CDocumentEdit& edit, int sequenceIndex,
                CQor3DAnimationSimulStep* step, ObjectArray* objects);
  // "Object Position Definition" for a spot of the current animation, with
  // the document's whole paste buffer. True when it ended with OK.
  bool EditInitialPosition(const CDocumentReader* doc, CDocumentEdit& edit, CQor3DAnimationInitialSpot* spot,
                           ObjectArray* objects);
  // "Object Position Detail"; true when it ended with "Copy Object Position
  // Properties".
  bool ShowPositionInfo(CQor3DObject* object);

  // The same dialogs with everything given: the sequence, the caption, the
  // paste values (position 3, rotation 3, size 3, matrix 16; the matrix may
  // be null). The animation is the one the edit edits, the document's
  // current one.
  bool RunStepDialog(CDocumentEdit& edit, CQor3DAnimationSimulStep* step, ObjectArray* objects,
                     CQor3DAnimationSequence* sequence, CQor3DAnimation* animation,
                     const double* pastePosition, const CString& caption);
  bool RunInitialPositionDialog(CDocumentEdit& edit, CQor3DAnimationInitialSpot* spot, ObjectArray* objects,
                                CQor3DAnimation* animation, const double* pastePosition,
                                const double* pasteRotation, const double* pasteSize,
                                const double* pasteMatrix);

  // The Animation Controller's double click opens these dialogs through
  // the factory in use at that moment.
  static void AttachTo(CNewAnimationDefinitionDlg* controller);

  // "Sequence %d: %3.2f%" of the index counted from 1 and the length in
  // per cent, in the C locale.
  static CString SequenceCaption(int sequenceIndex, double length);

 private:
  // The dialog kept in the reference, built at its first show; null when
  // its resource could not be loaded.
  template <typename Dialog>
  static Dialog* Kept(wxWeakRef<Dialog>& kept);

  // The step and initial position dialogs, each built at its first show
  // and shown again for every step or spot after: building one from its
  // resource and realizing its windows took longer than the person should
  // wait at each double click.
  wxWeakRef<CObjectAnimationDetailDlg> m_stepDialog;
  wxWeakRef<CObjectAnimationInitialPositionDlg> m_initialPositionDialog;
};
