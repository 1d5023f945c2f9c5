#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <opencv2/core.hpp>

// Gives a picture to the texture bound to GL_TEXTURE_2D as a whole chain of
// mipmap levels, each built here and handed over with packed rows and the
// unpack alignment that matches them: the driver reads exactly the bytes
// each level holds, whatever the picture's size.
//
// Level 0 has a power of two on each side, the one nearest the picture's
// (halfway goes up), within the driver's largest side and kMaxTexels; every
// further level halves it, averaging each 2 x 2 block of the level above
// (rounded to nearest) or each pair once one side is down to 1 (rounded
// down), until 1 x 1.
class CMipmapLevels {
 public:
  // The most texels level 0 takes: a larger picture's longer side is halved
  // until it fits.
  static constexpr uint64_t kMaxTexels = uint64_t{1} << 25;
  // What the driver keeps for each texel of every level.
  static constexpr uint64_t kBytesPerTexel = 4;

  // The driver's largest side, to be asked with a context current; 1024
  // when it does not say.
  static int DriverMaxSide();
  // The size of level 0 for a picture of width x height.
  static void LevelZeroSize(int width, int height, int maxSide, int* levelWidth, int* levelHeight);
  // What the driver keeps for a chain whose level 0 is width x height.
  static uint64_t ChainBytes(int width, int height);

  // Scales the picture (8-bit, 3 or 4 channels in the order format says, rows
  // in any step) to level 0 of levelWidth x levelHeight and gives it and
  // every level below to the bound texture with the internal format. The
  // pixel store's unpack state is put back afterwards. An empty picture
  // gives nothing. The picture is taken by value so that the caller can let
  // its own reference go: a scaled level 0 takes its place.
  static void Upload(cv::Mat picture, int levelWidth, int levelHeight, GLint internalFormat, GLenum format);
  // The level below: each side halved (down to 1), rows packed.
  static cv::Mat Halve(const cv::Mat& level);
};
