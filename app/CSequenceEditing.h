#pragma once
// What the sequence edits of the document keep from one command to the
// next: the copy buffer with the cells of the last copy, and room for the
// steps of one more sequence, made ready while the program is idle after an
// insert, so that the next insert finds it ready instead of waiting for the
// system to clear fresh memory. The document owns it; only the sequence
// edits include it.

#include <cstddef>
#include <memory>

#include "CQor3DRecordPool.h"
#include "CQor3DSequenceClipboard.h"
#include "CSequenceColumns.h"

class CSequenceEditing {
 public:
  CQor3DSequenceClipboard& Clipboard() { return m_clipboard; }
  const CQor3DSequenceClipboard& Clipboard() const { return m_clipboard; }
  // The cells of the last copy.
  const CSequenceColumns::Cells& CopyRange() const { return m_copyRange; }
  void SetCopyRange(const CSequenceColumns::Cells& cells) { m_copyRange = cells; }

  // Room for this many new steps made ready, the room made while idle
  // taken over by the steps' pool.
  std::unique_ptr<CQor3DRecordPool::Preparation> RoomForNewSteps(std::size_t steps);
  // A sequence was made: room for the next is wanted once the program is
  // idle.
  void WantNextRoom() { m_bNextRoomWanted = true; }
  // Once idle: the room wanted, for this many steps.
  void PrepareNextRoom(std::size_t steps);
  // The animations go: the room with them.
  void DropNextRoom();

 private:
  CQor3DSequenceClipboard m_clipboard;
  CSequenceColumns::Cells m_copyRange;
  // It ends (what it made kept by the steps' pool) when a sequence is made
  // or the animations go.
  std::unique_ptr<CQor3DRecordPool::Preparation> m_nextRoom;
  bool m_bNextRoomWanted = false;
};
