#pragma once
// A growable array with the framework's interface. Every index outside the
// array throws CInvalidArgException; new elements are value-initialised (null
// pointers, zero numbers, empty strings).

#include <algorithm>
#include <type_traits>
#include <vector>

#include "CInvalidArgException.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
  static_assert(!std::is_same_v<TYPE, bool>, "CArray<bool> cannot hand out references; use CArray<BYTE>");

 public:
  CArray() = default;

  int GetSize() const { return static_cast<int>(m_data.size()); }
  int GetCount() const { return GetSize(); }
  bool IsEmpty() const { return m_data.empty(); }
  int GetUpperBound() const { return GetSize() - 1; }

  // The framework's growth step is accepted and ignored.
  void SetSize(int newSize, int growBy = -1) {
    (void)growBy;
    if (newSize < 0) throw CInvalidArgException();
    m_data.resize(static_cast<size_t>(newSize));
  }
  void FreeExtra() { m_data.shrink_to_fit(); }
  // Makes room for at least count elements in all, so that adding up to
  // there moves none; room grows at least twofold, so that making room
  // again and again costs no more than adding one by one would.
  void Reserve(int count) {
    if (count < 0) throw CInvalidArgException();
    const size_t wanted = static_cast<size_t>(count);
    if (wanted > m_data.capacity()) m_data.reserve(std::max(wanted, 2 * m_data.capacity()));
  }
  void RemoveAll() { m_data.clear(); }

  const TYPE& GetAt(int index) const { return m_data[Checked(index)]; }
  void SetAt(int index, ARG_TYPE value) { m_data[Checked(index)] = value; }
  TYPE& ElementAt(int index) { return m_data[Checked(index)]; }
  const TYPE& ElementAt(int index) const { return m_data[Checked(index)]; }
  TYPE& operator[](int index) { return m_data[Checked(index)]; }
  const TYPE& operator[](int index) const { return m_data[Checked(index)]; }
  TYPE* GetData() { return m_data.data(); }
  const TYPE* GetData() const { return m_data.data(); }

  // Returns the index of the new element.
  int Add(ARG_TYPE value) {
    m_data.push_back(value);
    return GetSize() - 1;
  }
  // Returns the index of the first appended element.
  int Append(const CArray& other) {
    const int first = GetSize();
    if (&other == this) {
      const std::vector<TYPE> copy(other.m_data);
      m_data.insert(m_data.end(), copy.begin(), copy.end());
    } else {
      m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
    }
    return first;
  }
  void Copy(const CArray& other) {
    if (&other != this) m_data = other.m_data;
  }

  // Inserts count copies of value before index. An index past the end first
  // grows the array to index with new (null) elements.
  void InsertAt(int index, ARG_TYPE value, int count = 1) {
    if (index < 0 || count < 0) throw CInvalidArgException();
    const TYPE copy(value);  // value may refer into this array
    if (index > GetSize()) m_data.resize(static_cast<size_t>(index));
    m_data.insert(m_data.begin() + index, static_cast<size_t>(count), copy);
  }
  // Removes count elements from index; all of them must exist.
  void RemoveAt(int index, int count = 1) {
    if (index < 0 || count < 0 || static_cast<long long>(index) + count > GetSize())
      throw CInvalidArgException();
    m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
  }

  typename std::vector<TYPE>::iterator begin() { return m_data.begin(); }
  typename std::vector<TYPE>::iterator end() { return m_data.end(); }
  typename std::vector<TYPE>::const_iterator begin() const { return m_data.begin(); }
  typename std::vector<TYPE>::const_iterator end() const { return m_data.end(); }

 private:
  size_t Checked(int index) const {
    if (index < 0 || index >= GetSize()) throw CInvalidArgException();
    return static_cast<size_t>(index);
  }

  std::vector<TYPE> m_data;
};
