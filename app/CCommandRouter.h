#pragma once
// Routes a command id to the first target that handles it, in the order the
// targets were given: the active view, the document, the frame, the
// application. The update of one command asks the same targets in the same
// order; a command without any handler is shown disabled, one with a handler
// but no update handler enabled.

#include <vector>

#include "CCmdUI.h"
#include "CCommandTarget.h"

class CCommandRouter {
 public:
  // The targets in routing order; null entries are skipped.
  void SetTargets(std::vector<CCommandTarget*> targets) { m_targets = std::move(targets); }
  const std::vector<CCommandTarget*>& GetTargets() const { return m_targets; }

  // True when a target ran the command.
  bool Route(int id);
  // Fills ui from the first target with an update handler for its id.
  void Update(CCmdUI& ui);

 private:
  std::vector<CCommandTarget*> m_targets;
};
