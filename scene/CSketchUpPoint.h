#pragma once

// A point or direction of a SketchUp model; texture coordinates keep u, v
// and q in x, y and z.
struct CSketchUpPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};
