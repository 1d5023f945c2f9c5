/*
 * Fills and reads the target's two maps keyed by command id; a lookup that finds no entry returns
 * false, so the caller can go on to another target.
 */
#include "CCommandTarget.h"

void CCommandTarget::AddCommandRange(int first, int last, const std::function<void(int)>& handler) {
  // Each id gets its own closure holding the shared handler and that id. A range with first
  // greater than last adds nothing, and an id already present is replaced.
  for (int id = first; id <= last; ++id) m_commands[id] = [handler, id] { handler(id); };
}

void CCommandTarget::AddUpdateRange(int first, int last, const UpdateHandler& handler) {
  for (int id = first; id <= last; ++id) m_updates[id] = handler;
}

bool CCommandTarget::OnCmdMsg(int id) {
  auto it = m_commands.find(id);
  if (it == m_commands.end()) return false;
  // A copy: the handler may replace the target's handlers while it runs.
  const Handler handler = it->second;
  handler();
  return true;
}

bool CCommandTarget::OnUpdateCmdUI(CCmdUI& ui) {
  auto it = m_updates.find(ui.GetID());
  if (it == m_updates.end()) return false;
  const UpdateHandler handler = it->second;
  handler(ui);
  return true;
}
