#pragma once
// Grows whenever any object's rotation setters may start or stop working
// otherwise: its matrix mode, a handle, Ctrl held, or the entries of an
// object list (its children among them) changed. While it stays the same,
// what was learnt of how the objects' setters work holds.
class CQor3DSetterModeCount {
 public:
  static unsigned Now();
  // Counted by the objects as those flags change value and by the object
  // lists as their entries change.
  static void Note();
};
