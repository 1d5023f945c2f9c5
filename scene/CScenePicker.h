#pragma once

#include <GL/gl.h>

#include <vector>

class CQor3DObject;
class CQor3DObjectList;
class CSceneMouseEditor;
class CSceneRenderer;
class CSceneSelection;

// Picking with OpenGL selection mode, and the manipulator handles: which
// handle is active on the scene and on the selected objects, the pick at the
// cursor that selects an object or activates a handle, and the depth pick
// that reads the world point under the cursor. Handle numbers are the
// CScene::Handle values, the selection names the handles are drawn under.
class CScenePicker {
 public:
  // Picks among the objects of the list in the renderer's name pass, at the
  // mouse editor's cursor, and changes the selection. All are the scene's.
  CScenePicker(CSceneSelection& selection, CQor3DObjectList& objects, CSceneRenderer& renderer,
               CSceneMouseEditor& mouseEditor)
      : m_selection(selection), m_objects(objects), m_renderer(renderer), m_mouseEditor(mouseEditor) {}
  CScenePicker(const CScenePicker&) = delete;
  CScenePicker& operator=(const CScenePicker&) = delete;

  // Selection-mode pick at the scene's cursor: selects the object under it,
  // activates the handle under it, or clears the selection on a miss. The
  // draw argument goes to the name pass.
  void Pick(int drawArgument);
  // Picks at (x, y) among every object, selected or not: activates handles 1
  // to 8, or returns the nearest object that is not the selected one, without
  // selecting it (and clears the selection, unless multi-select is on).
  CQor3DObject* PickObject(int x, int y);

  // With at least one object selected, the handle becomes the one active
  // handle of the scene and of every selected object.
  void ActivateHandle(int handle);
  // Every handle off, on the scene and on every selected object.
  void ClearHandleFlags();
  // Every handle of the scene off; the objects keep theirs.
  void ClearSceneHandles();
  // The active handle (the first in drag order), kNoHandle when none is.
  int GetActiveHandle() const;
  // Whether the scene's flag of that handle is on.
  bool IsHandleOn(int handle) const;

  // Reads the world point under the cursor; runs from a click only while
  // depth picking is switched on.
  void PickDepth(double x, double y);
  void SetDepthPick(bool on) { m_depthPick = on; }
  bool IsDepthPick() const { return m_depthPick; }
  double GetDepthPickX() const { return m_depthPickX; }
  double GetDepthPickZ() const { return m_depthPickZ; }

 private:
  struct PickHit {
    GLuint name;
    GLuint minDepth;
    CQor3DObject* object;  // carrying the name above the reserved ones; else null
  };
  // Runs the name pass in selection mode on a small region around the window
  // point (y from the top) and returns its hit records in buffer order, each
  // with the object that carries its name. The buffer grows until every
  // record fits; false only when even the largest buffer overflows.
  bool RunPickPass(int x, int y, int drawArgument, std::vector<PickHit>* hits);
  // Gives each hit whose name is above the reserved ones the first object of
  // the scene that carries it; null when none does.
  void FindHitObjects(std::vector<PickHit>* hits);
  // Sets the scene's handle flags so that only the given one is on.
  void SetSceneHandle(int handle);
  // Sets the nine handle highlights of an object so that only the given one
  // is on.
  static void SetObjectHandles(CQor3DObject* object, int handle);
  // Deselects unless Ctrl is held: what a miss does.
  void ClearSelectionUnlessMultiSelect();

  CSceneSelection& m_selection;
  CQor3DObjectList& m_objects;
  CSceneRenderer& m_renderer;
  CSceneMouseEditor& m_mouseEditor;
  // The scene's flag of each handle number; handles 1 to 8 and 10.
  bool m_handleOn[11] = {};
  std::vector<GLuint> m_selectBuffer;  // grows on overflow, kept for the next pick
  bool m_depthPick = false;
  double m_depthPickX = 0.0;  // world point PickDepth read
  double m_depthPickZ = 0.0;
};
