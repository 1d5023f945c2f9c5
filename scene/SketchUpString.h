#pragma once
// The library's strings, for the model reader.

#include <string>

#include "SketchUpApi.h"

// A new empty library string; the invalid handle when the library makes none.
SUStringRef MakeSketchUpString();
// Releases a string made by MakeSketchUpString; an invalid one is left alone.
void FreeSketchUpString(SUStringRef& string);
// The string's UTF-8 text, whole; empty when the library gives none.
std::string SketchUpStringToStd(SUStringRef string);
