// Command 32849: the Animation Controller's copied cells become a nested
// animation object, added to the scene like any new object.

#include "CDocumentFrame.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DObject.h"
#include "CQor3DObjectList.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CommandIds.h"

void CPlorvaneDoc::BindInitialAnimationCommand() {
  // No ribbon, menu or key sends it.
  AddCommand(ID_BUILD_INITIAL_ANIMATION, [this] { OnBuildInitialAnimation(); });
}

void CPlorvaneDoc::OnBuildInitialAnimation() {
  MakeViewCurrent();
  m_pScene->CompactObjectList();
  CQor3DObject* nested = m_pScene->CreateObject(CQor3DTypeCode::kNestedAnimation);
  if (!nested) return;
  CNewAnimationDefinitionDlg* controller = m_pFrame ? m_pFrame->GetAnimationControllerDlg() : nullptr;
  CQor3DAnimation* animation =
      controller ? controller->BuildInitialAnimation(static_cast<int>(nested->GetPickId())) : nullptr;
  if (!animation) {
    CScene::DeleteObjectTree(nested);
    return;
  }
  animation->ComputeBounds();
  nested->AddAnimation(animation);
  // The spot objects belong to the nested object, as a read document's do.
  for (int e = 0; e < animation->GetSpotCount(); ++e)
    if (CQor3DObject* object = animation->GetSpotAt(e)->m_object) nested->GetChildren()->Add(object);

  FitToAnimationBounds(nested);
  AddNewObject(nested);
}
