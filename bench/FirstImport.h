#pragma once
// The first import of a model in a process of its own, as when a person
// starts the program and imports a model: nothing an earlier import gave
// back (heap, kept command slabs) is there to be used again. This program
// started again with kFirstImportOption, a model's path and "import" or
// "yardstick" imports the model into a fresh scene, or runs the import's
// yardstick on it (Assimp's read with the same steps and one display list
// of its triangles), once, and prints the time it took: in this thread's
// processor time, then in wall time, in milliseconds.

constexpr const char* kFirstImportOption = "--dromlet-first-import";

// The child's side; the process's exit status.
int RunFirstImportChild(const char* path, const char* what);
