#include "CMipmapLevels.h"

#include <algorithm>
#include <opencv2/imgproc.hpp>

namespace {

// The power of two nearest to n (halfway goes up), at most limit.
int NearestPowerOfTwo(int n, int limit) {
  int p = 1;
  while (p < n && p <= limit / 2) p *= 2;
  if (p > n && n - p / 2 < p - n) p /= 2;
  return p;
}

// The unpack alignment that the rows' step matches (their bytes padded to
// it); 0 when none does.
int RowAlignment(const cv::Mat& image) {
  const size_t rowBytes = static_cast<size_t>(image.cols) * image.elemSize();
  for (int alignment : {1, 2, 4, 8}) {
    const size_t a = static_cast<size_t>(alignment);
    if (image.step[0] == (rowBytes + a - 1) / a * a) return alignment;
  }
  return 0;
}

void UploadLevel(const cv::Mat& level, int index, GLint internalFormat, GLenum format) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, RowAlignment(level));
  glTexImage2D(GL_TEXTURE_2D, index, internalFormat, level.cols, level.rows, 0, format, GL_UNSIGNED_BYTE,
               level.data);
}

}  // namespace

int CMipmapLevels::DriverMaxSide() {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  return maxSize > 0 ? maxSize : 1024;
}

void CMipmapLevels::LevelZeroSize(int width, int height, int maxSide, int* levelWidth, int* levelHeight) {
  int w = NearestPowerOfTwo(std::max(width, 1), std::max(maxSide, 1));
  int h = NearestPowerOfTwo(std::max(height, 1), std::max(maxSide, 1));
  while (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > kMaxTexels) {
    if (w >= h)
      w /= 2;
    else
      h /= 2;
  }
  *levelWidth = w;
  *levelHeight = h;
}

uint64_t CMipmapLevels::ChainBytes(int width, int height) {
  uint64_t bytes = 0;
  for (uint64_t w = static_cast<uint64_t>(std::max(width, 1)), h = static_cast<uint64_t>(std::max(height, 1));
       ; w = std::max<uint64_t>(w / 2, 1), h = std::max<uint64_t>(h / 2, 1)) {
    bytes += w * h * kBytesPerTexel;
    if (w == 1 && h == 1) break;
  }
  return bytes;
}

cv::Mat CMipmapLevels::Halve(const cv::Mat& level) {
  const int channels = level.channels();
  const int width = std::max(level.cols / 2, 1);
  const int height = std::max(level.rows / 2, 1);
  cv::Mat half(height, width, level.type());
  const bool across = level.cols > 1;
  const bool down = level.rows > 1;
  for (int y = 0; y < height; ++y) {
    const uchar* top = level.ptr<uchar>(down ? 2 * y : y);
    const uchar* bottom = level.ptr<uchar>(down ? 2 * y + 1 : y);
    uchar* out = half.ptr<uchar>(y);
    for (int x = 0; x < width; ++x) {
      const int left = (across ? 2 * x : x) * channels;
      const int right = (across ? 2 * x + 1 : x) * channels;
      for (int c = 0; c < channels; ++c) {
        if (across && down)
          out[x * channels + c] = static_cast<uchar>(
              (top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c] + 2) / 4);
        else if (across)
          out[x * channels + c] = static_cast<uchar>((top[left + c] + top[right + c]) / 2);
        else
          out[x * channels + c] = static_cast<uchar>((top[left + c] + bottom[left + c]) / 2);
      }
    }
  }
  return half;
}

void CMipmapLevels::Upload(cv::Mat picture, int levelWidth, int levelHeight, GLint internalFormat,
                           GLenum format) {
  if (picture.empty() || levelWidth < 1 || levelHeight < 1) return;
  if (picture.cols != levelWidth || picture.rows != levelHeight) {
    cv::Mat scaled;
    const int interpolation =
        (levelWidth <= picture.cols && levelHeight <= picture.rows) ? cv::INTER_AREA : cv::INTER_LINEAR;
    cv::resize(picture, scaled, cv::Size(levelWidth, levelHeight), 0.0, 0.0, interpolation);
    picture = scaled;
  }
  if (RowAlignment(picture) == 0) picture = picture.clone();
  // State how the rows lie, whatever another part of the program left in
  // the pixel store.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  // Given back however the levels end: a level that cannot be made (no
  // memory for it) throws, and the store must not stay pushed.
  struct PopPixelStore {
    ~PopPixelStore() { glPopClientAttrib(); }
  } pop;
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  UploadLevel(picture, 0, internalFormat, format);
  // Each level is made from the one above and that one let go: at most two
  // levels are held at once.
  for (int index = 1; picture.cols > 1 || picture.rows > 1; ++index) {
    picture = Halve(picture);
    UploadLevel(picture, index, internalFormat, format);
  }
}
