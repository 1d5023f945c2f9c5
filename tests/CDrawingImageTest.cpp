/*
 * Tests CDrawingImage and the CScene calls built on it. Loading a DXF drawing rasterises its LINE
 * entities onto a four-channel canvas one pixel wider than the drawing's extent on every side,
 * flipped so that y goes up. Loading a picture keeps its three channels. Rotate and Resize work on
 * the loaded source. A refused load keeps the images loaded before it. XDG_DATA_HOME points at a
 * scratch folder, so the Temp JPEG files that CScene and SaveSourceImage write can be read back
 * from its dromlet folder.
 */
#include "CDrawingImage.h"

#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "CScene.h"
#include "CSceneDrawingRasterizer.h"
#include "EnvOverride.h"
#include "ModelFileFixtures.h"
#include "PictureFiles.h"
#include "ScratchFolder.h"

namespace {

struct DxfLine {
  double x1, y1, z1, x2, y2, z2;
  int color;  // the drawing's colour number; 0 for none
};

// A drawing of LINE entities: colour 1 is red, no colour reads as grey 0.6.
std::string LinesDxf(const std::vector<DxfLine>& lines) {
  // DXF group codes: 0 opens a section or entity, 2 names the section, 8 gives the layer, 62 the
  // colour number, 10/20/30 the start point and 11/21/31 the end point.
  std::string text = "0\nSECTION\n2\nENTITIES\n";
  for (const DxfLine& l : lines) {
    text += "0\nLINE\n8\n0\n";
    // Colour 0 writes no group 62, so the line keeps the default colour, which the loader draws as
    // grey.
    if (l.color) text += "62\n" + std::to_string(l.color) + "\n";
    text += "10\n" + std::to_string(l.x1) + "\n20\n" + std::to_string(l.y1) + "\n30\n" +
            std::to_string(l.z1) + "\n11\n" + std::to_string(l.x2) + "\n21\n" + std::to_string(l.y2) +
            "\n31\n" + std::to_string(l.z2) + "\n";
  }
  // Without the closing ENDSEC the drawing reads as cut short, as the last test but two shows.
  return text + "0\nENDSEC\n0\nEOF\n";
}

// Pixels are in OpenCV's blue, green, red order with a fourth channel of 0; grey 153 is 0.6 of
// 255.
const cv::Vec4b kWhite(255, 255, 255, 0);
const cv::Vec4b kRed(0, 0, 255, 0);
const cv::Vec4b kGrey(153, 153, 153, 0);

class DrawingImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Redirects the data folder into the scratch folder, so written files land where DataFile
    // looks.
    m_dataHome = std::make_unique<EnvOverride>("XDG_DATA_HOME", m_folder.Path().c_str());
  }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = m_folder / name;
    WriteText(path, text);
    return path;
  }
  // The 256 x 128 drawing: a red line along y = 0 and a grey one along
  // y = 128.
  std::string WideDrawing() {
    return Write("wide.dxf", LinesDxf({{0, 0, 0, 256, 0, 0, 1}, {0, 128, 0, 256, 128, 0, 0}}));
  }
  // A 300 x 200 picture, green with a red 40 x 40 block at its top left.
  std::string Picture(const std::string& name = "picture.png") {
    // Scalar(30, 200, 10) is blue, green, red, so most of the picture is green.
    cv::Mat image(200, 300, CV_8UC3, cv::Scalar(30, 200, 10));
    image(cv::Rect(0, 0, 40, 40)).setTo(cv::Scalar(0, 0, 255));
    const std::string path = m_folder / name;
    PictureFiles::Write(path, image);
    return path;
  }
  std::string DataFile(const std::string& name) const { return m_folder.Path() + "/dromlet/" + name; }

  ScratchFolder m_folder;
  std::unique_ptr<EnvOverride> m_dataHome;
  CDrawingImage m_image;
};

