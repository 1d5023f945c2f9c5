#pragma once
// Reads a SketchUp model through the SketchUp C API into a flat list of
// faces in model coordinates, the model's layers and its bounding box.
//
// Groups are walked recursively: every group's transformation applies to
// what it holds, innermost first, and faces without a material of their own
// take the nearest enclosing group's. Every component instance is replaced
// by a transformed copy of its definition's faces. Faces with holes are
// triangulated by the library; every other face becomes one polygon record.
// Coordinates are taken as the library gives them, without unit conversion.
//
// A reader serves one load: construct it, call ReadModel, take the results.

#include <string>
#include <utility>
#include <vector>

#include "CInheritanceManager.h"
#include "CSketchUpFaceRecord.h"
#include "CSketchUpLayerRecord.h"
#include "CSketchUpPoint.h"
#include "CSketchUpTransform.h"
#include "CString.h"
#include "SketchUpApi.h"

class CSketchUpModelReader {
 public:
  CSketchUpModelReader();
  ~CSketchUpModelReader();
  CSketchUpModelReader(const CSketchUpModelReader&) = delete;
  CSketchUpModelReader& operator=(const CSketchUpModelReader&) = delete;

  // Reads the model file. False when the library cannot open it; the results
  // are then empty, with the box at its start values. Anything the library
  // fails to give on the way is left out, and the rest is still read.
  bool ReadModel(const CString& path);

  const std::vector<CSketchUpFaceRecord>& GetFaces() const { return m_faces; }
  const std::vector<CSketchUpLayerRecord>& GetLayers() const { return m_layers; }
  // The faces and layers handed over whole, without a copy; the reader holds
  // none of them afterwards.
  std::vector<CSketchUpFaceRecord> TakeFaces() { return std::move(m_faces); }
  std::vector<CSketchUpLayerRecord> TakeLayers() { return std::move(m_layers); }
  // Each axis of the minimum starts at the largest double and each axis of
  // the maximum at its negative, and stays so when no face is read.
  CSketchUpPoint GetBoundsMin() const { return m_boundsMin; }
  CSketchUpPoint GetBoundsMax() const { return m_boundsMax; }

 private:
  // Where faces go: the model (kRoot) or the list of definition k.
  static constexpr int kRoot = -1;
  enum class Flattening { NotYet, Running, Done };

  void Clear();
  void ClearDefinitions();
  void LoadTextures();
  void ReadLayers();
  void ReadComponentDefinitions();
  void ReadRootEntities();
  void WalkEntities(SUEntitiesRef entities);
  void WalkDefinitionEntities(SUEntitiesRef entities, int definition);
  void PlaceInstance(const std::string& name, CSketchUpTransform transform);
  void PlaceInstanceInDefinition(const std::string& name, CSketchUpTransform transform, int definition);
  void TessellateFace(SUFaceRef face);
  void TessellateFaceInDefinition(SUFaceRef face, int definition);

  void Walk(SUEntitiesRef entities, int target);
  void ReadInstance(SUComponentInstanceRef instance, int target);
  void Place(const std::string& name, const CSketchUpTransform& transform, int target);
  void Tessellate(SUFaceRef face, int target);
  void AddPolygon(SUFaceRef face, SUUVHelperRef uvHelper, CSketchUpFaceRecord& record, int target);
  void AddTriangles(SUFaceRef face, CSketchUpFaceRecord& record, int target);
  // The definition that instances of this name place, flattened on first
  // use; -1 when there is none or it is being flattened (an instance of
  // itself places nothing).
  int FlattenedDefinition(const std::string& name);
  // Runs the enclosing groups' transformations over a point (or a
  // direction), innermost first; skipTop leaves out the face's own level.
  CSketchUpPoint ThroughGroups(CSketchUpPoint p, bool direction, bool skipTop) const;
  std::vector<CSketchUpFaceRecord>& Target(int target);
  void AddToBox(const CSketchUpPoint& p, int target);

  CSketchUpPoint m_boundsMin;
  CSketchUpPoint m_boundsMax;
  std::vector<CSketchUpLayerRecord> m_layers;
  std::vector<CSketchUpFaceRecord> m_faces;
  std::vector<std::string> m_definitionNames;
  std::vector<std::vector<CSketchUpFaceRecord>> m_definitionFaces;
  std::vector<SUEntitiesRef> m_definitionEntities;
  std::vector<Flattening> m_definitionStates;
  SUModelRef m_model;
  SUTextureWriterRef m_textureWriter;
  CInheritanceManager m_inheritance;
};
