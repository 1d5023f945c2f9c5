// SketchUp import through the scene: one template per model file, and one
// object per layer. The models are built in the SketchUp stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CModelImporter.h"
#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CSketchUpStandIn.h"
#include "GLTestContext.h"
#include "SketchUpTestSupport.h"

namespace {

// Checks how CScene turns SketchUp models held by the fixture's m_standIn into Qor3D objects, by
// reading back each object's recorded GL commands. ImportFile and ImportRotatedModel go through a
// template kept in the scene's loaded-object list under the path as given. ImportSketchUpLayers
// returns one object per listed layer and keeps no template. Each test adds a model to m_standIn,
// imports it, then checks command sequences, sizes and the globals g_importScale, g_importCenter
// and g_importMax. The test owns every returned object through Owned, and the scene is destroyed
// before m_standIn.Balanced() is checked.
typedef CQor3DGLCommand Cmd;
typedef std::unique_ptr<CQor3DObject> Owned;
using sketchup_test::Square;

// A value copy of one recorded command's opcode and four operands, so tests can compare plain
// numbers.
struct Command {
  int opcode;
  double a, b, c, d;
};

// Copies the commands by index in recording order, because the tests address them by position.
std::vector<Command> Commands(const CQor3DObject* object) {
  std::vector<Command> out;
  const CQor3DGLCommandArray& commands = object->GetCommands();
  for (int i = 0; i < commands.GetSize(); ++i)
    out.push_back({commands[i]->GetOpcode(), commands[i]->GetA(), commands[i]->GetB(), commands[i]->GetC(),
                   commands[i]->GetD()});
  return out;
}

std::vector<int> Opcodes(const CQor3DObject* object) {
  std::vector<int> out;
  for (const Command& command : Commands(object)) out.push_back(command.opcode);
  return out;
}

// Filtering keeps the recording order, so normals[0] belongs to the first face added to the model.
std::vector<Command> Only(const CQor3DObject* object, int opcode) {
  std::vector<Command> out;
  for (const Command& command : Commands(object))
    if (command.opcode == opcode) out.push_back(command);
  return out;
}

// The extent of the recorded vertices on each axis.
std::vector<double> Span(const CQor3DObject* object) {
  // Starting at HUGE_VAL lets the first vertex set both bounds; with no kVertex command at all,
  // each returned entry is negative infinity.
  double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
  double high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (const Command& v : Only(object, Cmd::kVertex)) {
    const double p[3] = {v.a, v.b, v.c};
    for (int i = 0; i < 3; ++i) {
      low[i] = std::min(low[i], p[i]);
      high[i] = std::max(high[i], p[i]);
    }
  }
  // For the unit box, x runs from -0.5 to 0.5, giving a span of 1.0.
  return {high[0] - low[0], high[1] - low[1], high[2] - low[2]};
}

// The command is copied once into c_ so the expression is evaluated only once, and do/while(0)
// makes the macro a single statement.
#define EXPECT_COMMAND(command, op, x, y, z, w) \
  do {                                          \
    const Command c_ = (command);               \
    EXPECT_EQ(c_.opcode, op);                   \
    EXPECT_DOUBLE_EQ(c_.a, x);                  \
    EXPECT_DOUBLE_EQ(c_.b, y);                  \
    EXPECT_DOUBLE_EQ(c_.c, z);                  \
    EXPECT_DOUBLE_EQ(c_.d, w);                  \
  } while (0)

// These are 8-bit RGBA values; the diffuse operands are each byte over 255, so kRose becomes 1.0,
// 0.0, 0.2, 1.0 and kSea becomes 0.0, 0.4, 1.0, 128/255.
const SUColor kRose{255, 0, 51, 255};
const SUColor kSea{0, 102, 255, 128};

// The corners run counterclockwise as seen from +z at height z, and this order fixes which corner
// lands at which vertex command.
std::vector<SUPoint3D> Rectangle(double x, double y, double z) {
  return {{0, 0, z}, {x, 0, z}, {x, y, z}, {0, y, z}};
}

class CSceneSketchUpImportTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    // A fresh scene per test means no template carries over from an earlier test.
    m_scene = std::make_unique<CScene>();
  }
  void TearDown() override {
    // The scene goes first so that whatever it still holds is released before Balanced is checked.
    m_scene.reset();
    EXPECT_TRUE(m_standIn.Balanced());
    GLTest::TearDown();
  }

  // A 4 x 2 x 1 box given by its floor (normal +z, toward the inside) and
  // its roof (normal +z, outward), and a face through the centre whose
  // normal lies in its own plane: 777 turns the floor's normal only.
  CSketchUpStandIn::Model& BoxModel(const std::string& path) {
    // Only the floor gets a material, Rose on its front; the faces are recorded in the order they
    // are added here.
    CSketchUpStandIn::Model& m = m_standIn.AddModel(path);
    m.AddFace(m.root, Rectangle(4, 2, 0)).front = &m.AddMaterial("Rose", SUMaterialType_Colored, kRose);
    m.AddFace(m.root, Rectangle(4, 2, 1));
    m.AddFace(m.root, {{0, 1, 0.5}, {4, 1, 0.5}, {4, 1, 0.7}}).normal = SUVector3D{0, 0, 1};
    return m;
  }
  Owned Import(const std::string& path, int mode = 0) {
    return Owned(m_scene->ImportFile(path.c_str(), mode));
  }
  // Counts the templates in the scene's loaded list; zero means nothing was cached.
  int TemplateCount() { return static_cast<int>(m_scene->GetLoadedObjectList()->GetSize()); }
  std::vector<Owned> ImportLayers(const std::string& path, int mode = 0) {
    std::vector<Owned> out;
    // Each returned pointer is taken over by exactly one Owned, keeping the returned order.
    for (CQor3DObject* object : m_scene->ImportSketchUpLayers(path.c_str(), mode)) out.emplace_back(object);
    return out;
  }

  CSketchUpStandIn m_standIn;
  std::unique_ptr<CScene> m_scene;
};

