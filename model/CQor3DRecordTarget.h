#pragma once
// The record an edit of an object writes in an animation: its initial spot
// when the initial positions are edited (a sequence index below 0), else its
// step in the sequence edited. The other part is null, and so is the one
// that does not exist.

class CQor3DAnimationInitialSpot;
class CQor3DAnimationSimulStep;

struct CQor3DRecordTarget {
  CQor3DAnimationInitialSpot* spot = nullptr;
  CQor3DAnimationSimulStep* step = nullptr;
};
