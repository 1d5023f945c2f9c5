#pragma once
// What every program of window tests does around its tests: a profile and a
// temporary folder of its own, the stand-in 3D-mouse library, the toolkit
// started on the display and its failed checks made test failures.

int RunAppTests(int argc, char** argv);