TEST_F(DrawingImageTest, DrawingBecomesLinesOnACanvasOfItsUnitsFlippedSoYGoesUp) {
  ASSERT_EQ(m_image.Load(WideDrawing().c_str()), 1);
  const cv::Mat source = m_image.GetSourceImage();
  // A 256-unit extent plus one margin pixel on each side gives 258 columns; 128 + 2 gives 130
  // rows.
  ASSERT_EQ(source.cols, 258);
  ASSERT_EQ(source.rows, 130);
  ASSERT_EQ(source.type(), CV_8UC4);
  // The working image holds the same buffer as the source, not a copy of it.
  EXPECT_EQ(m_image.GetWorkingImage().data, source.data) << "a load shares the pixels";
  EXPECT_EQ(m_image.GetBoxMax()[0], 256.0f);
  EXPECT_EQ(m_image.GetBoxMax()[1], 128.0f);
  EXPECT_EQ(m_image.GetBoxCentre()[0], 128.0f);
  EXPECT_EQ(m_image.GetBoxCentre()[1], 64.0f);
  EXPECT_TRUE(m_image.GetLinePoints().empty());
  EXPECT_TRUE(m_image.GetLineColors().empty());

  // The line along y = 0 runs from pixel 1 to 257 on the bottom row but one;
  // the margin stays white.
  for (int x : {1, 100, 257}) EXPECT_EQ(source.at<cv::Vec4b>(128, x), kRed) << x;
  // The left margin column and the bottom row 129 stay white.
  EXPECT_EQ(source.at<cv::Vec4b>(128, 0), kWhite);
  EXPECT_EQ(source.at<cv::Vec4b>(129, 100), kWhite);
  // y maps by 128/256: y = 128 lands on row 64 + 1 before the flip, 64 after.
  for (int x : {1, 100, 257}) EXPECT_EQ(source.at<cv::Vec4b>(64, x), kGrey) << x;
  // The rows on either side stay white, so the line is one pixel thick.
  EXPECT_EQ(source.at<cv::Vec4b>(63, 100), kWhite);
  EXPECT_EQ(source.at<cv::Vec4b>(65, 100), kWhite);
  EXPECT_EQ(source.at<cv::Vec4b>(1, 100), kWhite) << "nothing reaches the rows above y = 128 * 128/256";
}

TEST_F(DrawingImageTest, DrawingAtOnePointMapsOneToOne) {
  // A line of length 0 reads as one point: every extent is 0, so k is 1.
  ASSERT_EQ(m_image.Load(Write("point.dxf", LinesDxf({{3, 3, 0, 3, 3, 0, 0}})).c_str()), 1);
  const cv::Mat source = m_image.GetSourceImage();
  // An extent of 0 plus the two margin pixels gives a 2 x 2 canvas.
  ASSERT_EQ(source.cols, 2);
  ASSERT_EQ(source.rows, 2);
  // The point sits at column 0 + 1 and row 1, which the flip over 2 rows turns into row 0.
  EXPECT_EQ(source.at<cv::Vec4b>(0, 1), kGrey);
  EXPECT_EQ(source.at<cv::Vec4b>(0, 0), kWhite);
  EXPECT_EQ(source.at<cv::Vec4b>(1, 1), kWhite);
}

