#pragma once
// The yardstick of the drawing benchmarks: the time the driver needs for the
// same triangles from one compiled list.
//
// The objects of a scene are drawn once in feedback mode, each under the
// world frame, so that OpenGL hands back every triangle and line they reach
// the rasteriser with, in world coordinates. A second scene with the same
// camera, grid and floor then holds one object at the origin whose geometry
// list is all those triangles in one GL_TRIANGLES primitive (with a normal
// per triangle and the colour each vertex had) and the lines in one
// GL_LINES. Its frame does the same lighting and fills the same pixels as
// the first scene's frame, from one list.

#include <GL/gl.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "CQor3DObject.h"
#include "CScene.h"

class FrameYardstick {
 public:
  // Half the side of the box, about the world origin, that feedback sees.
  static constexpr double kReach = 1024.0;

  // Draws every visible object of the scene in feedback mode and keeps what
  // reaches the rasteriser, or (keep off) only counts it. Returns false when
  // feedback fails.
  bool Capture(CScene& scene, bool keep = true) {
    m_keep = keep;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    m_viewport[0] = viewport[0];
    m_viewport[1] = viewport[1];
    m_viewport[2] = viewport[2];
    m_viewport[3] = viewport[3];
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-kReach, kReach, -kReach, kReach, -kReach, kReach);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);  // the colours as given
    bool ok = true;
    m_triangleCounts.clear();
    scene.GetObjectList()->ForEach([&](CQor3DObject* object) {
      if (!ok || !object->IsVisible()) return;
      const std::size_t before = m_triangleCount;
      ok = CaptureOne([object] {
        glLoadIdentity();
        glPushMatrix();
        object->Draw();
        glPopMatrix();
      });
      m_triangleCounts.push_back(m_triangleCount - before);
    });
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    return ok;
  }

  std::size_t GetTriangleCount() const { return m_triangleCount; }
  std::size_t GetLineCount() const { return m_lines.size() / 2; }
  std::size_t GetVertexCount() const { return m_corners.size(); }
  // Triangles of each captured object, in the scene's order.
  const std::vector<std::size_t>& GetTriangleCounts() const { return m_triangleCounts; }

  // A scene drawn as the captured one is (window size, camera), holding one
  // object with every captured triangle and line in its geometry list.
  std::unique_ptr<CScene> MakeScene(CScene& like, int width, int height) const {
    auto scene = std::make_unique<CScene>();
    scene->InitGL();
    scene->Resize(width, height);
    auto* flat = new FlatObject(*this);
    scene->AddObject(flat, 0.0f, 0.0f, 0.0f, 0);
    flat->MarkGeometryDirty();
    CSceneCamera& from = like.Camera();
    CSceneCamera& to = scene->Camera();
    to.SetPositionX(from.GetPosition().m_x);
    to.SetPositionY(from.GetPosition().m_y);
    to.SetPositionZ(from.GetPosition().m_z);
    to.SetPitch(from.GetPitch());
    to.SetYaw(from.GetYaw());
    to.SetRoll(from.GetRoll());
    to.SetZoom(from.GetZoom());
    return scene;
  }

 private:
  // Window coordinates of the capture back to the world.
  double World(double window, int axis) const {
    if (axis == 2) return -(window * 2.0 - 1.0) * kReach;
    const double ndc = (window - m_viewport[axis]) / (m_viewport[axis + 2] / 2.0) - 1.0;
    return ndc * kReach;
  }

  template <typename Draw>
  bool CaptureOne(Draw draw) {
    std::size_t size = m_buffer.empty() ? (std::size_t(1) << 20) : m_buffer.size();
    for (;;) {
      m_buffer.resize(size);
      glFeedbackBuffer(static_cast<GLsizei>(size), GL_3D_COLOR, m_buffer.data());
      glRenderMode(GL_FEEDBACK);
      draw();
      const GLint used = glRenderMode(GL_RENDER);
      if (used >= 0) {
        Parse(static_cast<std::size_t>(used));
        return true;
      }
      if (size >= (std::size_t(1) << 30)) return false;
      size *= 2;
    }
  }

  // One corner: its place and colour. Corners that agree in both are one
  // vertex, as they were in the strips and fans the objects drew, so that
  // the list holds each once.
  struct Corner {
    float xyz[3];
    std::uint32_t rgba;
    bool operator==(const Corner& o) const {
      return std::memcmp(xyz, o.xyz, sizeof xyz) == 0 && rgba == o.rgba;
    }
  };
  struct CornerHash {
    std::size_t operator()(const Corner& c) const {
      std::uint64_t words[2];
      std::memcpy(words, c.xyz, sizeof c.xyz);
      std::memcpy(reinterpret_cast<char*>(words) + sizeof c.xyz, &c.rgba, sizeof c.rgba);
      // Each word mixed with the 64-bit finaliser of MurmurHash3.
      std::uint64_t h = 0;
      for (std::uint64_t w : words) {
        h ^= w;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        h ^= h >> 33;
      }
      return static_cast<std::size_t>(h);
    }
  };

  Corner CornerAt(const GLfloat* f) const {
    Corner corner;
    for (int axis = 0; axis < 3; ++axis) corner.xyz[axis] = static_cast<float>(World(f[axis], axis));
    corner.rgba = 0;
    for (int c = 0; c < 4; ++c) {
      const double v = std::fmin(1.0, std::fmax(0.0, f[3 + c]));
      corner.rgba |= static_cast<std::uint32_t>(std::lround(v * 255.0)) << (8 * c);
    }
    return corner;
  }

  std::uint32_t IndexOf(const Corner& corner) {
    auto found = m_index.find(corner);
    if (found != m_index.end()) return found->second;
    const auto index = static_cast<std::uint32_t>(m_corners.size());
    m_corners.push_back(corner);
    m_normals.insert(m_normals.end(), {0.0f, 0.0f, 0.0f});
    m_index.emplace(corner, index);
    return index;
  }

  void AddTriangle(const Corner& a, const Corner& b, const Corner& c) {
    ++m_triangleCount;
    if (!m_keep) return;
    const std::uint32_t k[3] = {IndexOf(a), IndexOf(b), IndexOf(c)};
    m_triangles.insert(m_triangles.end(), k, k + 3);
    // Each corner's normal: the sum of its triangles' (area weighted).
    const float u[3] = {b.xyz[0] - a.xyz[0], b.xyz[1] - a.xyz[1], b.xyz[2] - a.xyz[2]};
    const float v[3] = {c.xyz[0] - a.xyz[0], c.xyz[1] - a.xyz[1], c.xyz[2] - a.xyz[2]};
    const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    for (std::uint32_t index : k)
      for (int axis = 0; axis < 3; ++axis) m_normals[3 * index + axis] += n[axis];
  }

  void Parse(std::size_t used) {
    constexpr std::size_t kVertex = 7;  // x, y, z, r, g, b, a
    const GLfloat* f = m_buffer.data();
    std::size_t i = 0;
    while (i < used) {
      const int token = static_cast<int>(f[i++]);
      if (token == GL_POLYGON_TOKEN) {
        const int n = static_cast<int>(f[i++]);
        // A fan over the polygon's corners.
        for (int k = 1; k + 1 < n; ++k)
          AddTriangle(CornerAt(f + i), CornerAt(f + i + k * kVertex), CornerAt(f + i + (k + 1) * kVertex));
        i += n * kVertex;
      } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
        for (int k = 0; k < 2; ++k) {
          if (m_keep) m_lines.push_back(CornerAt(f + i));
          i += kVertex;
        }
      } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                 token == GL_COPY_PIXEL_TOKEN) {
        i += kVertex;
      } else if (token == GL_PASS_THROUGH_TOKEN) {
        i += 1;
      } else {
        break;  // nothing else is written
      }
    }
  }

  // Everything captured, in its geometry list.
  class FlatObject : public CQor3DObject {
   public:
    explicit FlatObject(const FrameYardstick& yardstick) : m_yardstick(yardstick) {}
    void BuildGeometry() override {
      const FrameYardstick& y = m_yardstick;
      glBegin(GL_TRIANGLES);
      for (std::uint32_t index : y.m_triangles) {
        const Corner& corner = y.m_corners[index];
        glNormal3fv(&y.m_normals[3 * index]);
        glColor4ubv(reinterpret_cast<const GLubyte*>(&corner.rgba));
        glVertex3fv(corner.xyz);
      }
      glEnd();
      glBegin(GL_LINES);
      for (const Corner& corner : y.m_lines) {
        glColor4ubv(reinterpret_cast<const GLubyte*>(&corner.rgba));
        glVertex3fv(corner.xyz);
      }
      glEnd();
    }

   private:
    const FrameYardstick& m_yardstick;
  };

  int m_viewport[4] = {0, 0, 1, 1};
  bool m_keep = true;
  std::size_t m_triangleCount = 0;
  std::vector<GLfloat> m_buffer;
  std::vector<Corner> m_corners;
  std::vector<float> m_normals;  // three a corner
  std::unordered_map<Corner, std::uint32_t, CornerHash> m_index;
  std::vector<std::uint32_t> m_triangles;  // three corners a triangle
  std::vector<Corner> m_lines;             // two corners a line
  std::vector<std::size_t> m_triangleCounts;
};
