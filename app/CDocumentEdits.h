#pragma once
// The bookkeeping of the document's edits: how many are open, what the
// open one kept (CEditedRecords), the change its listeners are to hear of,
// and the listeners with the changes waiting to be told. The document owns
// it and decides with it; CDocumentEdit is the writers' handle on it.

#include <memory>
#include <vector>

#include "CDocumentChange.h"

class CDocumentListener;
class CEditedRecords;

class CDocumentEdits {
 public:
  CDocumentEdits();
  ~CDocumentEdits();
  CDocumentEdits(const CDocumentEdits&) = delete;
  CDocumentEdits& operator=(const CDocumentEdits&) = delete;

  // ---- The open edit ----
  // An edit opens inside the ones open already, while the sequence given
  // is selected.
  void Open(int selectedSequence);
  bool IsOpen() const { return m_nOpen > 0; }
  // The innermost edit closes. True for the outermost, whose change comes
  // out with the finding: whether a kept value now holds another one, or
  // an edit dropped inside it could not put back all it kept.
  bool Close(CDocumentChange& change);
  // The innermost edit was dropped (its kept values put back). True for the
  // outermost, whose change comes out; unrestored tells whether kept
  // content could not be put back.
  bool EndDropped(CDocumentChange& change, bool& unrestored);
  // What the open edits kept, to be compared and put back.
  CEditedRecords& Kept() { return *m_pKept; }
  const CEditedRecords& Kept() const { return *m_pKept; }
  // What the listeners are to hear of the open edit so far.
  const CDocumentChange& Pending() const { return m_change; }
  // A change the writer told of: it joins the pending one, and a change of
  // stored kinds counts as a write told.
  void Add(const CDocumentChange& change);
  // What the document notes of its own (sequences and animations put
  // back): it joins the pending change uncounted.
  void Note(const CDocumentChange& change) { m_change.Merge(change); }
  // Whether what the open edits wrote so far stored anything.
  bool Stored() const;
  // What the open edits were told of writing so far, counted.
  unsigned WritesTold() const;
  // Whether the open edits were told of any write at all.
  bool AnyWriteTold() const;
  // The listener whose own command the edit is, and shows it already.
  void ShownBy(const CDocumentListener* listener) { m_pShownBy = listener; }
  // The picture was shown after every write told so far: a close told of
  // nothing more announces the change as evaluated.
  void PictureShown();

  // ---- The listeners ----
  // A listener is told once however often it was added.
  void AddListener(CDocumentListener* listener);
  void RemoveListener(CDocumentListener* listener);
  // Tells every listener (but the one that shows it) of the change, after
  // any change still being told: nobody hears of a change inside another.
  void Tell(CDocumentChange change);

 private:
  int m_nOpen = 0;
  std::unique_ptr<CEditedRecords> m_pKept;
  CDocumentChange m_change;
  // Changes of stored kinds told to the open edit, counted.
  unsigned m_nStoredChanges = 0;
  // Whether the picture was shown with the open edit's change, and how
  // much the edit had been told of writing then.
  bool m_bEvaluated = false;
  unsigned m_nEvaluatedWrites = 0;
  const CDocumentListener* m_pShownBy = nullptr;

  std::vector<CDocumentListener*> m_listeners;
  bool m_bTelling = false;
  std::vector<CDocumentChange> m_waiting;
};
