#pragma once

#include "CQor3DObject.h"

// A model reader's recording of a model into an object: while it lives the
// object's recording members only record (no OpenGL call is made, and no
// display list is open), and Close turns what was recorded into the vertex
// runs the object draws (CQor3DObject::ShowRecordedCommands). What a model
// file holds never reaches the driver's list compiler. Closed exactly once;
// a reader that throws on the way leaves the object recording as usual
// again, its geometry not shown.
class CModelRecording {
 public:
  explicit CModelRecording(CQor3DObject* object) : m_object(object) { m_object->SetRecordingOnly(true); }
  ~CModelRecording() {
    if (m_open) m_object->SetRecordingOnly(false);
  }
  CModelRecording(const CModelRecording&) = delete;
  CModelRecording& operator=(const CModelRecording&) = delete;

  void Close() {
    if (!m_open) return;
    m_open = false;
    m_object->SetRecordingOnly(false);
    m_object->ShowRecordedCommands();
  }

 private:
  CQor3DObject* m_object;
  bool m_open = true;
};
