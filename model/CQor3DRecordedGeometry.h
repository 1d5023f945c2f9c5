#pragma once

#include <memory>

#include "CQor3DRecordedCommands.h"
#include "CQor3DSharedLists.h"

class CQor3DVertexRuns;

// The recorded geometry an object draws from vertex runs of the program's
// own, never from a display list: commands that may come from a document or
// a model are turned into runs (CQor3DVertexRunConverter) and drawn at draw
// time after the object's lists, which hold nothing of them. It keeps the
// runs drawn after the geometry list, those drawn after the alternate list
// (another object's geometry shown), and the shared recording whose runs
// the object draws while it holds it.
class CQor3DRecordedGeometry {
 public:
  // Runs made from commands; null when they draw nothing.
  static std::shared_ptr<const CQor3DVertexRuns> RunsOf(const CQor3DGLCommandArray& commands);

  // The runs drawn after the geometry list; null for none (runs without a
  // step are kept as none).
  const std::shared_ptr<const CQor3DVertexRuns>& GetRuns() const { return m_runs; }
  void SetRuns(std::shared_ptr<const CQor3DVertexRuns> runs);
  void DropRuns() { m_runs.reset(); }
  // The runs drawn after the alternate list; null for none.
  const std::shared_ptr<const CQor3DVertexRuns>& GetAlternateRuns() const { return m_alternateRuns; }
  void SetAlternateRuns(std::shared_ptr<const CQor3DVertexRuns> runs) { m_alternateRuns = std::move(runs); }
  // Holds a shared recording; its runs become the ones drawn after the
  // geometry list through SetRuns.
  void HoldRecording(std::shared_ptr<const CQor3DSharedLists::Recording> recording) {
    m_recording = std::move(recording);
  }
  // Lets go of the recording and the runs drawn after the geometry list.
  void Release() {
    m_recording.reset();
    m_runs.reset();
  }

  // Draws the runs after the geometry list, or after the alternate list.
  void DrawRuns() const;
  void DrawAlternateRuns() const;

 private:
  std::shared_ptr<const CQor3DSharedLists::Recording> m_recording;
  std::shared_ptr<const CQor3DVertexRuns> m_runs;
  std::shared_ptr<const CQor3DVertexRuns> m_alternateRuns;
};
