#pragma once

class CSceneCamera;
class CScenePicker;
class CSceneRenderer;
class CSceneSelection;

// Mouse editing in the scene: the buttons and the cursor the view reports,
// the mouse mode, and what a mouse move does with them. Drags move, resize
// and turn the selection along the active handle, or move and turn the camera
// when nothing is selected. Cursor positions are window pixels, y from the
// top.
class CSceneMouseEditor {
 public:
  // Edits the selection, or moves the camera when nothing is selected,
  // picking through the picker and redrawing through the renderer. All are
  // the scene's.
  CSceneMouseEditor(CSceneSelection& selection, CSceneCamera& camera, CSceneRenderer& renderer,
                    CScenePicker& picker)
      : m_selection(selection), m_camera(camera), m_renderer(renderer), m_picker(picker) {}
  CSceneMouseEditor(const CSceneMouseEditor&) = delete;
  CSceneMouseEditor& operator=(const CSceneMouseEditor&) = delete;

  // A button press or release: stores the buttons and the cursor and picks
  // while a button is down (the depth pick first, when it is on), the draw
  // argument handed to the picker. a to d are not used.
  void OnClick(double x, double y, int a, float b, float c, float d, bool left, int drawArgument, bool right);
  // One mouse move: drags, resizes or turns the selection by the buttons held,
  // or moves and turns the camera without a selection. A non-zero clear drops
  // the selection flag first.
  void OnMouseMove(double scale, float x, float y, int clear);
  // Moves the selection by the step u along the active handle's axis, or over
  // the floor plane under the cursor when no handle is active.
  void DragSelection(float u);
  // Turns every selected object by degrees about the active axis handle.
  void RotateSelection(float angle);
  // Changes the size of every selected object along the active handle's axis.
  void ResizeSelection(float delta);
  // The point where the ray under the window point meets the floor plane
  // y = 0 in front of the camera; (0, 0, 0) when it does not.
  void FloorPointUnderCursor(double x, double y, double* outX, double* outY, double* outZ);
  // Redraws the depth of the frame and unprojects the window point with the
  // depth under it; false, leaving the outputs alone, when the point lies
  // outside the viewport. depth is 1 over the background.
  bool ReadWorldPointUnderCursor(int x, int y, double* world, float* depth);

  bool IsLeftButtonDown() const { return m_leftDown; }
  bool IsRightButtonDown() const { return m_rightDown; }
  void SetRightButtonDown(bool down) { m_rightDown = down; }
  int GetCursorX() const { return m_cursorX; }
  int GetCursorY() const { return m_cursorY; }
  int GetMouseMode() const { return m_mouseMode; }
  void SetMouseMode(int mode) { m_mouseMode = mode; }
  // Whether a left drag moves the whole selection; the pick decides.
  bool IsDragEnabled() const { return m_dragEnabled; }
  void SetDragEnabled(bool on) { m_dragEnabled = on; }

 private:
  // The drag step of one move from the cursor's travel.
  float DragStep(float x, float y, double moveX, double moveY) const;

  CSceneSelection& m_selection;
  CSceneCamera& m_camera;
  CSceneRenderer& m_renderer;
  CScenePicker& m_picker;
  bool m_leftDown = false;
  bool m_rightDown = false;
  int m_cursorX = 0;
  int m_cursorY = 0;
  int m_mouseMode = 10;
  bool m_dragEnabled = false;
};
