#include "CDocumentChange.h"

#include <algorithm>
#include <limits>
#include <utility>

CDocumentChange CDocumentChange::Records(std::vector<CQor3DObject*> objects, int fromSequence) {
  CDocumentChange change(kRecords);
  change.m_objects = std::move(objects);
  change.m_nRecordsFrom = fromSequence < -1 ? -1 : fromSequence;
  return change;
}

CDocumentChange CDocumentChange::Sequences(int first, int last) { return Sequences(first, last, last); }

CDocumentChange CDocumentChange::Sequences(int first, int last, int lastWritten) {
  CDocumentChange change(kSequences);
  change.m_nFirstSequence = first;
  change.m_nLastSequence = last;
  change.m_nLastWritten = std::min(lastWritten, last);
  return change;
}

CDocumentChange& CDocumentChange::Merge(const CDocumentChange& other) {
  if (other.IsEmpty()) return *this;
  // The shower of both halves shows the whole; otherwise every listener
  // has to look.
  m_pShownBy = IsEmpty() || m_pShownBy == other.m_pShownBy ? other.m_pShownBy : nullptr;
  // The picture was evaluated after both halves only when it was after each.
  m_evaluated = IsEmpty() ? other.m_evaluated : m_evaluated && other.m_evaluated;
  if (other.Has(kRecords)) {
    if (!Has(kRecords)) {
      m_objects = other.m_objects;
      m_nRecordsFrom = other.m_nRecordsFrom;
    } else {
      // Records of every object on one side are records of every object.
      if (m_objects.empty() || other.m_objects.empty())
        m_objects.clear();
      else
        m_objects.insert(m_objects.end(), other.m_objects.begin(), other.m_objects.end());
      m_nRecordsFrom = std::min(m_nRecordsFrom, other.m_nRecordsFrom);
    }
  }
  if (other.m_nFirstSequence <= other.m_nLastSequence) {
    if (m_nFirstSequence <= m_nLastSequence) {
      m_nFirstSequence = std::min(m_nFirstSequence, other.m_nFirstSequence);
      m_nLastSequence = std::max(m_nLastSequence, other.m_nLastSequence);
      m_nLastWritten = std::max(m_nLastWritten, other.m_nLastWritten);
    } else {
      m_nFirstSequence = other.m_nFirstSequence;
      m_nLastSequence = other.m_nLastSequence;
      m_nLastWritten = other.m_nLastWritten;
    }
  }
  m_events.insert(m_events.end(), other.m_events.begin(), other.m_events.end());
  m_nRemovedObjects += other.m_nRemovedObjects;
  m_kinds |= other.m_kinds;
  return *this;
}

CDocumentChange& CDocumentChange::SequenceInserted(int sequence) {
  m_kinds |= kSequences;
  m_events.push_back({SequenceEvent::kInserted, sequence, sequence});
  return *this;
}

CDocumentChange& CDocumentChange::SequenceRemoved(int sequence) {
  m_kinds |= kSequences;
  m_events.push_back({SequenceEvent::kRemoved, sequence, sequence});
  return *this;
}

CDocumentChange& CDocumentChange::SequencesSwapped(int first, int second) {
  m_kinds |= kSequences;
  m_events.push_back({SequenceEvent::kSwapped, first, second});
  return *this;
}

CDocumentChange& CDocumentChange::ObjectsRemoved(int count) {
  m_kinds |= kObjects;
  m_nRemovedObjects += count;
  return *this;
}

int CDocumentChange::GetFirstChangedSequence() const {
  constexpr int kNone = std::numeric_limits<int>::max();
  int first = Has(kRecords) ? m_nRecordsFrom : kNone;
  if (Has(kSequences)) {
    // Sequences changed without saying which: all of them may have.
    if (m_events.empty() && m_nFirstSequence > m_nLastSequence) return -1;
    if (m_nFirstSequence <= m_nLastSequence) first = std::min(first, m_nFirstSequence);
    // An event's indices are those of its moment; the sequences below the
    // lowest of them never moved.
    for (const SequenceEvent& event : m_events) first = std::min({first, event.sequence, event.other});
  }
  return first == kNone ? -1 : first;
}
