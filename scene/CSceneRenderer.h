#pragma once

#include <GL/gl.h>

class CQor3DObjectList;
class CSceneCamera;
class CSceneLabelFont;
class CSceneSelection;
class CVector3D;

// The scene's two drawing passes and the OpenGL state they need: the render
// pass with its three lights, grid, labels and translucent floor, and the
// name pass that picking runs in selection mode. An object that throws while
// drawing is skipped for the pass, and the OpenGL state it left half done is
// put back.
class CSceneRenderer {
 public:
  // Selection names loaded before the grid and before the floor.
  static constexpr GLuint kGridName = 25;
  static constexpr GLuint kFloorName = 26;

  // Draws the objects of the list through the camera, labels them with the
  // font and, for picking, reads the selection. All are the scene's.
  CSceneRenderer(CSceneSelection& selection, CQor3DObjectList& objects, CSceneCamera& camera,
                 CSceneLabelFont& labelFont)
      : m_selection(selection), m_objects(objects), m_camera(camera), m_labelFont(labelFont) {}
  // Deletes the grid's display list: the scene's context must be current.
  ~CSceneRenderer();
  CSceneRenderer(const CSceneRenderer&) = delete;
  CSceneRenderer& operator=(const CSceneRenderer&) = delete;

  // The OpenGL state both passes rely on: smooth shading, a white clear
  // colour, depth test with GL_LEQUAL, nicest perspective. Returns 1.
  int InitGL();
  // Viewport and a 45-degree perspective (near 1, far 5000) for the window
  // size; a height of 0 or less counts as 1. Leaves the identity modelview
  // matrix current.
  void Resize(int width, int height);
  // The frame: the name pass while picking or when filter is not -1, else the
  // render pass. filter is the mask objects are tested with. Returns 1.
  int Draw(int filter);
  // Clear, camera (placed from the view-from object if there is one), the
  // three lights, grid, every visible object, name labels and the translucent
  // floor.
  void DrawRenderPass(int filter);
  // Selection names only: every object's picking shape, then either every
  // drawable object again or, while there is a selection (and not every
  // object is asked for), the selected ones with their handles. No grid,
  // labels or floor. The caller sets up selection mode and the projection.
  void DrawNamePass(int filter);

  // While picking, Draw runs the name pass.
  bool IsPicking() const { return m_picking; }
  void SetPicking(bool on) { m_picking = on; }
  // The name pass draws every object, selected or not.
  void SetPickAllObjects(bool on) { m_pickAllObjects = on; }
  // In selection mode the name pass leaves out the objects whose picking box
  // lies wholly outside the picking region; the hits are the same either way.
  // Off only to compare with the pass that draws every box.
  void SetPickCulling(bool on) { m_pickCulling = on; }
  void SetShowLabels(bool show) { m_showLabels = show; }
  bool GetShowLabels() const { return m_showLabels; }
  void SetLighting(int on) { m_lighting = on; }
  void SetColorMaterial(int on) { m_colorMaterial = on; }
  void SetGrid(double spacingX, double spacingZ, double size);
  void SetGridColor(double r, double g, double b);

 private:
  void SetUpLights(const CVector3D& target);
  void DrawGrid();
  void EmitGridLines() const;
  void DrawLabels();
  void DrawFloor();

  CSceneSelection& m_selection;
  CQor3DObjectList& m_objects;
  CSceneCamera& m_camera;
  CSceneLabelFont& m_labelFont;
  bool m_picking = false;
  bool m_pickAllObjects = false;
  bool m_pickCulling = true;
  bool m_showLabels = false;
  int m_lighting = 1;
  int m_colorMaterial = 1;
  float m_lightAnchor[3] = {0.0f, 0.0f, 15.0f};
  float m_lightPosition[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float m_lightSpecular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  double m_gridSpacingX = 1.0;
  double m_gridSpacingZ = 1.0;
  double m_gridSize = 100.0;
  double m_gridColor[3] = {0.1, 0.1, 0.1};
  unsigned int m_gridList = 0;  // owned display list, 0 until the first grid
  bool m_gridListDirty = true;
};
