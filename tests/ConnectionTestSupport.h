#pragma once
// Shared by the connection tests: a connection made as the commands make one,
// and what its drawing sends down the pipeline, caught in feedback mode with
// world coordinates and colours.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "CQor3DConnection.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "GLTestContext.h"

struct FeedbackVertex {
  double x, y, z;
  float r, g, b;
};

// Vertices of the polygons drawn, in world coordinates: the view is an
// orthographic box of +-kFeedbackReach about the origin with an identity
// model-view, so window coordinates map straight back. Lighting is off, so
// each vertex carries the colour it was given.
constexpr double kFeedbackReach = 100.0;

inline std::vector<FeedbackVertex> Feedback(const std::function<void()>& draw) {
  std::vector<GLfloat> buffer(1 << 22);
  glViewport(0, 0, GLTestContext::kWidth, GLTestContext::kHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const double r = kFeedbackReach;
  glOrtho(-r, r, -r, r, -r, r);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  glDisable(GL_TEXTURE_2D);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint size = glRenderMode(GL_RENDER);
  EXPECT_GE(size, 0) << "feedback buffer overflow";
  std::vector<FeedbackVertex> vertices;
  const double w = GLTestContext::kWidth / 2.0, h = GLTestContext::kHeight / 2.0;
  auto vertex = [&](GLint i) {
    vertices.push_back({(buffer[i] / w - 1.0) * r, (buffer[i + 1] / h - 1.0) * r,
                        (1.0 - 2.0 * buffer[i + 2]) * r, buffer[i + 3], buffer[i + 4], buffer[i + 5]});
  };
  constexpr GLint kStride = 7;  // x, y, z and RGBA
  for (GLint i = 0; i < size;) {
    const GLint token = static_cast<GLint>(buffer[i++]);
    if (token == GL_POLYGON_TOKEN) {
      const GLint n = static_cast<GLint>(buffer[i++]);
      for (GLint k = 0; k < n; ++k, i += kStride) vertex(i);
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      vertex(i);
      vertex(i + kStride);
      i += 2 * kStride;
    } else if (token == GL_PASS_THROUGH_TOKEN) {
      i += 1;
    } else {
      i += kStride;  // points, bitmaps and pixel rectangles
    }
  }
  return vertices;
}

// Vertices of one colour (to a 1/255 step).
inline std::vector<FeedbackVertex> OfColour(const std::vector<FeedbackVertex>& all, double r, double g,
                                            double b) {
  std::vector<FeedbackVertex> out;
  for (const FeedbackVertex& v : all)
    if (std::abs(v.r - r) < 0.004 && std::abs(v.g - g) < 0.004 && std::abs(v.b - b) < 0.004) out.push_back(v);
  return out;
}

struct Extent {
  double min = 1e300, max = -1e300;
  void Take(double v) {
    min = std::min(min, v);
    max = std::max(max, v);
  }
};

// A connection from the scene's factory, added at the origin as the scene
// adds objects: position (0, 0.5, 0) stored, end point (0, 0.5, 0.5).
inline CQor3DConnection* AddConnection(CScene& scene) {
  CQor3DObject* object = scene.CreateObject(CQor3DTypeCode::kConnection);
  EXPECT_NE(object, nullptr);
  scene.AddObject(object, 0, 0, 0, 0);
  return static_cast<CQor3DConnection*>(object);
}