TEST_F(CSceneSketchUpImportTest, ModelBecomesATemplateOfPolygonsInTheUnitBox) {
  BoxModel("Models/Box.SKP");
  Owned first = Import("Models/Box.SKP");
  Owned second = Import("Models/Box.SKP");
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(m_scene->GetLastImportError().IsEmpty()) << m_scene->GetLastImportError().GetString();
  EXPECT_EQ(first->GetTypeCode(), 16);
  // The file was opened once, by the name as given; the second import found
  // the template by that name.
  EXPECT_EQ(m_standIn.Calls().at("SUModelCreateFromFile"), 1);
  ASSERT_EQ(TemplateCount(), 1);
  CQor3DObject* model = m_scene->GetLoadedObjectList()->GetAt(0.0);
  EXPECT_EQ(model->GetModelName(), CString("Models/Box.SKP"));
  // The second object draws through the template's geometry display list.
  EXPECT_EQ(second->GetAlternateDisplayList(), model->GetGeometryDisplayList());
  // Without proportional import, every axis of the object is sized to 1.
  EXPECT_DOUBLE_EQ(first->GetSizeX(), 1.0);
  EXPECT_DOUBLE_EQ(first->GetSizeZ(), 1.0);

  const std::vector<Command> commands = Commands(first.get());
  // The count is framing (push, disable) plus nine commands per face (six material commands,
  // begin, normal, end), then 4 + 4 + 3 vertices, then enable and pop.
  ASSERT_EQ(commands.size(), 2u + 3u * 9u + 4u + 4u + 3u + 2u);
  EXPECT_EQ(commands[0].opcode, Cmd::kPushMatrix);
  EXPECT_EQ(commands[1].opcode, Cmd::kDisableColorMaterial);
  // The floor: its front colour on both sides, then black specular, ambient
  // and emission, texturing off and the scene's shininess.
  EXPECT_COMMAND(commands[2], Cmd::kBothDiffuse, 1.0, 0.0, 0.2, 1.0);
  EXPECT_COMMAND(commands[3], Cmd::kBothSpecular, 0, 0, 0, 1);
  EXPECT_COMMAND(commands[4], Cmd::kBothAmbient, 0, 0, 0, 1);
  EXPECT_COMMAND(commands[5], Cmd::kBothEmission, 0, 0, 0, 1);
  EXPECT_EQ(commands[6].opcode, Cmd::kDisableTexture);
  EXPECT_COMMAND(commands[7], Cmd::kBothShininess, 10.0, 0, 0, 0);
  EXPECT_EQ(commands[8].opcode, Cmd::kBeginPolygon);
  EXPECT_COMMAND(commands[9], Cmd::kNormal, 0, 0, 1, 0);
  // The corners of the box land on the unit box's.
  EXPECT_COMMAND(commands[10], Cmd::kVertex, -0.5, -0.5, -0.5, 0);
  // The floor's third corner (4,2,0) maps to ((4-2)/4, (2-1)/2, (0-0.5)/1) = (0.5, 0.5, -0.5).
  EXPECT_COMMAND(commands[12], Cmd::kVertex, 0.5, 0.5, -0.5, 0);
  EXPECT_EQ(commands[14].opcode, Cmd::kEndPolygon);
  // A face without a material is drawn in the reader's grey.
  EXPECT_COMMAND(commands[15], Cmd::kBothDiffuse, 0.8, 0.8, 0.8, 1.0);
  // The roof's block starts at 15, and this is its third corner (4,2,1).
  EXPECT_COMMAND(commands[25], Cmd::kVertex, 0.5, 0.5, 0.5, 0);
  EXPECT_EQ(commands[commands.size() - 2].opcode, Cmd::kEnableColorMaterial);
  EXPECT_EQ(commands.back().opcode, Cmd::kPopMatrix);
  // The centre's x is the midpoint of 0..4, and the maximum y is the box's 2.
  EXPECT_FLOAT_EQ(g_importCenter[0], 2.0f);
  EXPECT_FLOAT_EQ(g_importMax[1], 2.0f);
}

