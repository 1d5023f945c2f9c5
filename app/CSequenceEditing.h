#pragma once
// The edits of the document's sequences: insert, delete and move a
// sequence, copy and paste cells, and set lengths by the 100% rules, each
// one edit of the document it works on. It keeps from one command to the
// next the copy buffer with the cells of the last copy, and room for the
// steps of one more sequence, made ready while the program is idle after an
// insert, so that the next insert finds it ready instead of waiting for the
// system to clear fresh memory. The document owns it and gives its commands
// to it; only the document includes it.

#include <cstddef>
#include <memory>
#include <vector>

#include "CQor3DRecordPool.h"
#include "CQor3DSequenceClipboard.h"
#include "CSequenceColumns.h"
#include "CString.h"

class CDocumentEdit;
class CPlorvaneDoc;
class CQor3DAnimation;
class CQor3DAnimationSequence;
class CQor3DObject;
class CSequenceLengthRules;

class CSequenceEditing {
 public:
  // Edits the document's current animation, as the document's sequence
  // pane (its columns) and its percent say.
  explicit CSequenceEditing(CPlorvaneDoc& doc) : m_doc(doc) {}
  CSequenceEditing(const CSequenceEditing&) = delete;
  CSequenceEditing& operator=(const CSequenceEditing&) = delete;

  // ---- The edits (as the document's methods of the same names say) ----
  void InsertSequence(bool atEnd);
  void DeleteSequence();
  void MoveSequenceLeft();
  void MoveSequenceRight();
  void CopySequence();
  bool PasteSequence();
  void SetPercentage(double percent);
  void SetLengthsFromWidths(const std::vector<int>& widths);
  int RemoveEmptySequences(int keep);
  // Every length divided by their sum, so that they make 100%; the empty
  // sequences go.
  void RescaleTo100Percent();
  CQor3DAnimation* BuildInitialAnimation(int pickId);
  CQor3DObject* CopiedObjectInScene(const CQor3DObject* copied) const;
  // The question a paste asks when the copied rows pair with rows of
  // another count.
  static CString RowsDifferQuestion(int copiedRows, int documentRows);

  // ---- What it keeps between commands ----
  CQor3DSequenceClipboard& Clipboard() { return m_clipboard; }
  const CQor3DSequenceClipboard& Clipboard() const { return m_clipboard; }
  // The cells of the last copy.
  const CSequenceColumns::Cells& CopyRange() const { return m_copyRange; }

  // Once idle: the room a new sequence wanted, for this many steps.
  void PrepareNextRoom(std::size_t steps);
  // The animations go: the room with them.
  void DropNextRoom();

 private:
  // Room for this many new steps made ready, the room made while idle
  // taken over by the steps' pool.
  std::unique_ptr<CQor3DRecordPool::Preparation> RoomForNewSteps(std::size_t steps);
  // A new sequence of the length with a step for every object of the
  // scene, not yet in an animation.
  CQor3DAnimationSequence* CreateSequenceWithSteps(double length);
  // A new sequence of the length put in the animation at the index, with a
  // step for every object of the scene that starts where the object was.
  void InsertSequenceWithSteps(CQor3DAnimation* animation, int at, double length);
  // A paste that would pass 100%: the user's choice applied to the lengths,
  // the buffer's included. False when the paste is not to go on.
  bool FitPaste(CSequenceLengthRules& rules, int s);
  // The 100% rules on the current animation, telling the edit of the
  // sequences they delete.
  CSequenceLengthRules RulesFor(CDocumentEdit& edit);
  // The empty sequences but keep go within the edit, the selection staying
  // on what exists; keep's new index. removed tells whether any went.
  int RemoveEmptySequences(CDocumentEdit& edit, CSequenceLengthRules& rules, int keep, bool& removed);
  // The questions of the 100% rules: whether the neighbour rule may delete
  // sequences; a percent refused, with why (true then).
  static bool AskDeletion();
  static bool PercentRefused(double percent);

  CPlorvaneDoc& m_doc;
  CQor3DSequenceClipboard m_clipboard;
  CSequenceColumns::Cells m_copyRange;
  // It ends (what it made kept by the steps' pool) when a sequence is made
  // or the animations go.
  std::unique_ptr<CQor3DRecordPool::Preparation> m_nextRoom;
  bool m_bNextRoomWanted = false;
};
