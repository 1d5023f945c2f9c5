#pragma once

#include "CVector3D.h"

class CQor3DObject;
class CQor3DObjectList;

// The scene's camera: the eye, its pitch, yaw and roll in degrees, the zoom,
// the object it may view from, the preset views and the bounds they frame.
class CSceneCamera {
 public:
  // objects: the scene's "Object List", whose bounds the presets frame.
  explicit CSceneCamera(CQor3DObjectList& objects) : m_objects(objects) {}
  CSceneCamera(const CSceneCamera&) = delete;
  CSceneCamera& operator=(const CSceneCamera&) = delete;

  // Travel along the viewing direction on the horizontal plane; the height
  // stays.
  void MoveForward(double d);
  // Travel along the camera's right vector, height included.
  void MoveRight(double d);
  // Travel along one world axis.
  void MoveX(double d) { m_position.m_x += d; }
  void MoveY(double d) { m_position.m_y += d; }
  void MoveZ(double d) { m_position.m_z += d; }
  // Turns by the degrees given, added to the angle.
  void Pitch(float degrees) { m_pitch += degrees; }
  void Yaw(float degrees) { m_yaw += degrees; }
  void Roll(float degrees) { m_roll += degrees; }

  const CVector3D& GetPosition() const { return m_position; }
  void SetPositionX(double x) { m_position.m_x = x; }
  void SetPositionY(double y) { m_position.m_y = y; }
  void SetPositionZ(double z) { m_position.m_z = z; }
  float GetPitch() const { return m_pitch; }
  float GetYaw() const { return m_yaw; }
  float GetRoll() const { return m_roll; }
  void SetPitch(float degrees) { m_pitch = degrees; }
  void SetYaw(float degrees) { m_yaw = degrees; }
  void SetRoll(float degrees) { m_roll = degrees; }
  double GetZoom() const { return m_zoom; }
  void SetZoom(double zoom) { m_zoom = zoom; }

  // The camera's frame: forward (0, 0, -1) and up (0, 1, 0) turned by pitch,
  // then yaw, then roll.
  CVector3D GetForward() const;
  CVector3D GetUp() const;
  // The point one unit ahead of the eye.
  CVector3D GetTarget() const;
  // True when the point one unit ahead of the eye lies above y = 0.
  bool IsLookingUp() const;
  // gluLookAt from the eye towards target.
  void LookThrough(const CVector3D& target) const;

  // The object the camera views from; null for the free camera. Not owned.
  CQor3DObject* GetViewFromObject() const { return m_viewFromObject; }
  void SetViewFromObject(CQor3DObject* object) { m_viewFromObject = object; }
  // Back to the free camera when the view-from object is the object or one
  // of its descendants, which are about to be deleted with it.
  void ForgetViewFromWithin(CQor3DObject* object);
  // mode 1: the eye sits at the object's front; any other mode: the camera
  // follows behind it.
  void SetViewMode(int mode) { m_viewMode = mode; }
  // Places the eye and the angles from the view-from object, which must be
  // set; they stay when the object is let go.
  void PlaceFromViewObject();

  // Each preset frames the scene's bounding box and rewrites the eye and the
  // three angles.
  enum class Preset { kTop, kFront, kRight, kBack, kLeft, kFrontRight, kFrontLeft, kBackRight, kBackLeft };
  void ApplyPreset(Preset preset);
  // The axis-aligned box around the rotated size boxes of every object: all 0
  // for an empty scene.
  void GetBounds(double* maxX, double* minX, double* maxY, double* minY, double* maxZ, double* minZ) const;

 private:
  CQor3DObjectList& m_objects;
  CVector3D m_position{0.0, 0.0, 20.0};
  float m_pitch = 0.0f;  // degrees, about x
  float m_yaw = 0.0f;    // degrees, about y
  float m_roll = 0.0f;   // degrees, about z
  double m_zoom = 1.0;
  CQor3DObject* m_viewFromObject = nullptr;  // not owned
  int m_viewMode = 2;                        // 1: eye at the view-from object; else follow it
};
