#pragma once
// The form in which the command player hands a list to OpenGL, checked on
// what it handed on. Shared by the command-list fuzz target, which aborts on
// a fault, and the tests, which report it.

#include <string>
#include <vector>

#include "CQor3DGLCommand.h"

class CQor3DVertexRuns;

namespace fuzz {

// Empty when the played calls have the form below; else what is wrong and at
// which call. The form:
// - begins and ends come in pairs of one mode; no vertex and no end outside
//   a primitive, and no primitive left open;
// - nothing but vertices and their attributes (normal, colour, texture
//   coordinate) between a begin and its end;
// - a primitive is whole: triangles, quads and lines in whole groups, a
//   polygon of three corners or more; no attribute after its last vertex;
// - the vertex format of a primitive is fixed at its first vertex: every
//   kind of attribute given inside after the first vertex is also given
//   before it, inside the primitive or stated outside it since the end of
//   the primitive before (or the list's start), with no cylinder (which
//   sets normals and texture coordinates of its own) since; and no colour
//   after the first vertex has four values where those before it (the last
//   one stated outside, and those inside) had three;
// - a kind of attribute the primitive gives only after its first vertex is
//   stated with a value that changes nothing where the list had set that
//   attribute before (the value set last), and where the list had set none
//   (or a cylinder came since), with the first value the primitive gives.
std::string DriverFormFault(const std::vector<CQor3DGLCommand>& played);

// Plays the commands through a command player into whatever OpenGL is
// compiling or drawing, and gives back every call the player handed on,
// to be judged by DriverFormFault.
std::vector<CQor3DGLCommand> PlayKeepingCalls(const std::vector<CQor3DGLCommand>& commands);

// The same without OpenGL: only the calls the player hands on.
std::vector<CQor3DGLCommand> PlayedCalls(const std::vector<CQor3DGLCommand>& commands);

// Empty when the vertex runs made from a list are what the drawer may hand
// to OpenGL; else what is wrong and at which step: every run inside the
// arrays, of a mode the recorded commands can give, in whole triangles,
// quads and lines, a polygon of three corners or more, and every state step
// a call outside a primitive (no begin, end or vertex).
std::string VertexRunsFault(const CQor3DVertexRuns& runs);

}  // namespace fuzz