// A scene built by hand: a root mesh without colours holding faces of every
// size (and faces and meshes naming what is not there), and a child node
// whose mesh has colours.
struct HandScene {
  HandScene() {
    scene.mNumMeshes = 2;
    scene.mMeshes = new aiMesh*[2];
    aiMesh* plain = scene.mMeshes[0] = new aiMesh();
    plain->mNumVertices = 3;
    plain->mVertices = new aiVector3D[3]{{0, 0, 0}, {10, 5, 2}, {10, 0, 4}};
    // Faces of one, two and three indices, an empty face, and a face naming vertex 99 of a
    // three-vertex mesh; only the first three give segments.
    const std::vector<std::vector<unsigned int>> faces = {{0}, {0, 1}, {0, 1, 2}, {}, {0, 99}};
    plain->mNumFaces = static_cast<unsigned int>(faces.size());
    plain->mFaces = new aiFace[faces.size()];
    for (size_t f = 0; f < faces.size(); ++f) {
      plain->mFaces[f].mNumIndices = static_cast<unsigned int>(faces[f].size());
      plain->mFaces[f].mIndices = faces[f].empty() ? nullptr : new unsigned int[faces[f].size()];
      for (size_t k = 0; k < faces[f].size(); ++k) plain->mFaces[f].mIndices[k] = faces[f][k];
    }
    aiMesh* coloured = scene.mMeshes[1] = new aiMesh();
    coloured->mNumVertices = 2;
    coloured->mVertices = new aiVector3D[2]{{0, 5, 0}, {4, 5, 0}};
    coloured->mColors[0] = new aiColor4D[2]{{1.0f, 0.5f, 0.0f, 1.0f}, {0, 0, 0, 1}};
    coloured->mNumFaces = 1;
    coloured->mFaces = new aiFace[1];
    coloured->mFaces[0].mNumIndices = 2;
    coloured->mFaces[0].mIndices = new unsigned int[2]{0, 1};

    scene.mRootNode = new aiNode();
    scene.mRootNode->mNumMeshes = 2;
    // Index 7 names no mesh of the two, so RecordLines has to pass over it.
    scene.mRootNode->mMeshes = new unsigned int[2]{0, 7};
    aiNode* child = new aiNode();
    child->mNumMeshes = 1;
    child->mMeshes = new unsigned int[1]{1};
    scene.mRootNode->addChildren(1, &child);
  }
  aiScene scene;
};

TEST_F(DrawingImageTest, SegmentsFollowTheFaceSizesWithPolygonEdgesTakingZ) {
  HandScene hand;
  // The bounds cover the vertices of both meshes: x runs 0..10, y 0..5 and z 0..4.
  m_image.ComputeBounds(&hand.scene);
  EXPECT_EQ(m_image.GetBoxMin()[0], 0.0f);
  EXPECT_EQ(m_image.GetBoxMax()[0], 10.0f);
  EXPECT_EQ(m_image.GetBoxMax()[1], 5.0f);
  EXPECT_EQ(m_image.GetBoxMax()[2], 4.0f);
  // Starting at the root, the walk also reaches the child node, whose line comes last.
  m_image.RecordLines(&hand.scene, hand.scene.mRootNode);

  // Largest extent 10: x maps 1 to 1, the second coordinate by 5/10; lines
  // take y, polygon edges z.
  const std::vector<cv::Point> expected = {
      {0, 0}, {0, 0},                                      // one index: a pixel
      {0, 0}, {10, 2},                                     // two: a line, y second
      {0, 0}, {10, 1}, {10, 1}, {10, 2}, {10, 2}, {0, 0},  // three: closed, z second
      {0, 2}, {4, 2},                                      // the child's coloured line
  };
  // Points come in pairs, one pair per segment; the three-index face gives three edges that close
  // back to its first vertex.
  EXPECT_EQ(m_image.GetLinePoints(), expected);
  const std::vector<cv::Scalar>& colors = m_image.GetLineColors();
  // Six segments: the single point, the two-index line, three polygon edges and the child's line.
  ASSERT_EQ(colors.size(), 6u);
  // The five segments of the mesh without vertex colours all get the same fixed colour.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(colors[k], cv::Scalar(5, 5, 5, 0)) << k;
  // The first vertex colour (1, 0.5, 0) times 255, in blue, green, red order, gives (0, 127.5,
  // 255).
  EXPECT_EQ(colors[5], cv::Scalar(0, 127.5, 255, 0)) << "blue, green, red of the first vertex";
}

