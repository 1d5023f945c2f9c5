#pragma once
// Something that answers commands by their numeric id: the view, the
// document, the frame and the application each are one. A class adds its
// handlers once (AddCommand, AddUpdate); the router asks the targets in turn.

#include <functional>
#include <map>

#include "CCmdUI.h"

class CCommandTarget {
 public:
  using Handler = std::function<void()>;
  using UpdateHandler = std::function<void(CCmdUI&)>;

  virtual ~CCommandTarget() = default;

  void AddCommand(int id, Handler handler) { m_commands[id] = std::move(handler); }
  void AddCommandRange(int first, int last, const std::function<void(int)>& handler);
  void AddUpdate(int id, UpdateHandler handler) { m_updates[id] = std::move(handler); }
  void AddUpdateRange(int first, int last, const UpdateHandler& handler);

  // Runs the command's handler; false when this target has none.
  bool OnCmdMsg(int id);
  // Runs the update handler; false when this target has none.
  bool OnUpdateCmdUI(CCmdUI& ui);
  bool HasCommand(int id) const { return m_commands.count(id) != 0; }

 private:
  std::map<int, Handler> m_commands;
  std::map<int, UpdateHandler> m_updates;
};
