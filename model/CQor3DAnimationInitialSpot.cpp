/*
 * Keeps one object's starting state in an animation (object and replacement pointers, position,
 * rotation, size, a 4x4 matrix, visibility, placeholder flag, nested animation name and time,
 * anchor face) and reads and writes it as an archive record. Spots come from a shared record pool
 * through the class's own new and delete, and Create either hands off to the scene's factory or
 * builds and resets a spot here. CopyFrom and TakePlacementOf fill a spot from another spot or
 * from a live object. Save and Load must be given the same version and object list, so that the
 * written index maps back to the same object.
 */
#include "CQor3DAnimationInitialSpot.h"

#include <algorithm>

#include "CArchive.h"
#include "CQor3DAnimation.h"
#include "CQor3DObject.h"
#include "CQor3DObjectHost.h"
#include "CQor3DObjectList.h"

namespace {
// Identity matrix that Reset copies into a spot.
const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Never destroyed: a spot may be deleted by another static's destructor at
// exit.
CQor3DRecordPool& Pool() {
  // Created on first use, so a spot allocated during static initialisation still finds its pool.
  static CQor3DRecordPool* pool = new CQor3DRecordPool(sizeof(CQor3DAnimationInitialSpot), 8);
  return *pool;
}
}  // namespace

void* CQor3DAnimationInitialSpot::operator new(std::size_t size) { return Pool().AllocateSized(size); }

void CQor3DAnimationInitialSpot::operator delete(void* spot, std::size_t size) noexcept {
  Pool().FreeSized(spot, size);
}

const CQor3DRecordPool& CQor3DAnimationInitialSpot::GetPool() { return Pool(); }

// With no scene, the spot is reset right after construction. Reset leaves m_hasMatrix at the
// constructor's true.
CQor3DAnimationInitialSpot* CQor3DAnimationInitialSpot::Create(CQor3DObjectHost* scene) {
  if (scene) return scene->CreateInitialSpot();
  CQor3DAnimationInitialSpot* spot = new CQor3DAnimationInitialSpot();
  spot->Reset();
  return spot;
}

void CQor3DAnimationInitialSpot::SetObjectScene(CQor3DObjectHost* scene) {
  if (m_object && scene) m_object->SetScene(scene);
}

void CQor3DAnimationInitialSpot::CopyFrom(const CQor3DAnimationInitialSpot& source) {
  // Without this guard, m_object would be cleared before the source's object is read.
  if (&source == this) return;
  // The copy is a plain object of its own; like every object a spot names, it
  // belongs to whoever built the animation, not to the spot.
  m_object = nullptr;
  if (source.m_object) {
    // The previous m_object is dropped here, not deleted.
    m_object = new CQor3DObject();
    m_object->CopyFrom(source.m_object);
  }
  m_replacement = source.m_replacement;
  m_x = source.m_x;
  m_y = source.m_y;
  m_z = source.m_z;
  m_rotX = source.m_rotX;
  m_rotY = source.m_rotY;
  m_rotZ = source.m_rotZ;
  std::copy(source.m_matrix, source.m_matrix + 16, m_matrix);
  m_sizeX = source.m_sizeX;
  m_sizeY = source.m_sizeY;
  m_sizeZ = source.m_sizeZ;
  m_visible = source.m_visible;
  m_isPlaceholder = source.m_isPlaceholder;
  m_nestedAnimationName = source.m_nestedAnimationName;
  m_nestedAnimationTime = source.m_nestedAnimationTime;
  // Runs after m_isPlaceholder has been copied, so the new object is marked from the copied flag.
  if (m_object) m_object->SetNestedInAnimation(m_isPlaceholder);
}