TEST_F(CSceneSketchUpImportTest, ProportionalImportKeepsTheProportions) {
  BoxModel("box.skp");
  m_scene->SetProportionalImport(true);
  // Clearing the scale first shows that the 0.25 below was written by this import.
  g_importScale = 0.0f;
  Owned proportional = Import("box.skp");
  ASSERT_TRUE(proportional);
  // The scale is 1 over the largest extent, 4, which gives sizes 4, 2 and 1 times 0.25.
  EXPECT_FLOAT_EQ(g_importScale, 0.25f);
  const double expected[3] = {1.0, 0.5, 0.25};
  const double size[3] = {proportional->GetSizeX(), proportional->GetSizeY(), proportional->GetSizeZ()};
  const double remembered[3] = {proportional->GetRememberedSizeX(), proportional->GetRememberedSizeY(),
                                proportional->GetRememberedSizeZ()};
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(size[i], expected[i]) << i;
    EXPECT_DOUBLE_EQ(remembered[i], expected[i]) << i;
  }
  // The geometry stays in the unit box; the size gives the proportions.
  EXPECT_EQ(Span(proportional.get()), (std::vector<double>{1.0, 1.0, 1.0}));

  // A separate scene without proportional import reads the file on its own and keeps unit sizes.
  CScene plainScene;
  Owned plain(plainScene.ImportFile("box.skp", 0));
  ASSERT_TRUE(plain);
  EXPECT_DOUBLE_EQ(plain->GetSizeX(), 1.0);
  EXPECT_DOUBLE_EQ(plain->GetSizeY(), 1.0);
  EXPECT_DOUBLE_EQ(plain->GetSizeZ(), 1.0);
  EXPECT_DOUBLE_EQ(plain->GetRememberedSizeY(), 1.0);
}

TEST_F(CSceneSketchUpImportTest, NormalsFollowTheMode) {
  BoxModel("box.skp");
  const struct {
    int mode;
    double floor, roof, middle;
  } cases[] = {{0, 1, 1, 1}, {1, 1, 1, 1}, {776, 1, 1, 1}, {888, -1, -1, -1}, {777, -1, 1, 1}};
  for (const auto& c : cases) {
    CScene scene;
    Owned object(scene.ImportFile("box.skp", c.mode));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetTypeCode(), c.mode == 1 ? 9 : 16);
    const std::vector<Command> normals = Only(object.get(), Cmd::kNormal);
    ASSERT_EQ(normals.size(), 3u);
    EXPECT_EQ(normals[0].c, c.floor) << c.mode;
    EXPECT_EQ(normals[1].c, c.roof) << c.mode;
    EXPECT_EQ(normals[2].c, c.middle) << c.mode;
    // The floor normal's x stays 0 in every mode.
    EXPECT_EQ(normals[0].a, 0.0);
  }
}

