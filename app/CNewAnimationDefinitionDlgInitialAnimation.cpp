// The copied cells as a new animation for a nested animation object: copies
// of the copied objects as its spots, the copied rows' steps as its
// sequences, all relative to the centre of the copied rows.

#include "CNewAnimationDefinitionDlg.h"
#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CQor3DObjectList.h"
#include "CScene.h"

CQor3DAnimation* CNewAnimationDefinitionDlg::BuildInitialAnimation(int pickId) {
  if (!m_pDocument || !m_pDocument->GetScene()) return nullptr;
  CScene* scene = m_pDocument->GetScene();
  // Grid row r holds step r - 1.
  return m_clipboard.BuildAnimation(scene, *scene->GetObjectList(), m_copyRange.top - 1,
                                    m_copyRange.bottom - 1, pickId,
                                    [scene](int typeCode) { return scene->CreateObject(typeCode); });
}
