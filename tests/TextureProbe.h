#pragma once
// Looks into the texture a slot of a scene's table holds.

#include <GL/gl.h>

#include <utility>

#include "CScene.h"

// Width and height of level 0 of the slot's texture; (-1, -1) for a slot
// without a texture.
inline std::pair<int, int> TextureLevelSize(const CScene& scene, int index) {
  GLuint name = 0;
  if (!scene.GetTextureGLName(index, &name)) return {-1, -1};
  glBindTexture(GL_TEXTURE_2D, name);
  GLint w = -1, h = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  return {w, h};
}