TEST_F(CSceneSketchUpImportTest, RotatedModelIsTurnedAndScaledAlikeOnEveryAxis) {
  BoxModel("box.skp");
  m_scene->SetProportionalImport(true);
  Owned object(m_scene->ImportRotatedModel("box.skp", 16, 0.0, 90.0, 180.0));
  ASSERT_TRUE(object);
  const std::vector<int> opcodes = Opcodes(object.get());
  ASSERT_GE(opcodes.size(), 5u);
  // The three rotations come straight after the push, before any material command.
  EXPECT_EQ((std::vector<int>(opcodes.begin(), opcodes.begin() + 5)),
            (std::vector<int>{Cmd::kPushMatrix, Cmd::kRotate, Cmd::kRotate, Cmd::kRotate,
                              Cmd::kDisableColorMaterial}));
  const std::vector<Command> rotations = Only(object.get(), Cmd::kRotate);
  // rotations[1] turns 90 about y and rotations[2] turns 180 about z; rotations[0], with angle 0,
  // is not checked.
  EXPECT_COMMAND(rotations[1], Cmd::kRotate, 90.0, 0, 1, 0);
  EXPECT_COMMAND(rotations[2], Cmd::kRotate, 180.0, 0, 0, 1);
  EXPECT_EQ(opcodes.back(), Cmd::kPopMatrix);
  // Unlike the proportional ImportFile, this path scales the geometry itself, by 0.25.
  EXPECT_EQ(Span(object.get()), (std::vector<double>{1.0, 0.5, 0.25}));
  CQor3DObject* model = m_scene->GetLoadedObjectList()->GetAt(0.0);
  // The cached template keeps its unit size.
  EXPECT_DOUBLE_EQ(model->GetSizeY(), 1.0);
  EXPECT_DOUBLE_EQ(model->GetRememberedSizeY(), 1.0);
}

TEST_F(CSceneSketchUpImportTest, FlatModelKeepsItsFlatAxis) {
  CSketchUpStandIn::Model& m = m_standIn.AddModel("flat.skp");
  // The only face lies at z = 3, so the z extent is zero.
  m.AddFace(m.root, Rectangle(4, 2, 3));
  Owned object = Import("flat.skp");
  ASSERT_TRUE(object);
  ASSERT_EQ(object->GetTypeCode(), 16) << m_scene->GetLastImportError().GetString();
  for (const Command& v : Only(object.get(), Cmd::kVertex)) EXPECT_EQ(v.c, 0.0);
  // The flat axis comes out at 0 with zero span, while x and y are stretched to 1.
  EXPECT_EQ(Span(object.get()), (std::vector<double>{1.0, 1.0, 0.0}));
}

TEST_F(CSceneSketchUpImportTest, UnreadableModelsGiveACubeAndCacheNothing) {
  // No face: the reader's box keeps its start values.
  m_standIn.AddModel("empty.skp").AddLayer("Layer0");
  // A face without corners holds no vertex either.
  CSketchUpStandIn::Model& hollow = m_standIn.AddModel("hollow.skp");
  hollow.AddFace(hollow.root, {});
  // Beyond the working values' range.
  CSketchUpStandIn::Model& huge = m_standIn.AddModel("huge.skp");
  // Corners with size 1e300.
  huge.AddFace(huge.root, Square(1e300));
  CSketchUpStandIn::Model& nan = m_standIn.AddModel("nan.skp");
  nan.AddFace(nan.root, Square(1.0)).normal = SUVector3D{0, 0, NAN};
  // Proportional import is on, so an unchanged scale shows that a failed read left it alone.
  const float scaleBefore = g_importScale = 0.5f;
  m_scene->SetProportionalImport(true);
  // missing.skp is never added to m_standIn, so it cannot be opened.
  for (const char* path : {"missing.skp", "empty.skp", "hollow.skp", "huge.skp", "nan.skp"}) {
    Owned object = Import(path);
    ASSERT_TRUE(object) << path;
    // Each failure still returns an object, with type code 4, and the error text names the path.
    EXPECT_EQ(object->GetTypeCode(), 4) << path;
    EXPECT_NE(m_scene->GetLastImportError().Find(path), -1) << path;
    EXPECT_EQ(TemplateCount(), 0) << path;
    EXPECT_EQ(g_importScale, scaleBefore) << path;
  }
  // A model that can be read now is read at the next import.
  BoxModel("missing.skp");
  // Nothing was cached for the failed path, so the model added since is now read.
  Owned repaired = Import("missing.skp");
  EXPECT_EQ(repaired->GetTypeCode(), 16);
  EXPECT_EQ(TemplateCount(), 1);
  EXPECT_TRUE(m_scene->GetLastImportError().IsEmpty());
}

// ---- One object per layer ----

