#pragma once
// Shows the busy cursor for as long as an instance lives, as a long
// operation of the scene (a model import) does. The scene knows no window
// system: the application installs a hook that shows and hides the cursor,
// and tests install one that counts. Without a hook nothing is shown.
//
// Instances nest: the hook hears "busy" when the first one is made and
// "idle" when the last one goes, also when the operation ends by an
// exception.
class CWaitCursor {
 public:
  typedef void (*Hook)(bool busy);

  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;

  // Installs the hook (null: none) and returns the one installed before.
  static Hook SetHook(Hook hook);
  // How many instances live now.
  static int GetDepth();
};
