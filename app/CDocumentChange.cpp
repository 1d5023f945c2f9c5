#include "CDocumentChange.h"

#include <utility>

CDocumentChange CDocumentChange::Records(std::vector<CQor3DObject*> objects, int fromSequence) {
  CDocumentChange change(kRecords);
  change.m_objects = std::move(objects);
  change.m_nFromSequence = fromSequence < -1 ? -1 : fromSequence;
  return change;
}

CDocumentChange CDocumentChange::Sequences(int first, int last) {
  CDocumentChange change(kSequences);
  change.m_nFromSequence = first;
  change.m_nToSequence = last;
  return change;
}
