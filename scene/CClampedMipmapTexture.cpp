/*
 * Creates GL 2D textures, clamped at the edges and linearly filtered, from raw pixel buffers or
 * OpenCV pictures. The pointer overload wraps the pixels in a cv::Mat and passes it on to the Mat
 * overload. That overload sets the texture parameters and leaves level sizing and upload to
 * CMipmapLevels.
 */
#include "CClampedMipmapTexture.h"

#include <utility>

#include "CMipmapLevels.h"

GLuint CClampedMipmapTexture::Create(int width, int height, GLenum format, const BYTE* pixels,
                                     int rowAlignment) {
  // Bad arguments still yield a texture name, made from an empty picture that gets no pixels.
  if (!pixels || width < 1 || height < 1 || rowAlignment < 1) return Create(cv::Mat(), format);
  const int channels = (format == GL_RGBA || format == GL_BGRA) ? 4 : 3;
  const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
  const size_t alignment = static_cast<size_t>(rowAlignment);
  // The Mat wraps the caller's pixels without copying. Its step is the row size rounded up to the
  // alignment: 5 BGR pixels with alignment 4 give 15 bytes and a step of 16.
  return Create(cv::Mat(height, width, CV_8UC(channels), const_cast<BYTE*>(pixels),
                        (rowBytes + alignment - 1) / alignment * alignment),
                format);
}

GLuint CClampedMipmapTexture::Create(cv::Mat picture, GLenum format) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const int channels = (format == GL_RGBA || format == GL_BGRA) ? 4 : 3;
  // A wrong depth or channel count leaves the texture bound, with its parameters set but no image.
  if (picture.empty() || picture.depth() != CV_8U || picture.channels() != channels) return name;
  int levelWidth = 0;
  int levelHeight = 0;
  CMipmapLevels::LevelZeroSize(picture.cols, picture.rows, CMipmapLevels::DriverMaxSide(), &levelWidth,
                               &levelHeight);
  CMipmapLevels::Upload(std::move(picture), levelWidth, levelHeight, GL_RGBA, format);
  return name;
}
