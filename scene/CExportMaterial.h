#pragma once

#include "CColor4f.h"
#include "CString.h"

// One material of an OBJ export: the colours and shininess of the recorded
// material commands and the name of the bound texture ("none" after
// texturing was switched off, empty when nothing said).
class CExportMaterial {
 public:
  // Exact comparison of every field: the export shares one entry between
  // equal materials.
  bool operator==(const CExportMaterial& o) const {
    return m_ambient == o.m_ambient && m_diffuse == o.m_diffuse && m_specular == o.m_specular &&
           m_emission == o.m_emission && m_shininess == o.m_shininess && m_texture == o.m_texture;
  }

  CColor4f m_ambient;
  CColor4f m_diffuse;
  CColor4f m_specular;
  CColor4f m_emission;
  float m_shininess = 0.0f;
  CString m_texture;
};
