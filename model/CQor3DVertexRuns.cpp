/*
 * Works out the float layout of one vertex from a layout's attribute bits: how many floats it
 * takes, and where each attribute starts.
 */
#include "CQor3DVertexRuns.h"

int CQor3DVertexRuns::FloatsOf(unsigned layout) {
  int floats = kPositionFloats;
  if (layout & kNormal) floats += kNormalFloats;
  if (layout & kColor) floats += kColorFloats;
  if (layout & kTexCoord) floats += kTexCoordFloats;
  return floats;
}

int CQor3DVertexRuns::OffsetOf(unsigned layout, Attribute attribute) {
  if (!(layout & attribute)) return -1;
  // Position, normal, colour, texture coordinate, each where the layout
  // holds it.
  int at = kPositionFloats;
  if (attribute == kNormal) return at;
  if (layout & kNormal) at += kNormalFloats;
  if (attribute == kColor) return at;
  if (layout & kColor) at += kColorFloats;
  // Only the texture coordinate reaches here. With every attribute held, it starts at 3 + 3 + 4 =
  // 10 of 12 floats.
  return at;
}
