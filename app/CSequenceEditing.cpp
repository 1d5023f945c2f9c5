#include "CSequenceEditing.h"

#include "CQor3DAnimationSimulStep.h"

std::unique_ptr<CQor3DRecordPool::Preparation> CSequenceEditing::RoomForNewSteps(std::size_t steps) {
  // Fresh memory is cleared by the system, a few milliseconds per ten
  // thousand steps, which the insert would otherwise wait for: the room the
  // last new sequence left ready is kept by the steps' pool now, and what it
  // lacks is made ready on helper threads while the steps are made.
  DropNextRoom();
  return CQor3DAnimationSimulStep::PrepareRoom(steps);
}

void CSequenceEditing::PrepareNextRoom(std::size_t steps) {
  if (!m_bNextRoomWanted) return;
  m_bNextRoomWanted = false;
  m_nextRoom = CQor3DAnimationSimulStep::PrepareRoom(steps);
}

void CSequenceEditing::DropNextRoom() {
  m_nextRoom.reset();
  m_bNextRoomWanted = false;
}
