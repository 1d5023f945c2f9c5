#pragma once

#include "CQor3DSkewObject2.h"
#include "CQor3DVertexSolid.h"

// An imported model as a vertex-defined solid, type code 16 (every import
// that is not proportional, and the Wavefront OBJ reader). Like type 9 its
// geometry is the recorded command list; it can also draw its polygon lists,
// can be recoloured by rewriting its diffuse commands, and resizes its
// geometry rather than only its transform.
class CQor3DSkewVertexObjectExt : public CQor3DVertexSolid<CQor3DSkewObject2> {
 public:
  CQor3DSkewVertexObjectExt();
  ~CQor3DSkewVertexObjectExt() override;

  // The solid without children; a selected solid shows the selection
  // highlight.
  void Draw() override;
  // Stores the colour (children too) and recompiles the geometry list from
  // the commands with every diffuse material command (front, back, both
  // faces) set to (r, g, b, 1). The solid draws its own geometry from then
  // on, also when it showed a template's list before.
  void SetColor(double r, double g, double b) override;
  // Axes 0 to 2 as the base object (the remembered size follows); axis 3
  // scales Y and Z with the new X by the remembered proportions, which stay.
  // Marks the geometry dirty.
  void ResizeBy(float delta, int axis) override;
  // With polygons to draw, makes them the vertex runs drawn after the
  // emptied geometry list in place of the recorded geometry (nothing goes
  // into a list being compiled); without polygons it leaves the geometry as
  // it is.
  void BuildGeometry() override;
  // The plain object reset (not the skewed box's), then both polygon lists
  // deleted.
  void ResetToDefaults() override;
  // Reads a record of any version from 5 on, resolving the back-references
  // of versions 5 to 7. Failures: see CQor3DVertexSolidRecord::Read.
  void Load(int version, CArchive& ar, CQor3DObjectHost* scene) override;
  // Always writes version 13, without embedded files.
  void Save(int version, CArchive& ar, CQor3DObjectHost* scene) override;
};
