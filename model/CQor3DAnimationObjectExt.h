#pragma once

#include "CQor3DSkewObject2.h"

// The object the scene's factory makes for type code 19: a skewed box that
// can hold a nested document's objects as children. It has no animations of
// its own (the animation hooks are the base's and do nothing) and keeps the
// type code of its base, 8.
class CQor3DAnimationObjectExt : public CQor3DSkewObject2 {
 public:
  CQor3DAnimationObjectExt() = default;
  ~CQor3DAnimationObjectExt() override;
};
