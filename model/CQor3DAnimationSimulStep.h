#pragma once

#include <cstddef>
#include <memory>

#include "CQor3DCompactMatrix.h"
#include "CQor3DCompactNesting.h"
#include "CQor3DRecordPool.h"
#include "CQor3DStepExtras.h"
#include "CString.h"

class CArchive;
class CQor3DAnimation;
class CQor3DObject;
class CQor3DObjectList;
class CQor3DObjectHost;

// What one object does during one sequence of an animation. The fields are
// public: the document's editing code and dialogs read and write the flags
// directly. A step refers to its object but never owns it.
class CQor3DAnimationSimulStep {
 public:
  enum Kind {
    kMove = 0,         // move to the point (x, y, z)
    kRotateAbout = 1,  // orbit the pivot (x, y, z) and turn with it
    kOrbit = 2,        // orbit the pivot, orientation unchanged
  };

  explicit CQor3DAnimationSimulStep(CQor3DObjectHost* owner);
  CQor3DAnimationSimulStep(const CQor3DAnimationSimulStep&) = delete;
  CQor3DAnimationSimulStep& operator=(const CQor3DAnimationSimulStep&) = delete;

  // Steps come from one pool of blocks their size: a large document holds
  // hundreds of thousands. new and delete work as for any object.
  static void* operator new(std::size_t size);
  static void operator delete(void* step, std::size_t size) noexcept;
  // The pool, for a check that every step made has been deleted.
  static const CQor3DRecordPool& GetPool();
  // While the result lives, room for about this many more steps, and for
  // the lists that hold them, is made ready beside the caller (see
  // CQor3DRecordPool::Preparation): for a reader that knows how many it is
  // about to read.
  static std::unique_ptr<CQor3DRecordPool::Preparation> PrepareRoom(std::size_t steps);

  // The fewest bytes a step's record takes in any version: its object's
  // index, kind, flag and six values.
  static constexpr unsigned kSmallestRecordBytes = 4 + 4 + 1 + 6 * 8;

  // A new step made by the scene's factory when there is a scene, else
  // constructed and reset here, as the factory would.
  static CQor3DAnimationSimulStep* Create(CQor3DObjectHost* scene);

  double GetX() const { return m_x; }
  double GetY() const { return m_y; }
  double GetZ() const { return m_z; }
  double GetRotationX() const { return m_rotX; }
  double GetRotationY() const { return m_rotY; }
  double GetRotationZ() const { return m_rotZ; }
  CQor3DAnimationSimulStep& SetX(double x);
  CQor3DAnimationSimulStep& SetY(double y);
  CQor3DAnimationSimulStep& SetZ(double z);
  CQor3DAnimationSimulStep& SetRotationX(double degrees);
  CQor3DAnimationSimulStep& SetRotationY(double degrees);
  CQor3DAnimationSimulStep& SetRotationZ(double degrees);

  int GetKind() const { return m_kind; }
  void SetKind(int kind) { m_kind = kind; }
  bool IsVisible() const { return m_visible; }
  void SetVisible(bool visible) { m_visible = visible; }
  bool HasMatrix() const { return m_hasMatrix; }

  // 16 doubles, column-major; valid until the matrix is set again.
  const double* GetMatrix() const { return m_extras.GetMatrix(); }
  // Copies 16 doubles and marks the matrix as the target.
  void SetMatrix(const double* matrix);
  // Copies 16 doubles; whether the matrix is the target stays as it was.
  void SetMatrixValues(const double* matrix) { m_extras.SetMatrix(matrix); }

  CQor3DObject* GetObject() const { return m_object; }
  void SetObject(CQor3DObject* object) { m_object = object; }
  CQor3DObject* GetReplacement() const { return m_extras.GetReplacement(); }
  void SetReplacement(CQor3DObject* replacement) { m_extras.SetReplacement(replacement); }
  // The object the step moves: the replacement when there is one.
  CQor3DObject* GetEffectiveObject() const {
    CQor3DObject* replacement = m_extras.GetReplacement();
    return replacement ? replacement : m_object;
  }
  // Whether the step names this object, as its own or as its replacement.
  bool RefersTo(const CQor3DObject* object) const { return m_object == object || GetReplacement() == object; }

  // Everything the source holds but its owner: the object, flag, kind, six
  // values, matrix with its flag and the nested animation's settings; any
  // replacement is dropped, as Set drops it.
  void CopyValuesFrom(const CQor3DAnimationSimulStep& source);
  // Sets the object, flag, kind and six values anew and drops any replacement.
  void Set(CQor3DObject* object, bool visible, int kind, double x, double y, double z, double rotX,
           double rotY, double rotZ);

  void SetNestedAnimation(const CString& name, double fromPercent, double toPercent);
  void GetNestedAnimation(CString& name, double& fromPercent, double& toPercent) const;
  bool IsRepeat() const { return m_repeat; }
  void SetOptionFlag(bool repeat) { m_repeat = repeat; }
  double GetSpeed() const { return m_extras.GetNesting().GetSpeed(); }
  void SetOptionValue(double speed);
  const CQor3DCompactNesting& GetNesting() const { return m_extras.GetNesting(); }

  CQor3DObjectHost* GetOwner() const { return m_owner; }

  // Back to a fresh step's values; the nested animation name, the matrix and
  // the repeat flag are kept.
  void Reset();
  // Reset, and also no owner and the nested animation played to 100 percent.
  void ResetDefaults();

  // Archive record (see CQor3DAnimation::Save). Load returns false when the
  // record names no object (index -1): the caller drops the step.
  void Save(int version, CArchive& ar, CQor3DAnimation* animation, const CQor3DObjectList& objects);
  bool Load(int version, CArchive& ar, CQor3DAnimation* animation, const CQor3DObjectList& objects);

  // The version from which a record holds every field a step has.
  static constexpr int kWholeRecordVersion = 11;

  // The small fields together, so that a step (kept by the million) takes no
  // padding between them.
  int m_kind = kMove;
  bool m_visible = true;
  bool m_hasMatrix = true;
  // A nested animation holds at its end unless told to wrap.
  bool m_repeat = false;
  double m_x = 0.0;
  double m_y = 0.0;
  double m_z = 0.0;
  double m_rotX = 0.0;
  double m_rotY = 0.0;
  double m_rotZ = 0.0;
  CQor3DObject* m_object = nullptr;

 private:
  // Load for a record of kWholeRecordVersion or later as nearly every step
  // is written (no nested animation's name), decoded where it lies in the
  // archive's buffer; false, with nothing read, for any other record.
  bool LoadPlainRecord(CArchive& ar, const CQor3DObjectList& objects);
  // Load for any other record, value by value.
  bool LoadValues(int version, CArchive& ar, const CQor3DObjectList& objects);

  // The matrix, the nested animation's settings and the replacement, nearly
  // always a fresh step's: one pointer for the three. Read and written
  // through the methods above.
  CQor3DStepExtras m_extras;
  // The scene whose factory made the step. Not always its object's: an
  // object outside any scene takes its step from the sequence's scene.
  CQor3DObjectHost* m_owner = nullptr;
};
