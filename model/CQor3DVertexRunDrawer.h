#pragma once

class CQor3DVertexRuns;

// Draws vertex runs in the current OpenGL context, at draw time and never
// into a display list: the state steps are performed as calls of the
// program's own, and each run is drawn with glDrawArrays from a buffer
// object that holds the arrays (made at the first draw; where OpenGL gives
// none, from the arrays in memory). A run whose vertices the arrays do not
// hold is not drawn. The client arrays and the buffer binding are left as
// they were found: off and none.
class CQor3DVertexRunDrawer {
 public:
  static void Draw(const CQor3DVertexRuns& runs);
  // Whether a display list is being compiled now: the runs are then not
  // drawn, since the list would take their vertices in.
  static bool IsCompilingList();
};