TEST_F(CSceneSketchUpImportTest, LayersGiveOneObjectEachInTheirOrder) {
  CSketchUpStandIn::Model& m = m_standIn.AddModel("house.skp");
  auto& walls = m.AddLayer("Walls");
  m.AddLayer("Empty");
  auto& roof = m.AddLayer("Roof");
  auto& duplicate = m.AddLayer("Walls");
  // This layer exists in allLayers but was not added through AddLayer.
  sustandin::Layer& elsewhere = m.allLayers.emplace_back();  // not in the model's list
  elsewhere.name = "Nowhere";
  m.AddFace(m.root, Rectangle(4, 2, 0)).layer = &roof;
  m.AddFace(m.root, Rectangle(4, 2, 1)).layer = &walls;
  m.AddFace(m.root, Rectangle(2, 2, 1)).layer = &duplicate;
  m.AddFace(m.root, Rectangle(1, 1, 0.5)).layer = &elsewhere;
  m.AddFace(m.root, Rectangle(1, 1, 0.25));  // on no layer

  for (int mode : {0, 1}) {
    std::vector<Owned> objects = ImportLayers("house.skp", mode);
    EXPECT_TRUE(m_scene->GetLastImportError().IsEmpty());
    // One object per listed layer: Walls, Empty, Roof and the second Walls, in that order.
    ASSERT_EQ(objects.size(), 4u);
    // Layer import caches no template in either mode.
    EXPECT_EQ(TemplateCount(), 0);
    for (const Owned& object : objects) {
      EXPECT_EQ(object->GetTypeCode(), mode == 1 ? 9 : 16);
      EXPECT_TRUE(object->HasOwnGeometry());
      EXPECT_EQ(object->GetScaleFactorX(), 1.0);
      EXPECT_EQ(object->GetScaleFactorZ(), 1.0);
      // Layer objects carry no model name but have their own geometry display list.
      EXPECT_TRUE(object->GetModelName().IsEmpty());
      EXPECT_NE(object->GetGeometryDisplayList(), 0u);
    }
    // Both "Walls" faces go to the first layer of that name; the faces on
    // a layer the model does not list, or on none, go nowhere.
    EXPECT_EQ(Only(objects[0].get(), Cmd::kBeginPolygon).size(), 2u);
    EXPECT_EQ(Only(objects[2].get(), Cmd::kBeginPolygon).size(), 1u);
    const std::vector<int> empty{Cmd::kPushMatrix, Cmd::kDisableColorMaterial, Cmd::kEnableColorMaterial,
                                 Cmd::kPopMatrix};
    EXPECT_EQ(Opcodes(objects[1].get()), empty);
    EXPECT_EQ(Opcodes(objects[3].get()), empty);
  }

  // FindLayerIndex is checked directly on plain records, with no model involved.
  std::vector<CSketchUpLayerRecord> layers(3);
  layers[0].m_name = "A";
  layers[1].m_name = "B";
  layers[2].m_name = "A";
  CSketchUpFaceRecord face;
  // The duplicate "A" resolves to its first index, 0; the unlisted "C" and the empty name give -1.
  const std::pair<const char*, int> table[] = {{"A", 0}, {"B", 1}, {"C", -1}, {"", -1}};
  for (const auto& [name, index] : table) {
    face.m_layerName = name;
    EXPECT_EQ(CScene::FindLayerIndex(face, layers), index) << name;
  }
  // The face still carries the empty name from the last row of the table.
  EXPECT_EQ(CScene::FindLayerIndex(face, {}), -1);
}