TEST_F(DrawingImageTest, RotateTurnsTheSourceOntoACanvasThatHoldsIt) {
  ASSERT_EQ(m_image.Load(Picture().c_str()), 1);
  const cv::Mat source = m_image.GetSourceImage();
  ASSERT_EQ(source.type(), CV_8UC3);

  // A 90-degree turn swaps the sides: 300 x 200 becomes 200 wide and 300 tall.
  ASSERT_EQ(m_image.Rotate(90), 1);
  cv::Mat turned = m_image.GetWorkingImage();
  EXPECT_EQ(turned.cols, 200);
  EXPECT_EQ(turned.rows, 300);
  // Counter-clockwise: the red top-left block ends at the bottom left.
  EXPECT_EQ(turned.at<cv::Vec3b>(280, 20), cv::Vec3b(0, 0, 255));
  EXPECT_EQ(turned.at<cv::Vec3b>(150, 100), cv::Vec3b(30, 200, 10));

  ASSERT_EQ(m_image.Rotate(45), 1);
  turned = m_image.GetWorkingImage();
  // The turned 300 x 200 picture needs (300 + 200) · cos 45° ≈ 353.6 on each side, giving 353.
  EXPECT_EQ(turned.cols, 353);
  EXPECT_EQ(turned.rows, 353);
  for (cv::Point corner : {cv::Point(0, 0), cv::Point(352, 0), cv::Point(0, 352), cv::Point(352, 352)})
    EXPECT_EQ(turned.at<cv::Vec3b>(corner), cv::Vec3b(0, 0, 0)) << corner;
  EXPECT_EQ(turned.at<cv::Vec3b>(176, 176), cv::Vec3b(30, 200, 10));

  // Each turn starts from the unchanged source.
  EXPECT_EQ(m_image.GetSourceImage().data, source.data);
  // Turning 90 again gives the first result, not a 135-degree turn.
  ASSERT_EQ(m_image.Rotate(90), 1);
  EXPECT_EQ(m_image.GetWorkingImage().size(), cv::Size(200, 300));

  // Resize replaces the source itself, and the working image follows it.
  ASSERT_EQ(m_image.Resize(100, 500), 1);
  EXPECT_EQ(m_image.GetSourceImage().size(), cv::Size(100, 500));
  EXPECT_EQ(m_image.GetWorkingImage().size(), cv::Size(100, 500));
  cv::Mat shared;
  // CopySourceImage shares the source's buffer instead of copying the pixels.
  EXPECT_EQ(m_image.CopySourceImage(shared), 1);
  EXPECT_EQ(shared.data, m_image.GetSourceImage().data);
  // A zero width is refused with -1.
  EXPECT_EQ(m_image.Resize(0, 10), -1);
}

TEST_F(DrawingImageTest, WithoutASourceNothingTurnsOrResizesOrSaves) {
  // Without a load, every call returns -1 or false; the save fills in an error and writes no file.
  EXPECT_EQ(m_image.Rotate(90), -1);
  EXPECT_EQ(m_image.Resize(100, 500), -1);
  cv::Mat shared;
  EXPECT_EQ(m_image.CopySourceImage(shared), -1);
  CString error;
  EXPECT_FALSE(m_image.SaveSourceImage(&error));
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(DataFile("Temp2.jpeg")));
}

TEST_F(DrawingImageTest, UpperCaseDxfIsReadAsAnImage) {
  const std::string png = Picture();
  const std::string path = m_folder / "picture.DXF";
  // Renamed to an upper-case .DXF extension, the file still loads through the picture path, with
  // three channels rather than a drawing's four.
  std::filesystem::rename(png, path);
  ASSERT_EQ(m_image.Load(path.c_str()), 1);
  EXPECT_EQ(m_image.GetSourceImage().type(), CV_8UC3);
  EXPECT_EQ(m_image.GetSourceImage().size(), cv::Size(300, 200));
}

TEST_F(DrawingImageTest, CanvasSizeRefusesEmptyHugeAndUnnumberedBoxes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 16382 units give 16384 columns and are accepted, while 16383 would give 16385 and are refused.
  // A height of 1e6 is refused as well. The inverted box, as left when no vertex was seen, is
  // refused, and so is a NaN bound.
  struct Case {
    float min[3], max[3];
    bool accepted;
    int rows, cols;
  } cases[] = {
      {{0, 0, 0}, {256, 128, 0}, true, 130, 258},
      {{-5, -5, 0}, {-5, -5, 0}, true, 2, 2},
      {{0, 0, 0}, {16382, 10, 0}, true, 12, 16384},
      {{0, 0, 0}, {16383, 10, 0}, false, 0, 0},
      {{0, 0, 0}, {10, 1e6f, 0}, false, 0, 0},
      {{1e10f, 1e10f, 1e10f}, {-1e10f, -1e10f, -1e10f}, false, 0, 0},  // no vertex at all
      {{0, 0, 0}, {nan, 10, 0}, false, 0, 0},
  };
  for (const Case& c : cases) {
    int rows = 0, cols = 0;
    EXPECT_EQ(CDrawingImage::CanvasSize(c.min, c.max, &rows, &cols), c.accepted)
        << c.max[0] << " " << c.max[1];
    // Rows and columns are checked only for accepted boxes.
    if (c.accepted) {
      EXPECT_EQ(rows, c.rows);
      EXPECT_EQ(cols, c.cols);
    }
  }
}

