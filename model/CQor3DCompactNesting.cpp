/*
 * Keeps a step's nested animation settings in a heap block only while they differ, bit for bit,
 * from a fresh step's. Otherwise the pointer is null and the getters return the defaults.
 * Assignment and ResetPlayback both go through Set, which frees, creates or refills the block.
 */
#include "CQor3DCompactNesting.h"

#include "SameBits.h"

const CString& CQor3DCompactNesting::Empty() {
  static const CString empty;
  return empty;
}

CQor3DCompactNesting::CQor3DCompactNesting(const CQor3DCompactNesting& other) {
  if (other.m_values) m_values = std::make_unique<Values>(*other.m_values);
}

CQor3DCompactNesting& CQor3DCompactNesting::operator=(const CQor3DCompactNesting& other) {
  if (this != &other) Set(other.GetName(), other.GetFromPercent(), other.GetToPercent(), other.GetSpeed());
  return *this;
}

CQor3DCompactNesting::~CQor3DCompactNesting() = default;

bool CQor3DCompactNesting::AreFresh(const CString& name, double fromPercent, double toPercent, double speed) {
  // Bit comparison means a percent of -0.0 counts as set and keeps a block.
  return name.IsEmpty() && SameBits(fromPercent, 0.0) && SameBits(toPercent, 0.0) && SameBits(speed, 1.0);
}

void CQor3DCompactNesting::Set(const CString& name, double fromPercent, double toPercent, double speed) {
  if (AreFresh(name, fromPercent, toPercent, speed)) {
    m_values.reset();
    return;
  }
  if (!m_values) m_values = std::make_unique<Values>();
  // The name first: it may be this block's own.
  if (&name != &m_values->name) m_values->name = name;
  m_values->fromPercent = fromPercent;
  m_values->toPercent = toPercent;
  m_values->speed = speed;
}

void CQor3DCompactNesting::ResetPlayback() {
  // With an empty name the settings become fresh, so the block is freed.
  if (m_values) Set(m_values->name, 0.0, 0.0, 1.0);
}
