#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>

#include "CTempFolder.h"
#include "SketchUpTestSupport.h"

namespace sketchup_test {
namespace {

using Model = CSketchUpStandIn::Model;

// A model that makes the reader use every call it has: textured and coloured
// materials on layers, groups and faces, a face with a hole in its own layer,
// nested groups, and definitions placed at the root, in a group and inside
// another definition.
void BuildFullModel(Model& m) {
  // Every material type, texture, layer property and placement below gives some row something it
  // can lose.
  auto& brickTexture = m.AddTexture("brick.png", 2.0, 3.0);
  auto& brick = m.AddMaterial("Brick", SUMaterialType_Textured, SUColor{1, 2, 3, 4});
  brick.texture = &brickTexture;
  auto& wood = m.AddMaterial("Wood", SUMaterialType_ColorizedTexture, SUColor{90, 60, 30, 255});
  wood.texture = &m.AddTexture("wood.jpg", 0.5, 0.25);
  // Opacity is turned on so that the two opacity rows change the dump.
  wood.useOpacity = true;
  wood.opacity = 0.75;
  auto& paint = m.AddMaterial("Paint", SUMaterialType_Colored, SUColor{200, 10, 20, 255});
  auto& walls = m.AddLayer("Walls");
  walls.material = &wood;
  auto& holed = m.AddLayer("Holed");
  // An invisible layer lets the visibility row, which makes all layers visible, change the dump.
  holed.visible = false;
  auto& plain = m.AddLayer("Plain");
  plain.material = &paint;

  auto& window = m.AddDefinition("Window");
  auto& frame = m.AddGroup(window.entities, Translation(0, 0, 1));
  frame.material = &wood;
  auto& pane = m.AddFace(frame.entities, Square(1.0));
  pane.back = &brick;
  pane.layer = &walls;

  auto& house = m.AddDefinition("House");
  // Window is placed inside another definition here, in a group at 420, and House at the root at
  // 433.
  m.AddInstance(house.entities, window, QuarterTurns('z', 1));
  m.AddFace(house.entities, Square(3.0, 2.0)).front = &paint;

  auto& outer = m.AddGroup(m.root, Translation(10, 0, 0));
  outer.material = &paint;
  outer.layer = &plain;
  auto& inner = m.AddGroup(outer.entities, QuarterTurns('x', 1));
  auto& face = m.AddFace(inner.entities, Square(2.0));
  face.front = &brick;
  face.back = &wood;
  auto& placed = m.AddInstance(inner.entities, window, Translation(0, 3, 0));
  placed.material = &paint;
  placed.layer = &walls;

  auto& floor = m.AddFace(m.root, Square(4.0));
  // The floor is the only face with a hole. The mesh rows remove holed faces and the loop rows
  // clear only faces without holes, so the floor goes through the mesh calls and every other face
  // through its outer loop.
  floor.AddHole({{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}});
  floor.front = &brick;
  floor.back = &wood;
  floor.layer = &holed;
  // Four points, two triangles, and front and back STQ coordinates for each point.
  floor.SetTriangulation({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {0, 1, 2, 2, 3, 0},
                         {{0.1, 0.2, 0.5}, {0.3, 0.4, 0.6}, {0.5, 0.6, 0.7}, {0.7, 0.8, 0.9}},
                         {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}});

  m.AddInstance(m.root, house, Translation(0, 0, -5));
}

template <typename Each>
void ForEachEntities(Model& m, Each each) {
  each(m.root);
  for (auto& definition : m.allDefinitions) each(definition.entities);
  for (auto& group : m.allGroups) each(group.entities);
}

template <typename Each>
void ForEachElement(Model& m, Each each) {
  // Visits groups, instances and faces through their shared Element base, where layer and material
  // live.
  for (auto& group : m.allGroups) each(static_cast<sustandin::Element&>(group));
  for (auto& instance : m.allInstances) each(static_cast<sustandin::Element&>(instance));
  for (auto& face : m.allFaces) each(static_cast<sustandin::Element&>(face));
}

void NoNames(Model& m) {
  for (auto& layer : m.allLayers) layer.name.clear();
  for (auto& material : m.allMaterials) material.name.clear();
  for (auto& texture : m.allTextures) texture.fileName.clear();
  for (auto& definition : m.allDefinitions) definition.name.clear();
}

void NoInstances(Model& m) {
  ForEachEntities(m, [](sustandin::Entities& e) { e.instances.clear(); });
}

void NoPolygonCorners(Model& m) {
  for (auto& face : m.allFaces) {
    // Only faces without an inner loop are cleared, since the holed floor does not use its loop
    // corners.
    if (face.inner.empty()) face.outer.vertices.clear();
  }
}

void NoHoledFaces(Model& m) {
  ForEachEntities(m, [](sustandin::Entities& e) {
    e.faces.erase(
        std::remove_if(e.faces.begin(), e.faces.end(), [](sustandin::Face* f) { return !f->inner.empty(); }),
        e.faces.end());
  });
}

// Blanks the texture coordinates that a UV helper gave in a read's dump:
// those of every record but the holed floor's triangles.
void BlankHelperUVQ(std::string& dump, bool front, bool back) {
  // Works line by line. A line starting "face " begins a record, and every record except "face
  // Holed" counts as helper-made. Indented lines of those records get their front and/or back text
  // replaced with a zero point.
  std::string out;
  bool fromHelper = false;
  size_t start = 0;
  while (start < dump.size()) {
    const size_t end = dump.find('\n', start);
    std::string line = dump.substr(start, end - start);
    if (line.rfind("face ", 0) == 0) fromHelper = line.rfind("face Holed", 0) != 0;
    if (fromHelper && line.rfind("  ", 0) == 0) {
      const size_t frontAt = line.find(" front ");
      const size_t backAt = line.find(" back ");
      const std::string zero = Text(CSketchUpPoint{});
      line = line.substr(0, frontAt) + " front " +
             (front ? zero : line.substr(frontAt + 7, backAt - frontAt - 7)) + " back " +
             (back ? zero : line.substr(backAt + 6));
    }
    out += line + "\n";
    start = end + 1;
  }
  dump = out;
}

// One row for each library call.
struct FailureCase {
  const char* call;
  // The change to the model after which a whole read gives what the failing
  // read must give; null when nothing may be lost.
  std::function<void(Model&)> without;
  // For what no model change can say: a change to the expected dump.
  std::function<void(std::string&)> adjust;
};

// A named null for rows where the failing read must match the full dump unchanged.
const std::nullptr_t kNothingLost = nullptr;

const FailureCase kFailures[] = {
    {"SUStringCreate",
     [](Model& m) {
       // Losing strings is expected to lose instances as well, in line with the definition-name
       // row.
       NoNames(m);
       NoInstances(m);
     },
     nullptr},
    {"SUStringGetUTF8Length", NoNames, nullptr},
    {"SUStringGetUTF8", NoNames, nullptr},
    {"SUModelGetEntities", [](Model& m) { m.root = {}; }, nullptr},
    {"SUModelGetNumLayers", [](Model& m) { m.layers.clear(); }, nullptr},
    {"SUModelGetLayers", [](Model& m) { m.layers.clear(); }, nullptr},
    {"SUModelGetNumComponentDefinitions", [](Model& m) { m.definitions.clear(); }, nullptr},
    {"SUModelGetComponentDefinitions", [](Model& m) { m.definitions.clear(); }, nullptr},
    {"SUTextureWriterCreate", kNothingLost, nullptr},
    {"SUTextureWriterLoadEntity", kNothingLost, nullptr},
    {"SULayerToEntity", kNothingLost, nullptr},
    {"SULayerGetName",
     [](Model& m) {
       for (auto& l : m.allLayers) l.name.clear();
     },
     nullptr},
    {"SULayerGetMaterial",
     [](Model& m) {
       for (auto& l : m.allLayers) l.material = nullptr;
     },
     nullptr},
    {"SULayerGetVisibility",
     [](Model& m) {
       for (auto& l : m.allLayers) l.visible = true;
     },
     nullptr},
    {"SUMaterialGetName",
     [](Model& m) {
       for (auto& x : m.allMaterials) x.name.clear();
     },
     nullptr},
    {"SUMaterialGetType",
     [](Model& m) {
       for (auto& x : m.allMaterials) x.type = SUMaterialType_Colored;
     },
     nullptr},
    {"SUMaterialGetColor",
     [](Model& m) {
       for (auto& x : m.allMaterials) x.color = SUColor{204, 204, 204, 255};
     },
     nullptr},
    {"SUMaterialGetUseOpacity",
     [](Model& m) {
       for (auto& x : m.allMaterials) x.useOpacity = false;
     },
     nullptr},
    {"SUMaterialGetOpacity",
     [](Model& m) {
       for (auto& x : m.allMaterials) x.useOpacity = false;
     },
     nullptr},
    {"SUMaterialGetTexture",
     [](Model& m) {
       for (auto& x : m.allMaterials) x.texture = nullptr;
     },
     nullptr},
    {"SUTextureGetFileName",
     [](Model& m) {
       for (auto& t : m.allTextures) t.fileName.clear();
     },
     nullptr},
    {"SUTextureGetDimensions",
     [](Model& m) {
       for (auto& t : m.allTextures) t.sScale = t.tScale = 0.0;
     },
     nullptr},
    {"SUComponentDefinitionGetName", NoInstances, nullptr},
    {"SUComponentDefinitionGetEntities",
     [](Model& m) {
       for (auto& d : m.allDefinitions) d.entities = {};
     },
     nullptr},
    {"SUEntitiesGetNumInstances", NoInstances, nullptr},
    {"SUEntitiesGetInstances", NoInstances, nullptr},
    {"SUComponentInstanceGetDefinition", NoInstances, nullptr},
    {"SUComponentInstanceGetTransform",
     [](Model& m) {
       for (auto& i : m.allInstances) i.transform = Identity();
     },
     nullptr},
    {"SUComponentInstanceToDrawingElement", kNothingLost, nullptr},
    {"SUGroupToDrawingElement",
     [](Model& m) {
       for (auto& g : m.allGroups) g.layer = nullptr, g.material = nullptr;
     },
     nullptr},
    {"SUFaceToDrawingElement",
     [](Model& m) {
       for (auto& f : m.allFaces) f.layer = nullptr;
     },
     nullptr},
    {"SUDrawingElementGetLayer", [](Model& m) { ForEachElement(m, [](auto& e) { e.layer = nullptr; }); },
     nullptr},
    {"SUDrawingElementGetMaterial",
     [](Model& m) { ForEachElement(m, [](auto& e) { e.material = nullptr; }); }, nullptr},
    {"SUEntitiesGetNumGroups", [](Model& m) { ForEachEntities(m, [](auto& e) { e.groups.clear(); }); },
     nullptr},
    {"SUEntitiesGetGroups", [](Model& m) { ForEachEntities(m, [](auto& e) { e.groups.clear(); }); }, nullptr},
    {"SUGroupGetEntities",
     [](Model& m) {
       for (auto& g : m.allGroups) g.entities = {};
     },
     nullptr},
    {"SUGroupGetTransform",
     [](Model& m) {
       for (auto& g : m.allGroups) g.transform = Identity();
     },
     nullptr},
    {"SUEntitiesGetNumFaces", [](Model& m) { ForEachEntities(m, [](auto& e) { e.faces.clear(); }); },
     nullptr},
    {"SUEntitiesGetFaces", [](Model& m) { ForEachEntities(m, [](auto& e) { e.faces.clear(); }); }, nullptr},
    {"SUFaceGetFrontMaterial",
     [](Model& m) {
       for (auto& f : m.allFaces) f.front = nullptr;
     },
     nullptr},
    {"SUFaceGetBackMaterial",
     [](Model& m) {
       for (auto& f : m.allFaces) f.back = nullptr;
     },
     nullptr},
    {"SUFaceGetNormal",
     [](Model& m) {
       for (auto& f : m.allFaces) f.normal = SUVector3D{};
     },
     nullptr},
    {"SUFaceGetUVHelper", kNothingLost, [](std::string& dump) { BlankHelperUVQ(dump, true, true); }},
    {"SUUVHelperGetFrontUVQ", kNothingLost, [](std::string& dump) { BlankHelperUVQ(dump, true, false); }},
    {"SUUVHelperGetBackUVQ", kNothingLost, [](std::string& dump) { BlankHelperUVQ(dump, false, true); }},
    {"SUFaceGetNumInnerLoops",
     [](Model& m) {
       for (auto& f : m.allFaces) f.inner.clear();
     },
     nullptr},
    {"SUFaceGetOuterLoop", NoPolygonCorners, nullptr},
    {"SULoopGetNumVertices", NoPolygonCorners, nullptr},
    {"SULoopGetVertices", NoPolygonCorners, nullptr},
    {"SUVertexGetPosition", NoPolygonCorners, nullptr},
    {"SUMeshHelperCreateWithTextureWriter", NoHoledFaces, nullptr},
    {"SUMeshHelperGetNumVertices", NoHoledFaces, nullptr},
    {"SUMeshHelperGetVertices", NoHoledFaces, nullptr},
    {"SUMeshHelperGetNumTriangles", NoHoledFaces, nullptr},
    {"SUMeshHelperGetVertexIndices", NoHoledFaces, nullptr},
    {"SUMeshHelperGetFrontSTQCoords",
     [](Model& m) {
       for (auto& f : m.allFaces) f.meshFrontSTQ.assign(f.meshPoints.size(), SUPoint3D{});
     },
     nullptr},
    {"SUMeshHelperGetBackSTQCoords",
     [](Model& m) {
       for (auto& f : m.allFaces) f.meshBackSTQ.assign(f.meshPoints.size(), SUPoint3D{});
     },
     nullptr},
};

std::string EmptyDump() {
  // A reader that was never used, so its dump is the empty result.
  CSketchUpModelReader untouched;
  return Dump(untouched);
}

TEST_F(SketchUpReaderTest, AFailingCallDropsOnlyWhatItDelivers) {
  BuildFullModel(NewModel("full.skp"));
  CSketchUpModelReader full;
  ASSERT_TRUE(Read(full, "full.skp"));
  const std::string fullDump = Dump(full);

  // Every call of a full read has its row, but for the library's start and
  // stop, the opening (below) and the releases, which deliver nothing.
  const std::set<std::string> exempt = {"SUInitialize",      "SUTerminate",        "SUModelCreateFromFile",
                                        "SUStringRelease",   "SUModelRelease",     "SUTextureWriterRelease",
                                        "SUUVHelperRelease", "SUMeshHelperRelease"};
  std::set<std::string> listed;
  for (const FailureCase& row : kFailures) listed.insert(row.call);
  std::set<std::string> made;
  // Every call made, except the exempt ones, must have a failure row.
  for (const auto& [name, count] : m_standIn.Calls()) {
    made.insert(name);
    if (exempt.count(name) == 0) {
      EXPECT_EQ(listed.count(name), 1u) << name << " has no failure row";
    }
  }

  for (const FailureCase& row : kFailures) {
    SCOPED_TRACE(row.call);
    // The reverse check: a row for a call the full read never makes would test nothing.
    EXPECT_EQ(made.count(row.call), 1u) << "the full read never makes this call";
    std::string expected = fullDump;
    if (row.without) {
      Model& without = NewModel("without.skp");
      BuildFullModel(without);
      row.without(without);
      CSketchUpModelReader reader;
      ASSERT_TRUE(Read(reader, "without.skp"));
      expected = Dump(reader);
      // If the model change did not alter the dump, the row would pass without testing anything.
      EXPECT_NE(expected, fullDump) << "the model change loses nothing";
    }
    if (row.adjust) {
      row.adjust(expected);
      EXPECT_NE(expected, fullDump) << "the adjustment loses nothing";
    }
    // Only this one call fails. Clearing the failure before the comparison keeps it from reaching
    // the next row.
    m_standIn.FailCall(row.call);
    CSketchUpModelReader failing;
    // A single failing call must not make the whole read fail.
    EXPECT_TRUE(Read(failing, "full.skp"));
    m_standIn.ClearFailures();
    EXPECT_EQ(Dump(failing), expected);
  }
}

TEST_F(SketchUpReaderTest, AModelThatCannotBeOpenedGivesFalseAndNothing) {
  BuildFullModel(NewModel("full.skp"));
  const CString onDisk = CTempFolder::Path() + "SketchUpReaderTest-real.skp";
  // A real file on disk that was never handed to NewModel.
  std::ofstream(onDisk.GetString(), std::ios::binary) << "\x0f\x00\xff\xfeSketchUp Model";

  CSketchUpModelReader unregistered;
  EXPECT_FALSE(Read(unregistered, "elsewhere.skp"));
  EXPECT_EQ(Dump(unregistered), EmptyDump());

  CSketchUpModelReader real;
  EXPECT_FALSE(Read(real, onDisk.str()));
  EXPECT_EQ(Dump(real), EmptyDump());

  // The open call fails with a specific error code.
  m_standIn.FailCall("SUModelCreateFromFile", SU_UNREADABLE_FILE);
  CSketchUpModelReader failing;
  EXPECT_FALSE(Read(failing, "full.skp"));
  EXPECT_EQ(Dump(failing), EmptyDump());
  m_standIn.ClearFailures();

  // A reader keeps nothing from an earlier read.
  ASSERT_TRUE(Read(failing, "full.skp"));
  // A failed read after a good one must leave nothing from the good one.
  EXPECT_FALSE(Read(failing, "elsewhere.skp"));
  EXPECT_EQ(Dump(failing), EmptyDump());
}

TEST_F(SketchUpReaderTest, ANullLayerEndsTheLayerList) {
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    Model& m = NewModel();
    BuildFullModel(m);
    // Layer k comes back null, so only the first k layers are kept. The face count does not
    // change.
    m.nullLayerAt = k;
    CSketchUpModelReader reader;
    ASSERT_TRUE(Read(reader));
    const auto layers = reader.GetLayers();
    ASSERT_EQ(layers.size(), static_cast<size_t>(k));
    for (int i = 0; i < k; ++i)
      EXPECT_EQ(layers[static_cast<size_t>(i)].m_name, m.layers[static_cast<size_t>(i)]->name);
    EXPECT_EQ(reader.GetFaces().size(), 6u);  // the faces do not depend on the list
  }
}

TEST_F(SketchUpReaderTest, NamesComeBackExact) {
  // An empty name, a one-character name, a 300-character name, and a name of non-ASCII UTF-8 bytes
  // must each come back byte for byte.
  const std::vector<std::string> names = {"", "x", std::string(300, 'n'),
                                          "Gr\xc3\xb6\xc3\x9f"
                                          "e \xe2\x9c\x93 \xe6\x97\xa5"
                                          "\xf0\x9f\x8f\xa0"};
  Model& m = NewModel();
  for (const auto& name : names) m.AddLayer(name);
  CSketchUpModelReader reader;
  ASSERT_TRUE(Read(reader));
  const auto layers = reader.GetLayers();
  ASSERT_EQ(layers.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(layers[i].m_name, names[i]);
}

}  // namespace
}  // namespace sketchup_test
