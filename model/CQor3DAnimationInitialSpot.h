#pragma once

#include <cstddef>

#include "CQor3DRecordPool.h"
#include "CString.h"

class CArchive;
class CQor3DAnimation;
class CQor3DObject;
class CQor3DObjectList;
class CQor3DObjectHost;

// One object's start state in one animation. The fields are public: the
// document's editing code and dialogs read and write them directly. A spot
// refers to its object but never owns it.
class CQor3DAnimationInitialSpot {
 public:
  // Anchor faces of a placeholder: how a replacement is aligned to it.
  enum AnchorFace { kNoFace = 0, kTop = 1, kBottom = 2, kFront = 3, kBack = 4, kLeft = 5, kRight = 6 };

  CQor3DAnimationInitialSpot() = default;
  CQor3DAnimationInitialSpot(const CQor3DAnimationInitialSpot&) = delete;
  CQor3DAnimationInitialSpot& operator=(const CQor3DAnimationInitialSpot&) = delete;

  // Spots come from one pool of blocks their size, as steps do: a large
  // document holds one per object per animation. new and delete work as
  // for any object.
  static void* operator new(std::size_t size);
  static void operator delete(void* spot, std::size_t size) noexcept;
  // The pool, for a check that every spot made has been deleted.
  static const CQor3DRecordPool& GetPool();

  // A new spot made by the scene's factory when there is a scene, else
  // constructed and reset here, as the factory would.
  static CQor3DAnimationInitialSpot* Create(CQor3DObjectHost* scene);

  CQor3DObject* GetObject() const { return m_object; }
  void SetObject(CQor3DObject* object) { m_object = object; }
  CQor3DObject* GetReplacement() const { return m_replacement; }
  void SetReplacement(CQor3DObject* replacement) { m_replacement = replacement; }
  // The object the spot places: the replacement when there is one.
  CQor3DObject* GetEffectiveObject() const { return m_replacement ? m_replacement : m_object; }

  // Hands the scene to the spot's object; nothing happens without an object
  // or without a scene.
  void SetObjectScene(CQor3DObjectHost* scene);

  // Makes this spot a copy of another, with a new plain object that copies
  // the source's object (none when the source has none). The has-matrix flag
  // and the anchor face keep their values.
  void CopyFrom(const CQor3DAnimationInitialSpot& source);

  // Takes the object's position, rotation, size and matrix as they are now;
  // the object, the has-matrix flag and the rest keep their values.
  void TakePlacementOf(CQor3DObject* object);

  void SetNestedAnimation(const CString& name, double time);
  void GetNestedAnimation(CString& name, double& time) const;

  // The constructor's values again, without objects; the has-matrix flag
  // keeps its value.
  void Reset();

  // Archive record (see CQor3DAnimation::Save). Load returns false when the
  // record names no object (index -1): the caller drops the spot.
  void Save(int version, CArchive& ar, CQor3DAnimation* animation, const CQor3DObjectList& objects);
  bool Load(int version, CArchive& ar, CQor3DAnimation* animation, const CQor3DObjectList& objects);

  CQor3DObject* m_replacement = nullptr;
  CQor3DObject* m_object = nullptr;
  double m_x = 0.0;
  double m_y = 0.0;
  double m_z = 0.0;
  double m_rotX = 0.0;
  double m_rotY = 0.0;
  double m_rotZ = 0.0;
  double m_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double m_sizeX = 0.0;
  double m_sizeY = 0.0;
  double m_sizeZ = 0.0;
  bool m_visible = true;
  bool m_isPlaceholder = false;
  bool m_hasMatrix = true;
  CString m_nestedAnimationName;
  double m_nestedAnimationTime = 0.0;
  int m_anchorFace = kNoFace;
};
