// The mipmap chain every picture texture gets: each level is what the one
// above gives, the driver is handed packed rows it reads exactly, and the
// textures look as the ones GLU's mipmap builder made where that builder
// was sound.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <string>
#include <utility>
#include <vector>

#include "CClampedMipmapTexture.h"
#include "CMipmapLevels.h"
#include "CScene.h"
#include "GLTestContext.h"
#include "PictureFiles.h"
#include "ScratchFolder.h"

namespace {

// A picture whose every byte differs from its neighbours', so that a level
// read from a wrong offset or a wrong row shows.
cv::Mat Pattern(int width, int height, unsigned seed) {
  cv::Mat picture(height, width, CV_8UC3);
  cv::RNG random(seed);
  random.fill(picture, cv::RNG::UNIFORM, 0, 256);
  return picture;
}

// The level of the bound texture as blue-green-red rows, packed.
cv::Mat ReadLevel(int level) {
  GLint width = 0;
  GLint height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
  if (width <= 0 || height <= 0) return cv::Mat();
  cv::Mat texels(height, width, CV_8UC3);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, level, GL_BGR, GL_UNSIGNED_BYTE, texels.data);
  glPopClientAttrib();
  return texels;
}

bool Same(const cv::Mat& a, const cv::Mat& b) {
  return a.size() == b.size() && a.type() == b.type() && cv::countNonZero(cv::Mat(a != b).reshape(1)) == 0;
}

// Every level of the bound texture, level 0 first, down to its 1 x 1.
std::vector<cv::Mat> ReadChain() {
  std::vector<cv::Mat> levels;
  for (int level = 0; level < 32; ++level) {
    cv::Mat texels = ReadLevel(level);
    if (texels.empty()) break;
    levels.push_back(texels);
    if (texels.cols == 1 && texels.rows == 1) break;
  }
  return levels;
}

class CMipmapLevelsTest : public GLTest {
 protected:
  ScratchFolder m_folder;
};

class CMipmapLevelsSizeTest : public CMipmapLevelsTest,
                              public ::testing::WithParamInterface<std::pair<int, int>> {};

// Every size from 1 x 1 to 8 x 8, through the table and through the model
// readers' textures (rows padded to 4): level 0 is the picture, bottom row
// first (scaled to powers of two where it has none), and each level below
// is the one above halved, down to 1 x 1. Run one size under valgrind with
// --gtest_filter='*/CMipmapLevelsSizeTest.*/W4xH8'.
TEST_P(CMipmapLevelsSizeTest, EveryLevelIsTheOneAboveHalved) {
  const auto [width, height] = GetParam();
  const cv::Mat picture = Pattern(width, height, static_cast<unsigned>(width * 10 + height));
  const std::string path = m_folder / "picture.png";
  ASSERT_TRUE(PictureFiles::Write(path, picture));

  CScene scene;
  CString why;
  ASSERT_EQ(scene.Textures().LoadFile(path.c_str(), "picture", &why), 0);
  EXPECT_EQ(why, CString());
  GLuint name = 0;
  ASSERT_TRUE(scene.GetTextureGLName(0, &name));
  glBindTexture(GL_TEXTURE_2D, name);
  const std::vector<cv::Mat> chain = ReadChain();
  ASSERT_FALSE(chain.empty());

  int levelWidth = 0;
  int levelHeight = 0;
  CMipmapLevels::LevelZeroSize(width, height, 1024, &levelWidth, &levelHeight);
  EXPECT_EQ(chain[0].cols, levelWidth);
  EXPECT_EQ(chain[0].rows, levelHeight);
  if (levelWidth == width && levelHeight == height) {
    cv::Mat bottomFirst;
    cv::flip(picture, bottomFirst, 0);
    EXPECT_TRUE(Same(chain[0], bottomFirst));
  }
  for (size_t level = 1; level < chain.size(); ++level) {
    SCOPED_TRACE(level);
    EXPECT_TRUE(Same(chain[level], CMipmapLevels::Halve(chain[level - 1])));
  }
  EXPECT_EQ(chain.back().cols, 1);
  EXPECT_EQ(chain.back().rows, 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // The model readers hand their rows padded to 4 bytes.
  cv::Mat bottomFirst;
  cv::flip(picture, bottomFirst, 0);
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  std::vector<BYTE> padded(stride * static_cast<size_t>(height));
  for (int row = 0; row < height; ++row)
    std::copy_n(bottomFirst.ptr<BYTE>(row), width * 3, padded.data() + stride * static_cast<size_t>(row));
  GLuint clamped = CClampedMipmapTexture::Create(width, height, GL_BGR, padded.data(), 4);
  const std::vector<cv::Mat> clampedChain = ReadChain();
  glDeleteTextures(1, &clamped);
  ASSERT_EQ(clampedChain.size(), chain.size());
  for (size_t level = 0; level < chain.size(); ++level) EXPECT_TRUE(Same(clampedChain[level], chain[level]));
}

std::vector<std::pair<int, int>> EverySmallSize() {
  std::vector<std::pair<int, int>> sizes;
  for (int width = 1; width <= 8; ++width)
    for (int height = 1; height <= 8; ++height) sizes.emplace_back(width, height);
  return sizes;
}

INSTANTIATE_TEST_SUITE_P(UpToEight, CMipmapLevelsSizeTest, ::testing::ValuesIn(EverySmallSize()),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& size) {
                           return "W" + std::to_string(size.param.first) + "xH" +
                                  std::to_string(size.param.second);
                         });

