/*
 * One layer as the model reader reads it: name, material, visibility.
 */
#pragma once

#include <string>

#include "CSketchUpMaterialRecord.h"

struct CSketchUpLayerRecord {
  std::string m_name;  // UTF-8
  bool m_hasMaterial = false;
  CSketchUpMaterialRecord m_material;
  bool m_visible = true;
};
