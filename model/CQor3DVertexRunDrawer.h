#pragma once

class CQor3DVertexRuns;

// Draws vertex runs in the current OpenGL context, at draw time and never
// into a display list: the state steps are performed as calls of the
// program's own, and each run is drawn with glDrawRangeElements from buffer
// objects that hold the arrays. At the first draw the runs are checked
// against the arrays once (a run whose vertices the arrays do not hold is
// never drawn) and the arrays are copied into the buffers and let go of;
// where OpenGL gives no buffers they are drawn from memory. The client
// arrays and the buffer bindings are left as they were found: off and none.
class CQor3DVertexRunDrawer {
 public:
  static void Draw(const CQor3DVertexRuns& runs);
  // Whether a display list is being compiled now: the runs are then not
  // drawn, since the list would take their vertices in.
  static bool IsCompilingList();

 private:
  // The check and the buffers of the first draw.
  static void Prepare(const CQor3DVertexRuns& runs);
};
