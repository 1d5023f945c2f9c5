#include "CDocumentEdits.h"

#include <algorithm>
#include <utility>

#include "CDocumentListener.h"
#include "CEditedRecords.h"

CDocumentEdits::CDocumentEdits() : m_pKept(std::make_unique<CEditedRecords>()) {}

CDocumentEdits::~CDocumentEdits() = default;

void CDocumentEdits::Open(int selectedSequence) {
  if (m_nOpen++ == 0) {
    m_change = CDocumentChange();
    m_nStoredChanges = 0;
    m_bEvaluated = false;
    m_pShownBy = nullptr;
  }
  m_pKept->Open(selectedSequence);
}

bool CDocumentEdits::Close(CDocumentChange& change) {
  // An edit inside another finds nothing yet: comparing every record kept
  // at each of them would cost the whole edit once per inner close.
  if (--m_nOpen > 0) {
    m_pKept->Close();
    return false;
  }
  // Kept content an inner edit that was dropped could not put back is a
  // change too.
  const bool unrestored = m_pKept->TakeUnrestored();
  const bool stored = Stored() || unrestored;
  // The picture shown last in the edit followed every record it wrote: the
  // view's player need not look at them again.
  const bool evaluated = m_bEvaluated && m_nEvaluatedWrites == WritesTold();
  m_bEvaluated = false;
  change = std::move(m_change);
  m_change = CDocumentChange();
  m_pKept->Close();
  m_nStoredChanges = 0;
  if (m_pShownBy) change.ShownBy(m_pShownBy);
  m_pShownBy = nullptr;
  // Records written without a word of which: every row may show it.
  if (stored && (change.GetKinds() & CDocumentChange::kStoredKinds) == 0)
    change.Merge(CDocumentChange::AllRecords());
  if (evaluated) change.Evaluated();
  change.SetStores(stored);
  return true;
}

bool CDocumentEdits::EndDropped(CDocumentChange& change, bool& unrestored) {
  if (--m_nOpen > 0) return false;
  change = std::move(m_change);
  m_change = CDocumentChange();
  m_nStoredChanges = 0;
  m_bEvaluated = false;
  m_pShownBy = nullptr;
  unrestored = m_pKept->TakeUnrestored();
  return true;
}

void CDocumentEdits::Add(const CDocumentChange& change) {
  // The change tells the listeners where to look; whether it stored
  // anything is found at the close from what the edit kept.
  if ((change.GetKinds() & CDocumentChange::kStoredKinds) != 0) ++m_nStoredChanges;
  m_change.Merge(change);
}

bool CDocumentEdits::Stored() const { return m_pKept->Changed(); }

unsigned CDocumentEdits::WritesTold() const { return m_pKept->GetTold() + m_nStoredChanges; }

bool CDocumentEdits::AnyWriteTold() const { return m_nStoredChanges > 0 || !m_pKept->IsEmpty(); }

void CDocumentEdits::PictureShown() {
  if (m_nOpen == 0) return;
  m_bEvaluated = true;
  m_nEvaluatedWrites = WritesTold();
}

void CDocumentEdits::AddListener(CDocumentListener* listener) {
  if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
    m_listeners.push_back(listener);
}

void CDocumentEdits::RemoveListener(CDocumentListener* listener) {
  m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void CDocumentEdits::Tell(CDocumentChange change) {
  // A change that arrives while the listeners hear of another waits for
  // them to finish.
  m_waiting.push_back(std::move(change));
  if (m_bTelling) return;
  m_bTelling = true;
  while (!m_waiting.empty()) {
    const CDocumentChange next = std::move(m_waiting.front());
    m_waiting.erase(m_waiting.begin());
    // A listener may add or remove listeners while it is told.
    const std::vector<CDocumentListener*> listeners = m_listeners;
    for (CDocumentListener* listener : listeners)
      if (listener != next.GetShownBy() &&
          std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
        listener->OnDocumentChanged(next);
  }
  m_bTelling = false;
}
