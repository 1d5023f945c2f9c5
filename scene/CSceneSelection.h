#pragma once

#include "CTypedPtrArray.h"
#include "WinTypes.h"

class CQor3DObject;

// The selection of a scene as its parts see it: the picker, the mouse
// editor, the renderer, the OBJ export and the object text file writer read
// and change the selection through this and need nothing else of the scene.
// The scene implements it. The selected id names the object the edits go
// to; the objects' own selected flags say which objects are selected.
class CSceneSelection {
 public:
  virtual ~CSceneSelection() = default;

  virtual BOOL HasSelection() const = 0;
  virtual void SetHasSelection(BOOL on) = 0;
  virtual double GetSelectedId() const = 0;
  virtual void SetSelectedId(double id) = 0;
  // The object carrying the selected id while there is a selection; null
  // otherwise.
  virtual CQor3DObject* GetSelectedObject() = 0;
  // Appends, in list order, every object whose selected flag is on.
  virtual void GetSelectedObjects(CTypedPtrArray<CPtrArray, CQor3DObject*>& selected) = 0;
  // Clears every selected flag, the selected object's handle highlights and
  // the scene's handle flags; nothing is selected afterwards.
  virtual void DeselectAll() = 0;
  // Ctrl held: selecting adds to the selection.
  virtual BOOL IsMultiSelect() const = 0;
  // Shift held.
  virtual BOOL IsShiftDown() const = 0;
};
