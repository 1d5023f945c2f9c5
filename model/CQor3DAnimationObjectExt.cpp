/*
 * Gives the class its defaulted virtual destructor, defined here rather than in the header.
 */
#include "CQor3DAnimationObjectExt.h"

CQor3DAnimationObjectExt::~CQor3DAnimationObjectExt() = default;
