/*
 * Formats a transform command as text, taking the label and value count from a table indexed by
 * kind.
 */
#include "CQor3DTransformCommand.h"

namespace {

struct TextForm {
  const char* label;
  bool threeValues;
};

// By kind, from kTranslate to kObjectRotateZ.
const TextForm kForms[] = {
    {"Translate", true}, {"RotateX", false},       {"RotateY", false},       {"RotateZ", false},
    {"Scale", true},     {"ObjectRotateX", false}, {"ObjectRotateY", false}, {"ObjectRotateZ", false},
};

}  // namespace

CString CQor3DTransformCommand::GetText() const {
  CString text;
  // The check keeps the index inside the eight-entry table.
  if (m_kind < kTranslate || m_kind > kObjectRotateZ) return text;
  const TextForm& form = kForms[m_kind];
  // Translate and scale print a, b and c; the rotations print a alone.
  if (form.threeValues)
    text.Format("%s: %f, %f, %f", form.label, m_a, m_b, m_c);
  else
    text.Format("%s: %f", form.label, m_a);
  return text;
}
