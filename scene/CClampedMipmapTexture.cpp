#include "CClampedMipmapTexture.h"

#include <opencv2/core.hpp>

#include "CMipmapLevels.h"

GLuint CClampedMipmapTexture::Create(int width, int height, GLenum format, const BYTE* pixels,
                                     int rowAlignment) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (!pixels || width < 1 || height < 1 || rowAlignment < 1) return name;
  const int channels = (format == GL_RGBA || format == GL_BGRA) ? 4 : 3;
  const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
  const size_t alignment = static_cast<size_t>(rowAlignment);
  const cv::Mat picture(height, width, CV_8UC(channels), const_cast<BYTE*>(pixels),
                        (rowBytes + alignment - 1) / alignment * alignment);
  int levelWidth = 0;
  int levelHeight = 0;
  CMipmapLevels::LevelZeroSize(width, height, CMipmapLevels::DriverMaxSide(), &levelWidth, &levelHeight);
  CMipmapLevels::Upload(picture, levelWidth, levelHeight, GL_RGBA, format);
  return name;
}
