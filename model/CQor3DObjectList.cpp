#include "CQor3DObjectList.h"

#include <atomic>

#include "CInvalidArgException.h"
#include "CQor3DObject.h"
#include "CQor3DSetterModeCount.h"

CQor3DObjectList::CQor3DObjectList() {
  static std::atomic<std::uint64_t> last{0};
  m_serial = ++last;
}

CQor3DObjectList::~CQor3DObjectList() { RemoveAll(); }

int CQor3DObjectList::CheckedIndex(double index) const {
  // Truncation toward zero: -0.5 names entry 0, -1.0 is out of range.
  // Checked before converting, so that NaN or a huge value never reaches the
  // integer conversion.
  if (!(index > -1.0) || !(index < static_cast<double>(m_entries.GetSize()))) throw CInvalidArgException();
  return static_cast<int>(index);
}

void CQor3DObjectList::Add(CQor3DObject* object) {
  m_entries.Add(object);
  Changed();
}

CQor3DObject* CQor3DObjectList::GetAt(double index) const { return m_entries.GetAt(CheckedIndex(index)); }

void CQor3DObjectList::SetAt(double index, CQor3DObject* object) {
  m_entries.SetAt(CheckedIndex(index), object);
  Changed();
}

void CQor3DObjectList::RemoveAt(double index) {
  m_entries.RemoveAt(CheckedIndex(index));
  Changed();
}

void CQor3DObjectList::Changed() {
  ++m_changes;
  // An object's children decide how its rotation setters work.
  CQor3DSetterModeCount::Note();
}

double CQor3DObjectList::GetSize() const { return static_cast<double>(m_entries.GetSize()); }

void CQor3DObjectList::RemoveAll() {
  if (m_ownsObjects) {
    const int count = m_entries.GetSize();
    for (int i = 0; i < count; ++i) {
      CQor3DObject* object = m_entries.GetAt(i);
      if (object) {
        delete object;
        m_entries.SetAt(i, nullptr);
      }
    }
  }
  m_entries.RemoveAll();
  Changed();
}

void CQor3DObjectList::DetachAll() {
  m_entries.RemoveAll();
  Changed();
}