void CQor3DAnimationInitialSpot::TakePlacementOf(CQor3DObject* object) {
  m_x = object->GetPositionX();
  m_y = object->GetPositionY();
  m_z = object->GetPositionZ();
  m_rotX = object->GetRotationX();
  m_rotY = object->GetRotationY();
  m_rotZ = object->GetRotationZ();
  m_sizeX = object->GetSizeX();
  m_sizeY = object->GetSizeY();
  m_sizeZ = object->GetSizeZ();
  const double* matrix = object->GetMatrix();
  std::copy(matrix, matrix + 16, m_matrix);
}

void CQor3DAnimationInitialSpot::SetNestedAnimation(const CString& name, double time) {
  m_nestedAnimationName = name;
  m_nestedAnimationTime = time;
}

void CQor3DAnimationInitialSpot::GetNestedAnimation(CString& name, double& time) const {
  name = m_nestedAnimationName;
  time = m_nestedAnimationTime;
}

void CQor3DAnimationInitialSpot::Reset() {
  m_replacement = nullptr;
  m_object = nullptr;
  m_x = m_y = m_z = 0.0;
  m_rotX = m_rotY = m_rotZ = 0.0;
  std::copy(kIdentity, kIdentity + 16, m_matrix);
  m_sizeX = m_sizeY = m_sizeZ = 0.0;
  m_visible = true;
  m_isPlaceholder = false;
  m_nestedAnimationName.Empty();
  m_nestedAnimationTime = 0.0;
  m_anchorFace = kNoFace;
}

void CQor3DAnimationInitialSpot::Save(int version, CArchive& ar, CQor3DAnimation* animation,
                                      const CQor3DObjectList& objects) {
  // Records below version 5 carry no spot data, and Load reads nothing for them either.
  if (version < 5) return;
  // With an animation, the index comes from the animation's mapping of written objects. Without
  // one, it is the object's place in the list. Load reads the fields in exactly this order.
  ar << (animation ? animation->IndexOfWrittenObject(m_object, objects)
                   : CQor3DAnimation::IndexOfObject(m_object, objects));
  ar << m_visible;
  for (double value : {m_x, m_y, m_z, m_rotX, m_rotY, m_rotZ, m_sizeX, m_sizeY, m_sizeZ}) ar << value;
  ar << m_isPlaceholder;
  if (version >= 6) ar << m_nestedAnimationName << m_nestedAnimationTime;
  if (version >= 9) {
    ar << m_hasMatrix;
    if (m_hasMatrix)
      for (double value : m_matrix) ar << value;
  }
  // From version 12 the anchor face is written only for placeholders. Load tests the same flag,
  // which it has already read by then.
  if (version >= 12 && m_isPlaceholder) ar << m_anchorFace;
}

bool CQor3DAnimationInitialSpot::Load(int version, CArchive& ar, CQor3DAnimation*,
                                      const CQor3DObjectList& objects) {
  // Old records keep their spot, even though no object is set.
  if (version < 5) return true;
  int index = -1;
  ar >> index;
  // -1 is an object that was not written with the document; every other
  // index must be one of the objects read.
  m_object = index == -1 ? nullptr : objects.GetAt(index);
  ar >> m_visible;
  for (double* value : {&m_x, &m_y, &m_z, &m_rotX, &m_rotY, &m_rotZ, &m_sizeX, &m_sizeY, &m_sizeZ})
    ar >> *value;
  ar >> m_isPlaceholder;
  // The object's nested mark follows the placeholder flag just read.
  if (m_object) m_object->SetNestedInAnimation(m_isPlaceholder);
  if (version >= 6) ar >> m_nestedAnimationName >> m_nestedAnimationTime;
  if (version >= 9) {
    ar >> m_hasMatrix;
    if (m_hasMatrix) ar.ReadDoubles(m_matrix, 16);
  } else {
    // Records before version 9 hold no matrix. The flag is cleared, and m_matrix keeps whatever it
    // held.
    m_hasMatrix = false;
  }
  if (version >= 12 && m_isPlaceholder) ar >> m_anchorFace;
  // Only index -1 leaves m_object null, so false marks a spot that names no object.
  return m_object != nullptr;
}
