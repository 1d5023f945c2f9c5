#pragma once

#include <GL/gl.h>

#include <climits>
#include <cmath>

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
// two lists of polygon records, which the extended solid can draw.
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

  // The polygons as immediate calls: triangles with colour and normal per
  // corner, in the order 0, 2, 1; quads with one normal (the fifth vertex's
  // position) and texture coordinates per corner.
  void EmitPolygons() const {
    glBegin(GL_TRIANGLES);
    for (const CQor3DTrianglePolygon* triangle : m_triangles) {
      if (!triangle) continue;
      for (const CQor3DVertex* v :
           {&triangle->GetVertex0(), &triangle->GetVertex2(), &triangle->GetVertex1()}) {
        glColor3f(static_cast<float>(v->GetColorR()), static_cast<float>(v->GetColorG()),
                  static_cast<float>(v->GetColorB()));
        glNormal3f(static_cast<float>(v->GetNormalX()), static_cast<float>(v->GetNormalY()),
                   static_cast<float>(v->GetNormalZ()));
        glVertex3f(static_cast<float>(v->GetX()), static_cast<float>(v->GetY()),
                   static_cast<float>(v->GetZ()));
      }
    }
    glEnd();
    glBegin(GL_QUADS);
    for (const CQor3DQuadPolygon* quad : m_quads) {
      if (!quad) continue;
      const CQor3DVertex& n = quad->GetNormalVertex();
      glNormal3f(static_cast<float>(n.GetX()), static_cast<float>(n.GetY()), static_cast<float>(n.GetZ()));
      for (const CQor3DVertex* v :
           {&quad->GetVertex0(), &quad->GetVertex1(), &quad->GetVertex2(), &quad->GetVertex3()}) {
        glTexCoord2f(static_cast<float>(v->GetU()), static_cast<float>(v->GetV()));
        glVertex3f(static_cast<float>(v->GetX()), static_cast<float>(v->GetY()),
                   static_cast<float>(v->GetZ()));
      }
    }
    glEnd();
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
