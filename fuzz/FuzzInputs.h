#pragma once
// What the fuzz targets do with one input, shared with the regression test
// that replays what the runs found (tests/data/fuzz/). The caller keeps an
// OpenGL context current: objects build display lists as they are read.

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Opens the input as a document, as the program opens one, then imports
// it as a nested animation object, and draws the scene once.
void ReadDocument(const uint8_t* data, size_t size);
// Reads the input with the model reader its first byte picks (see
// FuzzInputs.cpp); what the importer reads is drawn once.
void ReadModel(const uint8_t* data, size_t size);
// Makes a command list from the input (see FuzzCommandList.cpp), plays it
// through the command player into a display list and calls the list; aborts
// when what the player hands to OpenGL is not well-formed.
void PlayCommandList(const uint8_t* data, size_t size);

}  // namespace fuzz
