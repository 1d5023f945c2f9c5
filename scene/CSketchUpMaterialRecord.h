#pragma once

#include <string>

// A material as the model reader reads it. A record that gets no colour from
// the library (no material, or a textured-only material) stays opaque grey,
// the colour faces are drawn in then.
struct CSketchUpMaterialRecord {
  struct Color {
    unsigned char red = 204;
    unsigned char green = 204;
    unsigned char blue = 204;
    unsigned char alpha = 255;
  };

  std::string m_name;  // UTF-8
  Color m_color;
  double m_opacity = 0.0;
  std::string m_textureFileName;  // UTF-8
  double m_textureScaleS = 0.0;
  double m_textureScaleT = 0.0;
};
