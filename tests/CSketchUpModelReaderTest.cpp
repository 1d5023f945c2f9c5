#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "SketchUpTestSupport.h"

namespace sketchup_test {
namespace {

using Model = CSketchUpStandIn::Model;
using Faces = std::vector<CSketchUpFaceRecord>;

// Both the reader's empty-model bounds and the helper's running box start from this value: the
// minimum at +max and the maximum at -max, so the first real point replaces both ends.
constexpr double kLargest = std::numeric_limits<double>::max();
const SUColor kRed{200, 10, 20, 255};
const SUColor kBlue{5, 6, 250, 128};

// The name goes into SCOPED_TRACE so a failure names its row. Build only fills the model. Check
// only reads the reader after Read has succeeded.
struct ReadCase {
  const char* name;
  std::function<void(Model&)> build;
  std::function<void(const CSketchUpModelReader&)> check;
};

// B inside A: B turns a quarter about X and lifts by 5, A scales by 2 and
// moves along X.
const SUTransformation kA = Compose(Translation(10, 0, 0), Scaling(2, 2, 2));
const SUTransformation kB = Compose(Translation(0, 5, 0), QuarterTurns('x', 1));
// The second nesting pair, used by the instance-in-group case: kT places the component instance
// and kG is the group around it.
const SUTransformation kT = Compose(Translation(1, 2, 3), QuarterTurns('z', 1));
const SUTransformation kG = Compose(Translation(0, 0, 7), QuarterTurns('y', 1));

// A unit square nested in inner, inside outer: outer(inner(p)), the normal
// turned alike, and the box around it.
void ExpectNestedFace(const CSketchUpModelReader& reader, const SUTransformation& outer,
                      const SUTransformation& inner) {
  const Faces faces = reader.GetFaces();
  ASSERT_EQ(faces.size(), 1u);
  const CSketchUpFaceRecord& face = faces[0];
  const std::vector<SUPoint3D> square = Square(1.0);
  ASSERT_EQ(face.m_vertices.size(), 4u);
  CSketchUpPoint low{kLargest, kLargest, kLargest};
  CSketchUpPoint high{-kLargest, -kLargest, -kLargest};
  for (size_t i = 0; i < 4; ++i) {
    const CSketchUpPoint expected = Apply(outer, ToLibrary(Apply(inner, square[i])));
    EXPECT_POINT_EQ(face.m_vertices[i].m_position, expected);
    // The box is grown from the expected corners, so the reader's bounds must be exactly the tight
    // box of this one transformed face.
    low = {std::min(low.x, expected.x), std::min(low.y, expected.y), std::min(low.z, expected.z)};
    high = {std::max(high.x, expected.x), std::max(high.y, expected.y), std::max(high.z, expected.z)};
  }
  // The square's (0,0,1) normal passes through inner and then outer with Turn, in the same order
  // as the corners; the result is rebuilt as an SUVector3D between the two steps.
  const CSketchUpPoint turned = Turn(inner, SUVector3D{0, 0, 1});
  EXPECT_POINT_EQ(face.m_normal, Turn(outer, SUVector3D{turned.x, turned.y, turned.z}));
  EXPECT_POINT_EQ(reader.GetBoundsMin(), low);
  EXPECT_POINT_EQ(reader.GetBoundsMax(), high);
}

// The rows run in this order in ReadsBuiltModels, each on a fresh model and reader.
const ReadCase kCases[] = {
    {"a model without faces is empty and keeps the start box", [](Model&) {},
     [](const CSketchUpModelReader& reader) {
       EXPECT_TRUE(reader.GetFaces().empty());
       EXPECT_TRUE(reader.GetLayers().empty());
       // With no faces the bounds are never touched, so the minimum stays above the maximum.
       EXPECT_POINT_EQ(reader.GetBoundsMin(), (CSketchUpPoint{kLargest, kLargest, kLargest}));
       EXPECT_POINT_EQ(reader.GetBoundsMax(), (CSketchUpPoint{-kLargest, -kLargest, -kLargest}));
     }},
    {"a square root face is one polygon of four corners with q = 0",
     [](Model& m) {
       // A Textured front and a ColorizedTexture back both carry a texture, so both sides are
       // expected to count as textured.
       auto& front = m.AddMaterial("Brick", SUMaterialType_Textured, kRed);
       front.texture = &m.AddTexture("brick.png", 2.0, 3.0);
       auto& back = m.AddMaterial("Wood", SUMaterialType_ColorizedTexture, kBlue);
       back.texture = &m.AddTexture("wood.jpg", 0.5, 0.25);
       auto& face = m.AddFace(m.root, Square(2.0, 1.0));
       face.front = &front;
       face.back = &back;
     },
     [](const CSketchUpModelReader& reader) {
       const Faces faces = reader.GetFaces();
       ASSERT_EQ(faces.size(), 1u);
       const CSketchUpFaceRecord& face = faces[0];
       EXPECT_TRUE(face.m_isPolygon);
       EXPECT_TRUE(face.m_frontTextured);
       EXPECT_TRUE(face.m_backTextured);
       EXPECT_EQ(face.m_frontMaterial.m_textureFileName, "brick.png");
       // The texture scales are expected to come through unchanged from AddTexture's 2.0 and 3.0.
       EXPECT_EQ(face.m_frontMaterial.m_textureScaleS, 2.0);
       EXPECT_EQ(face.m_frontMaterial.m_textureScaleT, 3.0);
       EXPECT_EQ(face.m_backMaterial.m_name, "Wood");
       EXPECT_EQ(face.m_backMaterial.m_color.blue, 250);  // type 2 takes the colour
       EXPECT_POINT_EQ(face.m_normal, (CSketchUpPoint{0, 0, 1}));
       const std::vector<SUPoint3D> square = Square(2.0, 1.0);
       ASSERT_EQ(face.m_vertices.size(), 4u);
       for (size_t i = 0; i < 4; ++i) {
         EXPECT_POINT_EQ(face.m_vertices[i].m_position, Point(square[i]));
         const SUUVQ front = CSketchUpStandIn::FrontUVQ(square[i]);
         const SUUVQ back = CSketchUpStandIn::BackUVQ(square[i]);
         EXPECT_POINT_EQ(face.m_vertices[i].m_frontUVQ, (CSketchUpPoint{front.u, front.v, 0.0}));
         EXPECT_POINT_EQ(face.m_vertices[i].m_backUVQ, (CSketchUpPoint{back.u, back.v, 0.0}));
       }
       // Square(2.0, 1.0) spans 0..2 in x and y at height 1, as these bounds show.
       EXPECT_POINT_EQ(reader.GetBoundsMin(), (CSketchUpPoint{0, 0, 1}));
       EXPECT_POINT_EQ(reader.GetBoundsMax(), (CSketchUpPoint{2, 2, 1}));
     }},
    {"a face with a hole gives triangles that share layer, materials and normal, with the library's q",
     [](Model& m) {
       auto& material = m.AddMaterial("Tile", SUMaterialType_Textured, kRed);
       material.texture = &m.AddTexture("tile.png", 1.0, 1.0);
       auto& face = m.AddFace(m.root, Square(4.0));
       // The hole makes the reader use the triangulation instead of the outline: four points,
       // indices {0,1,2, 2,3,0} for two triangles, front STQ per point and no back STQ.
       face.AddHole({{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}});
       face.front = &material;
       face.layer = &m.AddLayer("Floors");
       face.SetTriangulation({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {0, 1, 2, 2, 3, 0},
                             {{0.1, 0.2, 0.5}, {0.3, 0.4, 0.6}, {0.5, 0.6, 0.7}, {0.7, 0.8, 0.9}}, {});
     },
     [](const CSketchUpModelReader& reader) {
       const Faces faces = reader.GetFaces();
       ASSERT_EQ(faces.size(), 2u);
       for (const auto& face : faces) {
         EXPECT_FALSE(face.m_isPolygon);
         EXPECT_EQ(face.m_layerName, "Floors");
         EXPECT_EQ(face.m_frontMaterial.m_name, "Tile");
         EXPECT_TRUE(face.m_frontTextured);
         EXPECT_FALSE(face.m_backTextured);
         EXPECT_POINT_EQ(face.m_normal, (CSketchUpPoint{0, 0, 1}));
         EXPECT_EQ(face.m_vertices.size(), 3u);
       }
       // The second triangle is indices 2,3,0, so its first corner is point 2 at (4,4,0) with STQ
       // (0.5,0.6,0.7). Its third corner is point 0 with (0.1,0.2,0.5). The library's q is kept
       // here, not set to 0.
       EXPECT_POINT_EQ(faces[1].m_vertices[0].m_position, (CSketchUpPoint{4, 4, 0}));
       EXPECT_POINT_EQ(faces[1].m_vertices[0].m_frontUVQ, (CSketchUpPoint{0.5, 0.6, 0.7}));
       EXPECT_POINT_EQ(faces[1].m_vertices[2].m_frontUVQ, (CSketchUpPoint{0.1, 0.2, 0.5}));
       // The back STQ list is empty, so every back UVQ is expected to be all zeros.
       EXPECT_POINT_EQ(faces[1].m_vertices[2].m_backUVQ, (CSketchUpPoint{}));
       EXPECT_POINT_EQ(reader.GetBoundsMax(), (CSketchUpPoint{4, 4, 0}));
     }},
    {"B in A at the root places A(B(p)) and turns the normal alike",
     [](Model& m) {
       // The face sits in b, and b sits in a at the root, so a is the outer transformation.
       auto& a = m.AddGroup(m.root, kA);
       auto& b = m.AddGroup(a.entities, kB);
       m.AddFace(b.entities, Square(1.0));
     },
     [](const CSketchUpModelReader& reader) {
       ExpectNestedFace(reader, kA, kB);
       EXPECT_TRUE(reader.GetFaces()[0].m_isPolygon);
     }},
    {"B in A inside a definition places A(B(p)) and turns the normal alike",
     [](Model& m) {
       auto& definition = m.AddDefinition("Nest");
       auto& a = m.AddGroup(definition.entities, kA);
       auto& b = m.AddGroup(a.entities, kB);
       m.AddFace(b.entities, Square(1.0));
       // The definition reaches the model only through this identity instance, so the expected
       // placement is the same as in the root case.
       m.AddInstance(m.root, definition, Identity());
     },
     [](const CSketchUpModelReader& reader) {
       ExpectNestedFace(reader, kA, kB);
       EXPECT_FALSE(reader.GetFaces()[0].m_isPolygon);  // copies carry no flags
     }},
    {"an instance T in group G places G(T(p))",
     [](Model& m) {
       auto& textured = m.AddMaterial("Tex", SUMaterialType_Textured, kRed);
       textured.texture = &m.AddTexture("t.png", 1, 1);
       auto& definition = m.AddDefinition("Box");
       // The definition's face has a textured front, yet the check expects neither side textured
       // on the placed copy.
       m.AddFace(definition.entities, Square(1.0)).front = &textured;
       auto& g = m.AddGroup(m.root, kG);
       m.AddInstance(g.entities, definition, kT);
     },
     [](const CSketchUpModelReader& reader) {
       ExpectNestedFace(reader, kG, kT);
       const Faces faces = reader.GetFaces();
       EXPECT_FALSE(faces[0].m_isPolygon || faces[0].m_frontTextured || faces[0].m_backTextured);
       // The definition's own u, v come along with q = 0.
       const SUUVQ uvq = CSketchUpStandIn::FrontUVQ(SUPoint3D{1, 1, 0});
       // Corner 2 of Square(1.0) is (1,1,0). Its u, v are taken from that untransformed definition
       // point, not from the placed position.
       EXPECT_POINT_EQ(faces[0].m_vertices[2].m_frontUVQ, (CSketchUpPoint{uvq.u, uvq.v, 0}));
     }},
    {"a painted instance keeps its definition's own materials",
     [](Model& m) {
       auto& definition = m.AddDefinition("Chair");
       m.AddFace(definition.entities, Square(1.0)).front =
           &m.AddMaterial("Oak", SUMaterialType_Colored, kRed);
       m.AddFace(definition.entities, Square(1.0, 1.0));
       auto& instance = m.AddInstance(m.root, definition, Identity());
       // The instance's material and layer are not handed down: the painted face keeps Oak, and
       // the unpainted one stays with an empty material name and layer name.
       instance.material = &m.AddMaterial("Paint", SUMaterialType_Colored, kBlue);
       instance.layer = &m.AddLayer("Furniture");
     },
     [](const CSketchUpModelReader& reader) {
       const Faces faces = reader.GetFaces();
       ASSERT_EQ(faces.size(), 2u);
       EXPECT_EQ(faces[0].m_frontMaterial.m_name, "Oak");
       EXPECT_EQ(faces[1].m_frontMaterial.m_name, "");
       EXPECT_EQ(faces[1].m_layerName, "");
     }},
    {"instances use the last definition of a name",
     [](Model& m) {
       // Two definitions share the name "Twin". The instance points at the later one, so only the
       // 5-unit square appears, with corner 2 at (5,5,0).
       m.AddFace(m.AddDefinition("Twin").entities, Square(1.0));
       auto& later = m.AddDefinition("Twin");
       m.AddFace(later.entities, Square(5.0));
       m.AddInstance(m.root, later, Identity());
     },
     [](const CSketchUpModelReader& reader) {
       const Faces faces = reader.GetFaces();
       ASSERT_EQ(faces.size(), 1u);
       EXPECT_POINT_EQ(faces[0].m_vertices[2].m_position, (CSketchUpPoint{5, 5, 0}));
     }},
    {"an instance of a definition listed later is placed; one of itself places nothing",
     [](Model& m) {
       auto& a = m.AddDefinition("A");
       auto& b = m.AddDefinition("B");
       // A instances B before B has any faces, and B is added after A. The root instance then
       // moves A by (1,0,0) and A moves B by (0,0,2), so corner (0,0,0) lands at (1,0,2).
       m.AddInstance(a.entities, b, Translation(0, 0, 2));
       m.AddFace(b.entities, Square(1.0));
       // B instancing itself must add no face, since the check expects exactly one.
       m.AddInstance(b.entities, b, Identity());
       m.AddInstance(m.root, a, Translation(1, 0, 0));
     },
     [](const CSketchUpModelReader& reader) {
       const Faces faces = reader.GetFaces();
       ASSERT_EQ(faces.size(), 1u);
       EXPECT_POINT_EQ(faces[0].m_vertices[0].m_position, (CSketchUpPoint{1, 0, 2}));
     }},
    {"an unpainted face in a painted group takes the group's material on both sides",
     [](Model& m) {
       auto& group = m.AddGroup(m.root, Identity());
       // Unlike the component instance above, the group's material fills any side of its faces
       // that has no material of its own.
       group.material = &m.AddMaterial("Paint", SUMaterialType_Colored, kBlue);
       m.AddFace(group.entities, Square(1.0));
       m.AddFace(group.entities, Square(1.0)).back = &m.AddMaterial("Own", SUMaterialType_Colored, kRed);
     },
     [](const CSketchUpModelReader& reader) {
       const Faces faces = reader.GetFaces();
       ASSERT_EQ(faces.size(), 2u);
       EXPECT_EQ(faces[0].m_frontMaterial.m_name, "Paint");
       EXPECT_EQ(faces[0].m_backMaterial.m_name, "Paint");
       EXPECT_EQ(faces[0].m_frontMaterial.m_color.blue, 250);
       EXPECT_EQ(faces[1].m_frontMaterial.m_name, "Paint");
       // The second face keeps its own back and takes the group's material only on the front.
       EXPECT_EQ(faces[1].m_backMaterial.m_name, "Own");
     }},
    {"opacity counts only when used; a type-1 material and no material stay grey",
     [](Model& m) {
       auto& unused = m.AddMaterial("Glass", SUMaterialType_Colored, kBlue);
       // Opacity is set but useOpacity is not, so the layer is expected to report 0.0. Smoke, with
       // useOpacity, reports 0.3.
       unused.opacity = 0.4;
       auto& used = m.AddMaterial("Smoke", SUMaterialType_Colored, kBlue);
       used.useOpacity = true;
       used.opacity = 0.3;
       // A Textured material with no texture attached still counts as the layer's material and
       // keeps its name, but its colour is expected to be the 204 grey.
       auto& textured = m.AddMaterial("Image", SUMaterialType_Textured, kRed);
       m.AddLayer("Glass").material = &unused;
       m.AddLayer("Smoke").material = &used;
       m.AddLayer("Image").material = &textured;
       m.AddLayer("Plain").visible = false;
       m.AddFace(m.root, Square(1.0));
     },
     [](const CSketchUpModelReader& reader) {
       // Layers come back in the order they were added: Glass, Smoke, Image, Plain.
       const auto layers = reader.GetLayers();
       ASSERT_EQ(layers.size(), 4u);
       EXPECT_EQ(layers[0].m_material.m_opacity, 0.0);
       EXPECT_EQ(layers[1].m_material.m_opacity, 0.3);
       EXPECT_TRUE(layers[2].m_hasMaterial);
       EXPECT_EQ(layers[2].m_material.m_name, "Image");
       for (const auto& material :
            {layers[2].m_material, layers[3].m_material, reader.GetFaces()[0].m_frontMaterial}) {
         // The textured Image material, the material-less Plain layer and the unpainted face all
         // share the same 204 grey with full alpha.
         EXPECT_EQ(material.m_color.red, 204);
         EXPECT_EQ(material.m_color.green, 204);
         EXPECT_EQ(material.m_color.blue, 204);
         EXPECT_EQ(material.m_color.alpha, 255);
       }
       EXPECT_FALSE(layers[3].m_hasMaterial);
       EXPECT_FALSE(layers[3].m_visible);
       EXPECT_TRUE(layers[0].m_visible);
     }},
};

// For each row, the fixture's NewModel supplies the model to build, then a new reader reads it;
// Read must succeed before the row's check runs.
TEST_F(SketchUpReaderTest, ReadsBuiltModels) {
  for (const ReadCase& row : kCases) {
    SCOPED_TRACE(row.name);
    row.build(NewModel());
    CSketchUpModelReader reader;
    EXPECT_TRUE(Read(reader));
    row.check(reader);
  }
}

}  // namespace
}  // namespace sketchup_test
