/*
 * Builds scene objects from numeric type codes. A fixed table gives the type code held at each
 * position, and TypeIdAt reads it with a bounds check. Create takes the caller's own
 * position-to-code array and walks it in a fixed order of positions. At the first position whose
 * code equals the requested one, it calls that position's maker from MakerAt, which builds the
 * matching class with new.
 */
#include "CSceneObjectFactory.h"

#include "CQor3DAnimationObject.h"
#include "CQor3DAnimationObjectExt.h"
#include "CQor3DBarGraph.h"
#include "CQor3DConeObject.h"
#include "CQor3DConnection.h"
#include "CQor3DCubeObject.h"
#include "CQor3DCylinderObject.h"
#include "CQor3DDepartmentObject.h"
#include "CQor3DFilledCylinderObject.h"
#include "CQor3DGauge.h"
#include "CQor3DGenericOutput.h"
#include "CQor3DLoadedObject.h"
#include "CQor3DObject.h"
#include "CQor3DOutputContainer.h"
#include "CQor3DPyramidObject.h"
#include "CQor3DRobot2Joint.h"
#include "CQor3DRobotObject.h"
#include "CQor3DSkewObject.h"
#include "CQor3DSkewObject2.h"
#include "CQor3DSkewVertexObject.h"
#include "CQor3DSkewVertexObjectExt.h"
#include "CQor3DSphereObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"

namespace {

// The code held at each position of the type-code table. Positions 9 to 15,
// 24 and 25 hold codes that differ from their positions; positions 11 to 14
// hold codes 12 to 15, which name no class.
typedef CQor3DTypeCode T;
// Has kTypePositionCount entries and is indexed by position only through TypeIdAt, which keeps
// every read inside it.
constexpr int kTypeIdTable[CScene::kTypePositionCount] = {T::kGroup,
                                                          T::kPyramid,
                                                          T::kSphere,
                                                          T::kCylinder,
                                                          T::kCube,
                                                          T::kConnection,
                                                          T::kRobot,
                                                          T::kSkew,
                                                          T::kSkew2,
                                                          T::kRobot2Joint,
                                                          T::kFilledCylinder,
                                                          12,
                                                          13,
                                                          14,
                                                          15,
                                                          T::kProportionalVertexSolid,
                                                          T::kVertexSolid,
                                                          T::kDepartment,
                                                          T::kNestedAnimation,
                                                          T::kNestedAnimationExt,
                                                          T::kBarGraph,
                                                          T::kGauge,
                                                          T::kGenericOutput,
                                                          T::kOutputContainer,
                                                          T::kCone,
                                                          T::kLoadedObject};

// The order in which the factory compares a requested code with the table.
constexpr int kFactoryOrder[] = {0,  1,  4,  2,  3,  5,  6,  7,  8,  9,  10,
                                 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};

// A maker takes no arguments and hands the caller a new object built with new.
typedef CQor3DObject* (*ObjectMaker)();

// Each instantiation is a plain function, so MakerAt can return one function pointer per class.
template <class T>
CQor3DObject* Make() {
  return new T();
}

// The class made for the code at each position; null where the class does not
// exist in this build or the code names none.
ObjectMaker MakerAt(int position) {
  // Any position without a case, and any out-of-range value, gives null.
  switch (position) {
    case CScene::kGroupPosition:
      return &Make<CQor3DObject>;
    case CScene::kPyramidPosition:
      return &Make<CQor3DPyramidObject>;
    case CScene::kSpherePosition:
      return &Make<CQor3DSphereObject>;
    case CScene::kCylinderPosition:
      return &Make<CQor3DCylinderObject>;
    case CScene::kCubePosition:
      return &Make<CQor3DCubeObject>;
    case CScene::kConnectionPosition:
      return &Make<CQor3DConnection>;
    case CScene::kRobotPosition:
      return &Make<CQor3DRobotObject>;
    case CScene::kRobot2JointPosition:
      return &Make<CQor3DRobot2Joint>;
    case CScene::kSkewPosition:
      return &Make<CQor3DSkewObject>;
    case CScene::kSkew2Position:
      return &Make<CQor3DSkewObject2>;
    case CScene::kFilledCylinderPosition:
      return &Make<CQor3DFilledCylinderObject>;
    case CScene::kSkewVertexPosition:
      return &Make<CQor3DSkewVertexObject>;
    case CScene::kSkewVertexExtPosition:
      return &Make<CQor3DSkewVertexObjectExt>;
    case CScene::kAnimationObjectPosition:
      return &Make<CQor3DAnimationObject>;
    case CScene::kAnimationObjectExtPosition:
      return &Make<CQor3DAnimationObjectExt>;
    case CScene::kDepartmentPosition:
      return &Make<CQor3DDepartmentObject>;
    case CScene::kBarGraphPosition:
      return &Make<CQor3DBarGraph>;
    case CScene::kGaugePosition:
      return &Make<CQor3DGauge>;
    case CScene::kGenericOutputPosition:
      return &Make<CQor3DGenericOutput>;
    case CScene::kOutputContainerPosition:
      return &Make<CQor3DOutputContainer>;
    case CScene::kConePosition:
      return &Make<CQor3DConeObject>;
    case CScene::kLoadedObjectPosition:
      return &Make<CQor3DLoadedObject>;
    default:
      return nullptr;
  }
}

}  // namespace

// Out-of-range positions give -1 instead of reading past the table. For example, both -1 and
// kTypePositionCount give -1.
int CSceneObjectFactory::TypeIdAt(int position) {
  if (position < 0 || position >= CScene::kTypePositionCount) return -1;
  return kTypeIdTable[position];
}

// typeIds must hold at least 26 entries, because kFactoryOrder reads up to index 25. If several
// positions hold the requested code, the first one in kFactoryOrder wins. Position 4 is compared
// before 2 and 3.
CQor3DObject* CSceneObjectFactory::Create(const int* typeIds, int typeCode) {
  // Positions 11 to 14 are never compared, so their codes never build an object here.
  for (int position : kFactoryOrder) {
    if (typeIds[position] != typeCode) continue;
    ObjectMaker make = MakerAt(position);
    // The first match ends the search. A matched position without a maker returns null without
    // trying the positions after it.
    return make ? make() : nullptr;
  }
  // No compared position holds the code, for example a code that is absent from typeIds.
  return nullptr;
}
