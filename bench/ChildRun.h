#pragma once
// Runs this benchmark program again, in a process of its own, for figures
// that must not see what the benchmark program built before (its heap, the
// pools its earlier rounds filled): the child is started with the given
// arguments after the program's path, and what it prints is handed back.

#include <string>
#include <vector>

// False when the child could not be started or did not exit with 0.
bool RunThisProgram(const std::vector<std::string>& arguments, std::string* printed);