TEST_F(CSceneSketchUpImportTest, LayerFacesKeepTheirSidesColours) {
  CSketchUpStandIn::Model& m = m_standIn.AddModel("tiles.skp");
  auto& layer = m.AddLayer("Tiles");
  auto& textured = m.AddMaterial("Tile", SUMaterialType_ColorizedTexture, kRose);
  textured.texture = &m.AddTexture("tile.png", 1.0, 1.0);
  auto& face = m.AddFace(m.root, Rectangle(4, 2, 0));
  face.layer = &layer;
  face.front = &textured;
  face.back = &m.AddMaterial("Sea", SUMaterialType_Colored, kSea);
  auto& roof = m.AddFace(m.root, Rectangle(4, 2, 1));
  roof.layer = &layer;
  roof.front = &m.AddMaterial("Rose", SUMaterialType_Colored, kRose);

  for (int mode : {0, 777, 888}) {
    std::vector<Owned> objects = ImportLayers("tiles.skp", mode);
    ASSERT_EQ(objects.size(), 1u);
    const std::vector<Command> commands = Commands(objects[0].get());
    // Four framing commands (push, disable, enable, pop) plus 13 per face: six side material
    // commands, begin, normal, four vertices and end.
    ASSERT_EQ(commands.size(), 4u + 2u * 13u);
    // A textured side is drawn mid grey whatever its material's colour.
    EXPECT_COMMAND(commands[2], Cmd::kFrontAmbient, 0, 0, 0, 1);
    EXPECT_COMMAND(commands[3], Cmd::kFrontSpecular, 0, 0, 0, 1);
    EXPECT_COMMAND(commands[4], Cmd::kFrontDiffuse, 0.5, 0.5, 0.5, 1);
    EXPECT_COMMAND(commands[5], Cmd::kBackAmbient, 0, 0, 0, 1);
    EXPECT_COMMAND(commands[6], Cmd::kBackSpecular, 0, 0, 0, 1);
    // The Sea back side gives 0, 102/255, 255/255 and alpha 128/255.
    EXPECT_COMMAND(commands[7], Cmd::kBackDiffuse, 0.0, 0.4, 1.0, 128 / 255.0);
    EXPECT_EQ(commands[8].opcode, Cmd::kBeginPolygon);
    // Only 888 turns normals here; the floor points inward, but 777 keeps it.
    const double z = mode == 888 ? -1.0 : 1.0;
    EXPECT_COMMAND(commands[9], Cmd::kNormal, 0, 0, z, 0);
    // The roof's block starts at 15, and front diffuse is its third command.
    EXPECT_COMMAND(commands[17], Cmd::kFrontDiffuse, 1.0, 0.0, 0.2, 1.0);
    // The roof has no back material, so its back side takes the 0.8 grey.
    EXPECT_COMMAND(commands[20], Cmd::kBackDiffuse, 0.8, 0.8, 0.8, 1.0);
    // No texture, emission or shininess is recorded on this path.
    for (const Command& command : commands) {
      EXPECT_NE(command.opcode, Cmd::kBindTexture);
      EXPECT_NE(command.opcode, Cmd::kFrontEmission);
      EXPECT_NE(command.opcode, Cmd::kFrontShininess);
    }
  }
}

TEST_F(CSceneSketchUpImportTest, LayerGeometrySpansTheUnitBoxOrKeepsTheProportions) {
  CSketchUpStandIn::Model& m = BoxModel("box.skp");
  auto& layer = m.AddLayer("All");
  // With every face on one layer, the single object holds the whole box.
  for (sustandin::Face& face : m.allFaces) face.layer = &layer;

  std::vector<Owned> plain = ImportLayers("box.skp");
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(Span(plain[0].get()), (std::vector<double>{1.0, 1.0, 1.0}));
  // The factory's size stays.
  const Owned fresh(m_scene->CreateObject(CQor3DTypeCode::kVertexSolid));
  // The size set by the factory is left unchanged by the layer import.
  EXPECT_DOUBLE_EQ(plain[0]->GetSizeY(), fresh->GetSizeY());

  m_scene->SetProportionalImport(true);
  std::vector<Owned> proportional = ImportLayers("box.skp");
  ASSERT_EQ(proportional.size(), 1u);
  // With proportional import, the geometry itself is scaled by 1/4 = 0.25.
  EXPECT_EQ(Span(proportional[0].get()), (std::vector<double>{1.0, 0.5, 0.25}));
  EXPECT_FLOAT_EQ(g_importScale, 0.25f);
}

TEST_F(CSceneSketchUpImportTest, LayersOfAnUnreadableModelGiveNothing) {
  m_standIn.AddModel("empty.skp").AddLayer("Layer0");
  for (const char* path : {"missing.skp", "empty.skp"}) {
    // An unreadable model gives an empty vector, and the error names the path.
    EXPECT_TRUE(ImportLayers(path).empty()) << path;
    EXPECT_NE(m_scene->GetLastImportError().Find(path), -1) << path;
  }
  // No layer at all is no error: there is just nothing to give.
  CSketchUpStandIn::Model& m = m_standIn.AddModel("unlayered.skp");
  m.AddFace(m.root, Square(1.0));
  // The only face is on no layer, so no object is made.
  EXPECT_TRUE(ImportLayers("unlayered.skp").empty());
  EXPECT_TRUE(m_scene->GetLastImportError().IsEmpty());
  EXPECT_EQ(TemplateCount(), 0);
}

}  // namespace
