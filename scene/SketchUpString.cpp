/*
 * Wraps creation, release and UTF-8 reading of library strings, so that every library failure
 * becomes an invalid handle or an empty std::string.
 */
#include "SketchUpString.h"

#include <algorithm>
#include <vector>

SUStringRef MakeSketchUpString() {
  SUStringRef string;
  if (SUStringCreate(&string) != SU_OK) SUSetInvalid(string);
  return string;
}

void FreeSketchUpString(SUStringRef& string) {
  if (SUIsValid(string)) SUStringRelease(&string);
  SUSetInvalid(string);
}

std::string SketchUpStringToStd(SUStringRef string) {
  size_t length = 0;
  if (!SUIsValid(string) || SUStringGetUTF8Length(string, &length) != SU_OK) return std::string();
  // The fill counts the terminator in its capacity.
  std::vector<char> buffer(length + 1, '\0');
  size_t count = 0;
  if (SUStringGetUTF8(string, buffer.size(), buffer.data(), &count) != SU_OK) return std::string();
  // Keeping at most length characters leaves any terminator out, whether or not count includes it.
  return std::string(buffer.data(), std::min(count, length));
}
