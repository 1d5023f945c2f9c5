#pragma once

#include <vector>

#include "CQor3DSkewObject.h"
#include "CString.h"
#include "CStringArray.h"

class CQor3DAnimationInitialSpot;

// A whole animation document shown as one object of a scene (type code 18).
// Its children are the nested document's objects and it owns the nested
// document's animations; it plays one of them, chosen by name, on a time of
// its own, and fits the nested content into its own box: the content is
// scaled by 1 / extent of the nested animation's box (the normalisation) and
// then by the object's size.
//
// A spot of the nested content may be a placeholder for an outside object: a
// scene object put in its place (ReplaceNestedObject) is drawn aligned to
// the placeholder's box by the spot's anchor face. The replacement then
// belongs to this object: it leaves the scene's list and is deleted with this
// object, or when it is displaced and nothing shows it any more.
//
// Owns its children, its animations and its replacements and deletes them
// with itself.
class CQor3DAnimationObject : public CQor3DSkewObject {
 public:
  CQor3DAnimationObject();
  ~CQor3DAnimationObject() override;

  // The object's own geometry, then the current animation's spot objects in
  // the object's frame: placeholders' replacements aligned by their anchor
  // face, nested animation objects driven on their own time.
  void Draw() override;
  // Set the coordinate without bounds and without moving the children.
  void SetPositionX(double x) override;
  void SetPositionY(double y) override;
  void SetPositionZ(double z) override;
  // Inside a parent nested object: the position relative to the parent's
  // content centre (scaled to the parent's box when marked nested), then
  // size x normalisation, then the orientation.
  void ApplyParentRelativeTransform() override;
  // The base transform with size x normalisation as its final scale.
  void ApplyTransform() override;
  // Only a translation by that child's offset from this object.
  void ApplyTransformToChild(int index) override;
  // Clears the playing state and the normalisation, deletes the children and
  // the animations, then the skewed box's reset.
  void ResetToDefaults() override;

  // Chooses the animation by name: the first of that name, else the first
  // named "Default", else the first one. The choice is kept while the name
  // stays the same. Then remembers the time as the previous one, takes the
  // new time and evaluates the chosen animation at it.
  void SetAnimationState(const CString& name, double time) override;
  // Appends (owned) and makes it the current animation; null is ignored.
  void AddAnimation(CQor3DAnimation* animation) override;
  // Takes the object as a member of the holder, as a read document's members
  // are taken: the holder is its parent, it draws its own geometry, placed
  // anew every frame and turned by its matrix.
  static void AdoptMember(CQor3DObject& holder, CQor3DObject* member);
  // Takes a new animation with its spots' objects as members, shown at the
  // animation's start: as the document reader leaves a nested animation.
  void AdoptAnimation(CQor3DAnimation* animation);
  CQor3DAnimationArray* GetAnimations() override;
  // Empties the list without deleting the animations; no current animation.
  void RemoveAllAnimations() override;
  // Puts the scene object in place of the nested objects of that name in
  // every animation, makes this object its parent and its owner. False,
  // changing nothing, when no spot object bears the name, or the object is
  // null, this object, itself a nested animation object, or has a parent of
  // its own (a child, or another nested object's replacement). Every
  // replacement it displaces is deleted, unless another spot, step or nested
  // object of the scene still shows it or the scene's "Object List" holds it.
  bool ReplaceNestedObject(CQor3DObject* object, const CString& name) override;
  // Takes the object away as a replacement; when any spot had it, it goes
  // back into the scene at the origin with its size before the replacement,
  // and the scene owns it again.
  bool RemoveReplacementObject(CQor3DObject* object) override;
  // The animations' names, in list order.
  CStringArray* GetAnimationNames() override;
  // Extent and centre of the last animation named "Initialize", else of the
  // first animation; untouched without animations.
  void GetAnimationBounds(double& extentX, double& extentY, double& extentZ, double& centreX, double& centreY,
                          double& centreZ) override;
  // Takes the range, speed and playing state; restart sets the previous
  // time to 0. Every child follows with the same speed and state.
  void SetPlayback(double speed, bool playing, bool restart, double start, double end) override;
  // One step of the own time: previous time + speed, kept within the range
  // (wrapping to its start when asked, else held at its end). Nothing
  // without a current animation or speed. 1 when it stepped, else 0.
  int Advance(bool wrap) override;
  void SetNormalization(double scaleX, double scaleY, double scaleZ, double centreX, double centreY,
                        double centreZ) override;
  double GetNormalizeScaleX() override;
  double GetNormalizeScaleY() override;
  double GetNormalizeScaleZ() override;
  double GetAnimationCenterX() override;
  double GetAnimationCenterY() override;
  double GetAnimationCenterZ() override;
  void SetPlaying(bool playing) override;
  bool IsPlaying() override;

