#pragma once

#include <memory>

#include "CQor3DGLCommand.h"
#include "CPtrArray.h"
#include "CTypedPtrArray.h"

typedef CTypedPtrArray<CPtrArray, CQor3DGLCommand*> CQor3DGLCommandArray;

// A list of recorded commands that owns them, held through shared pointers
// by the objects that draw the same recorded geometry: every instance of one
// imported model holds its template's list instead of a copy of its own, so
// that a further copy of a model of a million commands costs nothing of
// them. An object that is about to change its commands while another holds
// them too takes a copy first (copy on write), and the other keeps what it
// had.
class CQor3DRecordedCommands {
 public:
  CQor3DRecordedCommands() = default;
  // Deletes every command.
  ~CQor3DRecordedCommands();
  CQor3DRecordedCommands(const CQor3DRecordedCommands&) = delete;
  CQor3DRecordedCommands& operator=(const CQor3DRecordedCommands&) = delete;

  CQor3DGLCommandArray& Commands() { return m_commands; }
  const CQor3DGLCommandArray& Commands() const { return m_commands; }
  // A new list with a copy of every command, empty entries kept.
  std::shared_ptr<CQor3DRecordedCommands> Copy() const;

 private:
  CQor3DGLCommandArray m_commands;
};