TEST_F(DrawingImageTest, RefusedDrawingsAndFilesKeepTheImagesLoadedBefore) {
  ASSERT_EQ(m_image.Load(WideDrawing().c_str()), 1);
  const cv::Mat before = m_image.GetSourceImage();
  // A missing drawing, one cut inside an entity, a 20000-unit line too wide for the canvas, a
  // missing picture, and text that is no picture.
  const std::string refused[] = {
      m_folder / "missing.dxf",
      Write("broken.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n"),
      Write("huge.dxf", LinesDxf({{0, 0, 0, 20000, 0, 0, 0}})),
      m_folder / "missing.png",
      Write("notanimage.png", "text"),
  };
  for (const std::string& path : refused) {
    EXPECT_EQ(m_image.Load(path.c_str()), -1) << path;
    // Each refused load leaves both images on the pixels loaded before it.
    EXPECT_EQ(m_image.GetSourceImage().data, before.data) << path;
    EXPECT_EQ(m_image.GetWorkingImage().data, before.data) << path;
  }
  CDrawingImage fresh;
  // With nothing loaded before, a failed load leaves the source empty.
  EXPECT_EQ(fresh.Load((m_folder / "missing.dxf").c_str()), -1);
  EXPECT_TRUE(fresh.GetSourceImage().empty());
}

TEST_F(DrawingImageTest, TestImagesGoToTheDataFolderAsReadableFiles) {
  const auto cwd = std::filesystem::current_path();
  // Notes any Temp3.jpeg already in the current folder, so the last check judges only this run.
  const bool strayBefore = std::filesystem::exists(cwd / "Temp3.jpeg");
  CScene scene;
  scene.WriteDxfTestImages(WideDrawing().c_str());
  EXPECT_TRUE(scene.GetLastImportError().IsEmpty()) << scene.GetLastImportError().GetString();

  const struct {
    const char* name;
    cv::Size size;
  } files[] = {{"Temp3.jpeg", {130, 258}}, {"Temp4.jpeg", {100, 500}}, {"Temp5.jpeg", {100, 500}}};
  for (const auto& file : files) {
    const cv::Mat read = PictureFiles::Read(DataFile(file.name));
    ASSERT_FALSE(read.empty()) << file.name;
    EXPECT_EQ(read.size(), file.size) << file.name;
    // JPEG keeps three channels, so the canvas's fourth channel is dropped when it is written.
    EXPECT_EQ(read.channels(), 3) << file.name;
  }
  // The drawing's white background survives without its fourth channel; the
  // corners the 45-degree turn does not cover are black.
  const cv::Mat turned = PictureFiles::ReadColor(DataFile("Temp4.jpeg"));
  // A norm below 30 allows for JPEG loss while still meaning black.
  EXPECT_LT(cv::norm(turned.at<cv::Vec3b>(0, 0)), 30.0);
  const cv::Mat source = PictureFiles::ReadColor(DataFile("Temp5.jpeg"));
  // A blue value above 225 is the white background, allowing for JPEG loss.
  EXPECT_GT(source.at<cv::Vec3b>(150, 50)[0], 225);
  EXPECT_EQ(std::filesystem::exists(cwd / "Temp3.jpeg"), strayBefore) << "nothing goes to the current folder";
}

