#include <gtest/gtest.h>

#include <cstring>

#include "CSketchUpStandIn.h"

namespace {

TEST(CSketchUpStandInTest, StringsFillAtMostTheirCapacityWithTheTerminator) {
  CSketchUpStandIn standIn;
  auto& model = standIn.AddModel("m.skp");
  model.AddLayer("abcdef");
  SUInitialize();
  SUModelRef m;
  ASSERT_EQ(SUModelCreateFromFile(&m, "m.skp"), SU_OK);
  SULayerRef layer;
  size_t count = 0;
  ASSERT_EQ(SUModelGetLayers(m, 1, &layer, &count), SU_OK);
  SUStringRef name;
  ASSERT_EQ(SUStringCreate(&name), SU_OK);
  // Live().strings counts strings created and not yet released.
  EXPECT_EQ(standIn.Live().strings, 1);
  ASSERT_EQ(SULayerGetName(layer, &name), SU_OK);
  size_t length = 0;
  ASSERT_EQ(SUStringGetUTF8Length(name, &length), SU_OK);
  EXPECT_EQ(length, 6u);
  char buffer[8];
  std::memset(buffer, 'X', sizeof buffer);
  // A capacity of 6 for a 6-character name leaves room for 5 characters plus the terminator, so
  // count reports 5.
  ASSERT_EQ(SUStringGetUTF8(name, length, buffer, &count), SU_OK);  // one place short
  EXPECT_EQ(count, 5u);
  EXPECT_STREQ(buffer, "abcde");
  // With a capacity of 7 all six characters and the terminator fit. buffer[7] keeping its 'X'
  // shows nothing is written past the terminator.
  ASSERT_EQ(SUStringGetUTF8(name, length + 1, buffer, &count), SU_OK);
  EXPECT_STREQ(buffer, "abcdef");
  EXPECT_EQ(buffer[7], 'X');

  // Releasing twice is refused, not a crash; failures write nothing.
  EXPECT_EQ(SUStringRelease(&name), SU_OK);
  EXPECT_FALSE(SUIsValid(name));
  SUStringRef stale = name;
  EXPECT_EQ(SUStringRelease(&stale), SU_INVALID_INPUT);
  SUMaterialRef material;
  // The layer has no material, so the call reports SU_NO_DATA and leaves the reference invalid.
  EXPECT_EQ(SULayerGetMaterial(layer, &material), SU_NO_DATA);
  EXPECT_FALSE(SUIsValid(material));
  // The injected code makes the visibility call fail. The output flag stays false, and the failed
  // call is still counted once.
  standIn.FailCall("SULayerGetVisibility", SU_OUT_OF_RANGE);
  bool visible = false;
  EXPECT_EQ(SULayerGetVisibility(layer, &visible), SU_OUT_OF_RANGE);
  EXPECT_FALSE(visible);
  EXPECT_EQ(standIn.Calls().at("SULayerGetVisibility"), 1);

  EXPECT_EQ(SUModelRelease(&m), SU_OK);
  // Only file names added with AddModel open; any other name is unreadable, and a null path is
  // reported separately.
  EXPECT_EQ(SUModelCreateFromFile(&m, "other.skp"), SU_UNREADABLE_FILE);
  EXPECT_EQ(SUModelCreateFromFile(&m, nullptr), SU_NULL_INPUT);
  SUTerminate();
  // Balanced holds once the string and the model have both been released before SUTerminate.
  EXPECT_TRUE(standIn.Balanced());
  SUTextureWriterRef writer;
  // A writer created after SUTerminate is counted as a call while stopped and stays live, since it
  // is never released.
  SUTextureWriterCreate(&writer);  // outside a started library
  EXPECT_EQ(standIn.Live().callsWhileStopped, 1);
  EXPECT_EQ(standIn.Live().textureWriters, 1);
}

TEST(CSketchUpStandInTest, AFaceWithoutATriangulationIsAFanOfItsOuterLoop) {
  CSketchUpStandIn standIn;
  auto& model = standIn.AddModel("m.skp");
  // With no triangulation set, the five-corner outline fans from corner 0 into 5 − 2 = 3
  // triangles, and the hole is ignored. The last triangle is 0,3,4, so indices[6] is 0 and
  // indices[8] is 4.
  auto& face = model.AddFace(model.root, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 3, 0}, {0, 2, 0}});
  face.AddHole({{0.5, 0.5, 0}, {1, 0.5, 0}, {1, 1, 0}});
  SUInitialize();
  SUMeshHelperRef mesh;
  ASSERT_EQ(
      SUMeshHelperCreateWithTextureWriter(&mesh, sustandin::HandleOf<SUFaceRef>(face), SUTextureWriterRef{}),
      SU_OK);
  size_t triangles = 0;
  ASSERT_EQ(SUMeshHelperGetNumTriangles(mesh, &triangles), SU_OK);
  EXPECT_EQ(triangles, 3u);
  size_t indices[9];
  size_t count = 0;
  ASSERT_EQ(SUMeshHelperGetVertexIndices(mesh, 9, indices, &count), SU_OK);
  EXPECT_EQ(count, 9u);
  EXPECT_EQ(indices[6], 0u);
  EXPECT_EQ(indices[8], 4u);
  SUPoint3D stq[5];
  // A capacity of 2 returns only two coordinates, and the second is corner (2,0,0)'s front u.
  ASSERT_EQ(SUMeshHelperGetFrontSTQCoords(mesh, 2, stq, &count), SU_OK);  // a short array
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(stq[1].x, CSketchUpStandIn::FrontUVQ(SUPoint3D{2, 0, 0}).u);
  EXPECT_EQ(SUMeshHelperRelease(&mesh), SU_OK);
  SUTerminate();
  EXPECT_TRUE(standIn.Balanced());
}

}  // namespace