  // Appended behind the base interface.
  virtual CQor3DAnimationArray* GetAnimationArray();
  virtual void SetCurrentTime(double time);
  virtual double GetCurrentTime();

  void SetSequenceFraction(double fraction) { m_sequenceFraction = fraction; }
  double GetSequenceFraction() const { return m_sequenceFraction; }
  double GetSpeed() const { return m_speed; }
  double GetPreviousTime() const { return m_previousTime; }
  CString GetStateName() const { return m_stateName; }
  // The animation shown, null for none.
  CQor3DAnimation* GetCurrentAnimation() const { return m_currentAnimation; }
  // Stores the frame rate and hands it to every nested animation child.
  void SetFramesPerSecond(int fps);
  int GetFramesPerSecond() const { return m_framesPerSecond; }
  // Every nested object, this one first, shows its chosen animation at time
  // 0: the state name is emptied, so the choice falls to "Default" or the
  // first animation.
  void ResetAnimationStates();

 private:
  // The transform of this object as its frame for the spot objects: its own
  // when it has no parent or a parent that is not a nested object.
  void ApplyFrame();
  // Scale by size x normalisation.
  void ApplyNormalizedScale();
  // Draws one spot's effective object.
  void DrawSpotObject(CQor3DAnimationInitialSpot& spot);
  // Moves a placeholder's replacement so that its box meets the
  // placeholder's box at the spot's anchor face.
  void AlignToAnchorFace(CQor3DAnimationInitialSpot& spot, CQor3DObject& shown);
  // Gives a nested animation object inside this one its time for this draw.
  void DriveNestedTime(CQor3DAnimationInitialSpot& spot, CQor3DAnimationObject& nested);
  // Deletes the children, theirs first, and empties the child list.
  void DeleteChildren();
  // Deletes the replacements this object owns.
  void DeleteReplacements();
  bool OwnsReplacement(const CQor3DObject* object) const;
  void Disown(const CQor3DObject* object);
  void DeleteAnimations();
  void ClearState();
  // True when anything but a spot or step named name of this object's
  // animations still shows the object, or the scene's list holds it.
  bool IsReplacementInUse(CQor3DObject* replacement);

  CString m_stateName;
  double m_end = 1.0;
  double m_start = 0.0;
  bool m_continuous = false;
  bool m_playing = false;
  CQor3DAnimationArray m_animations;  // owned
  int m_framesPerSecond = 500;
  double m_speed = 0.0;
  double m_currentTime = 0.0;
  double m_previousTime = 0.0;
  double m_sequenceFraction = 0.0;
  CStringArray m_animationNames;
  bool m_stateInitialised = false;
  int m_currentIndex = -1;
  double m_normalizeScale[3] = {1.0, 1.0, 1.0};
  double m_animationCenter[3] = {0.0, 0.0, 0.0};
  CQor3DAnimation* m_currentAnimation = nullptr;
  // The scene objects put in place of nested objects; owned, each once.
  std::vector<CQor3DObject*> m_replacements;
};