TEST_F(DrawingImageTest, TestImagesAreNotWrittenFromAFileThatDoesNotLoad) {
  CScene scene;
  scene.WriteDxfTestImages((m_folder / "missing.dxf").c_str());
  // A file that fails to load sets the error, and none of the three files is written.
  EXPECT_FALSE(scene.GetLastImportError().IsEmpty());
  for (const char* name : {"Temp3.jpeg", "Temp4.jpeg", "Temp5.jpeg"})
    EXPECT_FALSE(std::filesystem::exists(DataFile(name))) << name;
}

// A drawing cut short is not drawn in part: it loads as nothing, and the
// rasteriser says what is wrong with it.
TEST_F(DrawingImageTest, ADrawingCutShortIsNotDrawnInPart) {
  const std::string whole = ScratchFolder::Read(WideDrawing());
  // Cuts from the final "0\nENDSEC" on, so the ENTITIES section is never closed.
  const std::string cut = Write("cut.dxf", whole.substr(0, whole.rfind("0\nENDSEC")));
  EXPECT_EQ(m_image.Load(cut.c_str()), -1);
  EXPECT_TRUE(m_image.GetSourceImage().empty());
  CScene scene;
  EXPECT_FALSE(scene.RasterizeDrawing(cut.c_str(), 64, 40));
  EXPECT_EQ(scene.GetLastImportError(),
            CString(("Cannot read the model file \"" + cut +
                     "\": it is not a complete DXF drawing: the file ends before its last section is closed.")
                        .c_str()));
}

TEST_F(DrawingImageTest, SourceImageSavesAsTemp2) {
  ASSERT_EQ(m_image.Load(Picture().c_str()), 1);
  ASSERT_TRUE(m_image.SaveSourceImage());
  EXPECT_EQ(PictureFiles::ReadColor(DataFile("Temp2.jpeg")).size(), cv::Size(300, 200));
}

TEST_F(DrawingImageTest, SceneRasteriserDrawsTheDrawingOntoTheGivenCanvas) {
  CScene scene;
  // Proportional import starts off here; it reads true after rasterising.
  scene.SetProportionalImport(false);
  ASSERT_TRUE(scene.RasterizeDrawing(WideDrawing().c_str(), 64, 40))
      << scene.GetLastImportError().GetString();
  EXPECT_TRUE(scene.IsProportionalImport());
  EXPECT_TRUE(scene.DrawingRasterizer().GetLinePoints().empty());
  const cv::Mat written = PictureFiles::ReadColor(DataFile("Temp2.jpeg"));
  // The 64 x 40 canvas plus one margin pixel on each side gives 66 x 42.
  ASSERT_EQ(written.size(), cv::Size(66, 42));
  // Both axes scale by 1/256 of the drawing: x by the width, y by the height,
  // so the line at y = 128 lands at 20 + 1 before the flip.
  auto dark = [&](int row, int col) { return written.at<cv::Vec3b>(row, col)[0] < 100; };
  // y = 0 goes to row 1, which the flip over 42 rows turns into row 40; the red line is dark in
  // the blue channel.
  EXPECT_TRUE(dark(40, 32)) << "the red line along y = 0";
  // y = 128 scales to 128 · 40/256 = 20, plus 1 gives 21, which the flip turns into row 20. Grey
  // 153 falls between 110 and 200.
  EXPECT_GT(written.at<cv::Vec3b>(20, 32)[0], 110);
  EXPECT_LT(written.at<cv::Vec3b>(20, 32)[0], 200) << "the grey line along y = 128";
  EXPECT_GT(written.at<cv::Vec3b>(10, 32)[0], 225) << "the background is white";

  // A zero, negative or oversized side is refused, and each refusal sets an error.
  for (int side : {0, -3, 20000}) {
    EXPECT_FALSE(scene.RasterizeDrawing(WideDrawing().c_str(), side, 40)) << side;
    EXPECT_FALSE(scene.GetLastImportError().IsEmpty());
  }
  // A missing drawing makes the rasteriser fail as well.
  EXPECT_FALSE(scene.RasterizeDrawing((m_folder / "missing.dxf").c_str(), 64, 40));
}

}  // namespace
