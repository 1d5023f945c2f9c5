#pragma once

#include <climits>
#include <cmath>
#include <cstddef>
#include <vector>

#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "CQor3DQuadPolygon.h"
#include "CQor3DTrianglePolygon.h"
#include "CTypedPtrArray.h"

typedef CTypedPtrArray<CPtrArray, CQor3DQuadPolygon*> CQor3DQuadPolygonArray;

// What the two vertex-defined solids share over their skewed-box base
// (CQor3DSkewObject for type code 9, CQor3DSkewObject2 for 16).
//
// A solid's geometry is what its importer or its document record recorded,
// drawn from vertex runs made from the commands (never from a display list;
// see CQor3DObject::ShowRecordedCommands). A rebuild of the display lists
// leaves them alone; only loading, copying, recolouring and flipping normals
// make them again. Besides the commands a solid owns
// two lists of polygon records, which the extended solid can draw, from
// vertex runs as well.
template <class Base>
class CQor3DVertexSolid : public Base {
 public:
  ~CQor3DVertexSolid() override { DeletePolygons(); }

  // Appends the record and takes ownership of it; null is ignored.
  void AddTrianglePolygon(CQor3DTrianglePolygon* triangle) override {
    if (triangle) m_triangles.Add(triangle);
  }
  void AddQuadPolygon(CQor3DQuadPolygon* quad) override {
    if (quad) m_quads.Add(quad);
  }
  CQor3DTrianglePolygonArray* GetTrianglePolygons() override { return &m_triangles; }
  CQor3DQuadPolygonArray* GetQuadPolygons() { return &m_quads; }

  // Stores the value truncated to an int (NaN gives 0, values beyond the
  // int range its bounds); nothing reads it.
  void SetVertexObjectOption(double option) override {
    if (std::isnan(option))
      m_vertexObjectOption = 0;
    else if (option >= static_cast<double>(INT_MAX))
      m_vertexObjectOption = INT_MAX;
    else if (option <= static_cast<double>(INT_MIN))
      m_vertexObjectOption = INT_MIN;
    else
      m_vertexObjectOption = static_cast<int>(option);
  }
  int GetVertexObjectOption() const { return m_vertexObjectOption; }

  // The transform list outside immediate mode, and the alternate geometry
  // when it is on; the geometry list keeps what was compiled into it.
  void RebuildDisplayLists() override { this->RebuildKeepingGeometry(); }

 protected:
  // The solid itself: material, pick name, transform and geometry (the own
  // list, or the alternate one of a template), without children.
  void DrawModel() { this->DrawPlacedShownGeometry(); }

  // The polygons as the recorded commands of a model: triangles with colour
  // and normal per corner, in the order 0, 2, 1; quads with one normal (the
  // fifth vertex's position) and texture coordinates per corner. They are
  // drawn from the vertex runs made of them, never compiled into a list.
  std::vector<CQor3DGLCommand> PolygonCommands() const {
    std::vector<CQor3DGLCommand> commands;
    // Nine commands a polygon, and the four that open and close them.
    commands.reserve(4 + 9 * (static_cast<std::size_t>(m_triangles.GetSize()) +
                              static_cast<std::size_t>(m_quads.GetSize())));
    commands.emplace_back(CQor3DGLCommand::kBeginTriangles, 0.0);
    for (const CQor3DTrianglePolygon* triangle : m_triangles) {
      if (!triangle) continue;
      for (const CQor3DVertex* v :
           {&triangle->GetVertex0(), &triangle->GetVertex2(), &triangle->GetVertex1()}) {
        commands.emplace_back(CQor3DGLCommand::kColor3, v->GetColorR(), v->GetColorG(), v->GetColorB());
        commands.emplace_back(CQor3DGLCommand::kNormal, v->GetNormalX(), v->GetNormalY(), v->GetNormalZ());
        commands.emplace_back(CQor3DGLCommand::kVertex, v->GetX(), v->GetY(), v->GetZ());
      }
    }
    commands.emplace_back(CQor3DGLCommand::kEndTriangles, 0.0);
    commands.emplace_back(CQor3DGLCommand::kBeginQuads, 0.0);
    for (const CQor3DQuadPolygon* quad : m_quads) {
      if (!quad) continue;
      const CQor3DVertex& n = quad->GetNormalVertex();
      commands.emplace_back(CQor3DGLCommand::kNormal, n.GetX(), n.GetY(), n.GetZ());
      for (const CQor3DVertex* v :
           {&quad->GetVertex0(), &quad->GetVertex1(), &quad->GetVertex2(), &quad->GetVertex3()}) {
        commands.emplace_back(CQor3DGLCommand::kTexCoord, v->GetU(), v->GetV());
        commands.emplace_back(CQor3DGLCommand::kVertex, v->GetX(), v->GetY(), v->GetZ());
      }
    }
    commands.emplace_back(CQor3DGLCommand::kEndQuads, 0.0);
    return commands;
  }

  // Deletes every polygon record and empties both lists.
  void DeletePolygons() {
    for (CQor3DTrianglePolygon* triangle : m_triangles) delete triangle;
    m_triangles.RemoveAll();
    for (CQor3DQuadPolygon* quad : m_quads) delete quad;
    m_quads.RemoveAll();
  }

  CQor3DTrianglePolygonArray m_triangles;  // owned
  CQor3DQuadPolygonArray m_quads;          // owned
  int m_vertexObjectOption = 0;
};
