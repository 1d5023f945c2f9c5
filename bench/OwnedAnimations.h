#pragma once
// The animations a benchmark reads a document into belong to it: deleted
// with this once each round is done.

#include "CQor3DAnimation.h"
#include "CQor3DObject.h"

inline void DeleteAnimations(CQor3DAnimationArray& animations) {
  for (int i = 0; i < animations.GetSize(); ++i) delete animations[i];
  animations.RemoveAll();
}
