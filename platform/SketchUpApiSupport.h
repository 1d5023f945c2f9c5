#pragma once
// Shared pieces of the stand-in's calls: entering a call, turning handles
// into the records they point at, and filling outputs.

#include <algorithm>
#include <string>
#include <vector>

#include "CSketchUpStandIn.h"
#include "SketchUpApi.h"
#include "SketchUpStandInModel.h"

// Counts the call and returns the injected failure, if any.
#define SU_ENTER() \
  if (const auto injected = CSketchUpStandIn::Current().Enter(__func__)) return *injected
// The same for calls that return a handle: a failure gives the invalid one.
#define SU_ENTER_HANDLE()                                   \
  if (CSketchUpStandIn::Current().Enter(__func__)) return { \
    }

namespace sustandin {

template <typename T, typename Ref>
const T* NodeOf(Ref ref) {
  return static_cast<const T*>(ref.ptr);
}

template <typename Ref, typename T>
Ref RefOf(const T* node) {
  Ref ref;
  ref.ptr = const_cast<T*>(node);
  return ref;
}

// Writes a value to an output pointer.
template <typename T>
SUResult Put(T* out, const T& value) {
  if (out == nullptr) return SU_NULL_OUTPUT;
  *out = value;
  return SU_OK;
}

// Writes a handle output: SU_NO_DATA when the record is absent.
template <typename Ref, typename T>
SUResult PutRef(Ref* out, const T* node) {
  if (out == nullptr) return SU_NULL_OUTPUT;
  if (node == nullptr) return SU_NO_DATA;
  *out = RefOf<Ref>(node);
  return SU_OK;
}

// Writes text into a string the caller created.
inline SUResult PutString(SUStringRef* out, const std::string& text) {
  if (out == nullptr) return SU_NULL_OUTPUT;
  auto* string = static_cast<std::string*>(out->ptr);
  if (!CSketchUpStandIn::Current().IsString(string)) return SU_NULL_OUTPUT;
  *string = text;
  return SU_OK;
}

// Fills at most length entries of a list into the caller's array.
template <typename Out, typename In, typename Convert>
SUResult FillList(const std::vector<In>& items, size_t length, Out out[], size_t* out_count,
                  Convert convert) {
  if (out == nullptr || out_count == nullptr) return SU_NULL_OUTPUT;
  const size_t count = std::min(length, items.size());
  for (size_t i = 0; i < count; ++i) out[i] = convert(items[i], i);
  *out_count = count;
  return SU_OK;
}

template <typename Ref, typename In>
SUResult FillRefs(const std::vector<In*>& items, size_t length, Ref out[], size_t* out_count) {
  return FillList(items, length, out, out_count, [](const In* item, size_t) { return RefOf<Ref>(item); });
}

}  // namespace sustandin
