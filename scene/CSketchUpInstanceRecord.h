#pragma once

#include <string>

#include "CSketchUpTransform.h"

// What the reader reads of a component instance before placing its
// definition's faces.
struct CSketchUpInstanceRecord {
  std::string m_definitionName;  // UTF-8
  std::string m_layerName;
  std::string m_materialName;
  CSketchUpTransform m_transform;
};
