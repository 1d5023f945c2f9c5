#pragma once

class CQor3DObject;

// Tells, before a selection pass draws an object's picking box, whether the
// box can reach the picking region at all. Made from the projection and
// modelview matrices current when the objects are about to be drawn (the
// projection already narrowed to the region). It only ever skips boxes that
// lie wholly outside the region, with a margin far beyond rounding, so the
// pass records exactly the hits it would record drawing every box.
class CPickRegionCuller {
 public:
  // Reads the current matrices; outside selection mode it skips nothing.
  CPickRegionCuller();
  // From given column-major matrices (projection times modelview is what
  // counts); inSelectMode false skips nothing.
  CPickRegionCuller(const double projection[16], const double modelview[16], bool inSelectMode);

  // False only when the object's picking box, as the base DrawForPicking
  // draws it, lies wholly outside the region; selected objects (drawn with
  // their handles) and every type that picks by more than that box are
  // always drawn.
  bool MayHit(CQor3DObject& object) const;
  // The sphere test alone, in the modelview's space.
  bool SphereMayHit(const double centre[3], double radius) const;

 private:
  void Combine(const double projection[16], const double modelview[16]);

  bool m_active = false;
  // The region's six planes in the modelview's space (inside: plane . (x,y,z,1) >= 0).
  double m_planes[6][4] = {};
  double m_planeScale[6] = {};  // length of each plane's normal
};
