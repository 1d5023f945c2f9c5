/*
 * Searches depth first from a holder, through child-list entries and output widgets, to learn
 * whether a target is drawn through it; a set of seen objects keeps loops finite.
 */
#include "CQor3DContainment.h"

#include <unordered_set>
#include <vector>

#include "CQor3DObject.h"

bool CQor3DContainment::Reaches(CQor3DObject* holder, CQor3DObject* target) {
  if (!holder || !target) return false;
  std::unordered_set<CQor3DObject*> seen;
  std::vector<CQor3DObject*> pending{holder};
  while (!pending.empty()) {
    CQor3DObject* object = pending.back();
    pending.pop_back();
    if (object == target) return true;
    // The target test comes first, so a looping link still finds it; an object met again is not
    // expanded twice.
    if (!seen.insert(object).second) continue;
    object->GetChildren()->ForEach([&pending](CQor3DObject* child) { pending.push_back(child); });
    const int outputs = object->GetOutputCount();
    for (int i = 0; i < outputs; ++i)
      if (CQor3DObject* output = object->GetOutput(i)) pending.push_back(output);
  }
  return false;
}
