/*
 * Shared helpers for the SketchUp reader tests. They convert between SUPoint3D and CSketchUpPoint,
 * apply transforms through CSketchUpTransform::From, and compare points exactly. Dump renders a
 * whole read as one string for comparison. SketchUpReaderTest registers models with NewModel and
 * reads them with Read, which checks after each read that every live counter of its
 * CSketchUpStandIn is back to zero.
 */
#pragma once
// Shared pieces of the SketchUp reader tests: points, a fixture that owns a
// stand-in and reads registered models, and a text dump of a read.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CSketchUpModelReader.h"
#include "CSketchUpStandIn.h"

namespace sketchup_test {

using sustandin::Compose;
using sustandin::Identity;
using sustandin::QuarterTurns;
using sustandin::Scaling;
using sustandin::Translation;

// The corners run counterclockwise seen from +z: Square(2) gives (0,0,0), (2,0,0), (2,2,0),
// (0,2,0), and z lifts the whole square.
inline std::vector<SUPoint3D> Square(double size, double z = 0.0) {
  return {{0, 0, z}, {size, 0, z}, {size, size, z}, {0, size, z}};
}

inline CSketchUpPoint Point(const SUPoint3D& p) { return CSketchUpPoint{p.x, p.y, p.z}; }

inline SUPoint3D ToLibrary(const CSketchUpPoint& p) { return SUPoint3D{p.x, p.y, p.z}; }

inline CSketchUpPoint Apply(const SUTransformation& t, const SUPoint3D& p) {
  return CSketchUpTransform::From(t).TransformPoint(Point(p));
}

inline CSketchUpPoint Turn(const SUTransformation& t, const SUVector3D& d) {
  return CSketchUpTransform::From(t).TransformDirection(CSketchUpPoint{d.x, d.y, d.z});
}

// Each coordinate must match within gtest's four units in the last place. The copies evaluate each
// argument once, and the do-while(0) lets the macro take a trailing semicolon like a statement.
#define EXPECT_POINT_EQ(actual, expected)                \
  do {                                                   \
    const CSketchUpPoint a_ = (actual), e_ = (expected); \
    EXPECT_DOUBLE_EQ(a_.x, e_.x);                        \
    EXPECT_DOUBLE_EQ(a_.y, e_.y);                        \
    EXPECT_DOUBLE_EQ(a_.z, e_.z);                        \
  } while (0)

inline std::string Text(const CSketchUpPoint& p) {
  char buffer[96];
  // %.17g prints enough digits to tell any two distinct doubles apart, so a dump shows differences
  // a shorter format would round away.
  std::snprintf(buffer, sizeof buffer, "(%.17g %.17g %.17g)", p.x, p.y, p.z);
  return buffer;
}

inline std::string Text(const CSketchUpMaterialRecord& m) {
  char buffer[160];
  // The name and texture file name are joined outside snprintf, so a long name is not cut off by
  // the fixed buffer.
  std::snprintf(buffer, sizeof buffer, " rgba %d %d %d %d opacity %.17g scales %.17g %.17g", m.m_color.red,
                m.m_color.green, m.m_color.blue, m.m_color.alpha, m.m_opacity, m.m_textureScaleS,
                m.m_textureScaleT);
  return "[" + m.m_name + buffer + " texture " + m.m_textureFileName + "]";
}

// Everything a read gives, one line per layer, face and vertex.
inline std::string Dump(const CSketchUpModelReader& reader) {
  std::string out = "box " + Text(reader.GetBoundsMin()) + " " + Text(reader.GetBoundsMax()) + "\n";
  for (const auto& layer : reader.GetLayers()) {
    out += "layer " + layer.m_name + (layer.m_hasMaterial ? " material " + Text(layer.m_material) : "") +
           (layer.m_visible ? " visible" : " hidden") + "\n";
  }
  for (const auto& face : reader.GetFaces()) {
    out += "face " + face.m_layerName + (face.m_isPolygon ? " polygon" : " triangle") +
           (face.m_frontTextured ? " front-textured " : " ") + Text(face.m_frontMaterial) +
           (face.m_backTextured ? " back-textured " : " ") + Text(face.m_backMaterial) + " normal " +
           Text(face.m_normal) + "\n";
    for (const auto& v : face.m_vertices) {
      out += "  " + Text(v.m_position) + " front " + Text(v.m_frontUVQ) + " back " + Text(v.m_backUVQ) + "\n";
    }
  }
  return out;
}

// Owns the stand-in; every read must leave the library balanced.
class SketchUpReaderTest : public ::testing::Test {
 protected:
  CSketchUpStandIn::Model& NewModel(const std::string& path = "model.skp") {
    return m_standIn.AddModel(path);
  }

  // ExpectBalanced runs whether or not ReadModel succeeded, so a failed read must also release
  // everything it took.
  bool Read(CSketchUpModelReader& reader, const std::string& path = "model.skp") {
    const bool read = reader.ReadModel(CString(path));
    ExpectBalanced();
    return read;
  }

  void ExpectBalanced() {
    const CSketchUpStandIn::Counters live = m_standIn.Live();
    EXPECT_EQ(live.initialized, 0);
    EXPECT_EQ(live.strings, 0);
    EXPECT_EQ(live.models, 0);
    EXPECT_EQ(live.textureWriters, 0);
    EXPECT_EQ(live.uvHelpers, 0);
    EXPECT_EQ(live.meshHelpers, 0);
    EXPECT_EQ(live.callsWhileStopped, 0);
  }

  CSketchUpStandIn m_standIn;
};

}  // namespace sketchup_test
