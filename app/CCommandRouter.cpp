#include "CCommandRouter.h"

bool CCommandRouter::Route(int id) {
  // A copy: a handler may change the targets (a new view, a closed frame).
  const std::vector<CCommandTarget*> targets = m_targets;
  for (CCommandTarget* target : targets)
    if (target && target->OnCmdMsg(id)) return true;
  return false;
}

void CCommandRouter::Update(CCmdUI& ui) {
  bool handled = false;
  for (CCommandTarget* target : m_targets)
    if (target && target->HasCommand(ui.GetID())) handled = true;
  ui.Enable(handled);
  for (CCommandTarget* target : m_targets)
    if (target && target->OnUpdateCmdUI(ui)) return;
}
