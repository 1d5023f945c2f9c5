#pragma once
// An edit counts only where a record now holds something else: the
// document is marked modified, and its listeners told, for those alone.

// Writes value into slot; true when that changed what the slot held.
inline bool StoreIfChanged(double& slot, double value) {
  if (slot == value) return false;
  slot = value;
  return true;
}