// Where GLU's builder read only what it was given (power-of-two sizes whose
// halved rows stay whole words, or a single row), its levels are the ones
// the table builds now, byte for byte, and a textured quad drawn small
// enough to sample the lower levels shows the same pixels.
TEST_F(CMipmapLevelsTest, LevelsAndPixelsAreThoseOfTheFormerBuilder) {
  const std::pair<int, int> sizes[] = {{8, 8}, {16, 4}, {1, 8}, {32, 2}, {64, 32}};
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const cv::Mat picture = Pattern(width, height, static_cast<unsigned>(width + 100 * height));
    const std::string path = m_folder / "picture.png";
    ASSERT_TRUE(PictureFiles::Write(path, picture));
    CScene scene;
    ASSERT_EQ(scene.LoadTextureFile(path.c_str(), "picture"), 0);
    GLuint built = 0;
    ASSERT_TRUE(scene.GetTextureGLName(0, &built));

    cv::Mat bottomFirst;
    cv::flip(picture, bottomFirst, 0);
    GLuint former = 0;
    glGenTextures(1, &former);
    glBindTexture(GL_TEXTURE_2D, former);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB, width, height, GL_BGR, GL_UNSIGNED_BYTE, bottomFirst.data);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const std::vector<cv::Mat> expected = ReadChain();
    glBindTexture(GL_TEXTURE_2D, built);
    const std::vector<cv::Mat> chain = ReadChain();
    ASSERT_EQ(chain.size(), expected.size());
    for (size_t level = 0; level < chain.size(); ++level)
      EXPECT_TRUE(Same(chain[level], expected[level])) << level;

    // A quad a few pixels across, tilted so that the driver blends levels.
    auto draw = [](GLuint texture) {
      ClearToFrontView(-1.0, 1.0, -1.0, 1.0);
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, texture);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
      glBegin(GL_QUADS);
      glTexCoord2d(0, 0);
      glVertex2d(-0.05, -0.02);
      glTexCoord2d(1, 0);
      glVertex2d(0.06, -0.05);
      glTexCoord2d(1, 1);
      glVertex2d(0.02, 0.05);
      glTexCoord2d(0, 1);
      glVertex2d(-0.04, 0.03);
      glEnd();
      glDisable(GL_TEXTURE_2D);
      return ReadPixels();
    };
    EXPECT_EQ(draw(built), draw(former));
    glDeleteTextures(1, &former);
  }
}

// The size level 0 takes: the nearest power of two on each side (halfway
// up), within the driver's largest side, and within the texel cap by
// halving the longer side; and what the driver keeps for the whole chain.
TEST(CMipmapLevelsSizes, LevelZeroAndChainBytes) {
  const struct {
    int width, height, maxSide;
    int levelWidth, levelHeight;
    uint64_t chainBytes;
  } rows[] = {
      {1, 1, 1024, 1, 1, 4},
      {3, 2, 1024, 4, 2, 4 * (8 + 2 + 1)},
      {5, 6, 1024, 4, 8, 4 * (32 + 8 + 2 + 1)},
      {3000, 100, 1024, 1024, 128, 0},
      {8192, 4096, 16384, 8192, 4096, 0},
      {12000, 12000, 16384, 4096, 8192, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
    int w = 0;
    int h = 0;
    CMipmapLevels::LevelZeroSize(row.width, row.height, row.maxSide, &w, &h);
    EXPECT_EQ(w, row.levelWidth);
    EXPECT_EQ(h, row.levelHeight);
    if (row.chainBytes) {
      EXPECT_EQ(CMipmapLevels::ChainBytes(w, h), row.chainBytes);
    }
  }
  // An 8192 x 4096 chain: level 0's four bytes a texel and a third more.
  EXPECT_EQ(CMipmapLevels::ChainBytes(8192, 4096) / (uint64_t{8192} * 4096 * 4 * 4 / 3), 1u);
}

}  // namespace
