#pragma once

#include "CQor3DSkewObject.h"
#include "CQor3DVertexSolid.h"

// An imported model as a vertex-defined solid, type code 9 (the proportional
// import). Its geometry is the command list its importer recorded, compiled
// once into the geometry list; it never builds geometry of its own. Its
// document record stores the commands, each bind-texture command followed by
// the embedded image file of the texture it binds.
class CQor3DSkewVertexObject : public CQor3DVertexSolid<CQor3DSkewObject> {
 public:
  CQor3DSkewVertexObject();
  ~CQor3DSkewVertexObject() override;

  // The solid without children; a selected solid shows its axis handles.
  void Draw() override;
  // Nothing: the geometry list holds what was compiled into it.
  void BuildGeometry() override;
  // The skewed box's reset, then both polygon lists deleted.
  void ResetToDefaults() override;
  // Reads a record of any version from 5 on; back-references of old files
  // are not resolved and stay as commands without effect. Failures: see
  // CQor3DVertexSolidRecord::Read.
  void Load(int version, CArchive& ar, CQor3DObjectHost* scene) override;
  // Always writes version 13.
  void Save(int version, CArchive& ar, CQor3DObjectHost* scene) override;
};
