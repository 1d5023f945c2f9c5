#pragma once

#include <GL/gl.h>

#include <opencv2/core.hpp>

#include "WinTypes.h"

// The textures the OBJ and MD2 readers make for their images: clamped at the
// edges, linearly filtered, with mipmaps.
class CClampedMipmapTexture {
 public:
  // Generates a texture name, binds it to GL_TEXTURE_2D (where it stays
  // bound) and builds its mipmaps from width x height pixels of the given
  // format (GL_BGR, GL_RGBA, ...) in unsigned bytes, each row starting at a
  // multiple of rowAlignment bytes. The caller owns the name.
  static GLuint Create(int width, int height, GLenum format, const BYTE* pixels, int rowAlignment);
  // The same from a picture of unsigned bytes, three or four to a pixel in
  // the given format, which the mipmap levels take over without a copy.
  static GLuint Create(cv::Mat picture, GLenum format);
};
