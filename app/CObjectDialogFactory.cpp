#include "CObjectDialogFactory.h"

#include "CCLocaleScope.h"
#include "CObjectAnimationDetailDlg.h"
#include "CObjectAnimationInitialPositionDlg.h"
#include "CObjectPositionInfo.h"
#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "CTextCodec.h"

namespace {
CObjectDialogFactory*& Installed() {
  static CObjectDialogFactory* factory = nullptr;
  return factory;
}
}  // namespace

CObjectDialogFactory& CObjectDialogFactory::Get() {
  static CObjectDialogFactory shown;
  return Installed() ? *Installed() : shown;
}

CObjectDialogFactory* CObjectDialogFactory::Install(CObjectDialogFactory* factory) {
  CObjectDialogFactory* previous = Installed();
  Installed() = factory;
  return previous;
}

int CObjectDialogFactory::Run(CExchangeDialog& dialog) { return dialog.ShowModal(); }

CString CObjectDialogFactory::SequenceCaption(int sequenceIndex, double length) {
  CCLocaleScope cLocale;
  CString caption;
  caption.Format("Sequence %d: %3.2f", sequenceIndex + 1, length * 100);
  caption += "%";
  return caption;
}

bool CObjectDialogFactory::EditStep(CPlorvaneDoc* doc, int sequenceIndex, CQor3DAnimationSimulStep* step,
                                    ObjectArray* objects) {
  CQor3DAnimation* animation = doc ? doc->m_pCurrentAnimation : nullptr;
  if (!animation || !step || sequenceIndex < 0 || sequenceIndex >= animation->GetSequenceCount()) return false;
  CQor3DAnimationSequence* sequence = animation->GetSequenceAt(sequenceIndex);
  double x, y, z;
  doc->GetPastePosition(x, y, z);
  CObjectAnimationDetailDlg dialog(nullptr, step, objects, sequence, animation, x, y, z);
  if (!dialog.IsBuilt()) return false;
  dialog.SetTitle(CTextCodec::ToWx(SequenceCaption(sequenceIndex, sequence ? sequence->GetLength() : 0.0)));
  return Run(dialog) == wxID_OK;
}

bool CObjectDialogFactory::EditInitialPosition(CPlorvaneDoc* doc, CQor3DAnimationInitialSpot* spot,
                                               ObjectArray* objects) {
  CQor3DAnimation* animation = doc ? doc->m_pCurrentAnimation : nullptr;
  if (!animation || !spot) return false;
  double position[3], rotation[3], size[3], matrix[16];
  doc->GetPastePosition(position[0], position[1], position[2]);
  doc->GetPasteRotation(rotation[0], rotation[1], rotation[2], matrix);
  doc->GetPasteSize(size[0], size[1], size[2]);
  CObjectAnimationInitialPositionDlg dialog(nullptr, spot, objects, animation, position[0], position[1],
                                            position[2], rotation[0], rotation[1], rotation[2], size[0], size[1],
                                            size[2], matrix);
  if (!dialog.IsBuilt()) return false;
  return Run(dialog) == wxID_OK;
}

bool CObjectDialogFactory::ShowPositionInfo(CQor3DObject* object) {
  CObjectPositionInfo dialog(nullptr, object);
  if (!dialog.IsBuilt()) return false;
  return Run(dialog) == wxID_OK;
}
