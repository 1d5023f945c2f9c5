// Command 32849: the copied cells become a nested
// animation object, added to the scene like any new object.

#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationObject.h"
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
  CQor3DObject* created = m_pScene->CreateObject(CQor3DTypeCode::kNestedAnimation);
  auto* nested = dynamic_cast<CQor3DAnimationObject*>(created);
  if (!nested) {
    if (created) CScene::DeleteObjectTree(created);
    return;
  }
  CQor3DAnimation* animation = BuildInitialAnimation(static_cast<int>(nested->GetPickId()));
  if (!animation) {
    CScene::DeleteObjectTree(nested);
    return;
  }
  animation->ComputeBounds();
  // The spot objects become the nested object's members, as a read
  // document's do, so the object shows the same before Save and after Open.
  nested->AdoptAnimation(animation);

  FitToAnimationBounds(nested);
  AddNewObject(nested);
}
