/*
 * Deletes each owned command when the list dies, and copies the list by building a new command
 * from each entry; null entries stay null.
 */
#include "CQor3DRecordedCommands.h"

CQor3DRecordedCommands::~CQor3DRecordedCommands() {
  for (CQor3DGLCommand* command : m_commands) delete command;
}

std::shared_ptr<CQor3DRecordedCommands> CQor3DRecordedCommands::Copy() const {
  auto copy = std::make_shared<CQor3DRecordedCommands>();
  CQor3DGLCommandArray& target = copy->m_commands;
  // Sizing the array first keeps every copy at its source index.
  target.SetSize(m_commands.GetSize());
  for (int i = 0; i < m_commands.GetSize(); ++i) {
    const CQor3DGLCommand* command = m_commands[i];
    target[i] = command ? new CQor3DGLCommand(*command) : nullptr;
  }
  return copy;
}
