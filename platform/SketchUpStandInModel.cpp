#include "SketchUpStandInModel.h"

#include <cmath>
#include <utility>

namespace sustandin {

// Copies the points into a new inner loop and returns the same face, so calls can be chained.
Face& Face::AddHole(const std::vector<SUPoint3D>& points) {
  Loop loop;
  for (const auto& point : points) loop.vertices.push_back(Vertex{point});
  inner.push_back(std::move(loop));
  return *this;
}

// The vectors are moved in and replace any triangulation set earlier; nothing here compares their
// sizes.
Face& Face::SetTriangulation(std::vector<SUPoint3D> points, std::vector<size_t> indices,
                             std::vector<SUPoint3D> frontSTQ, std::vector<SUPoint3D> backSTQ) {
  meshPoints = std::move(points);
  meshIndices = std::move(indices);
  meshFrontSTQ = std::move(frontSTQ);
  meshBackSTQ = std::move(backSTQ);
  return *this;
}

// Width and height stay at 0 unless the caller sets them on the returned record.
Texture& Model::AddTexture(const std::string& fileName, double sScale, double tScale) {
  Texture& texture = allTextures.emplace_back();
  texture.fileName = fileName;
  texture.sScale = sScale;
  texture.tScale = tScale;
  return texture;
}

Material& Model::AddMaterial(const std::string& name, SUMaterialType type, SUColor color) {
  Material& material = allMaterials.emplace_back();
  material.name = name;
  material.type = type;
  material.color = color;
  return material;
}

// The layer is also appended to the model's layer list, so layers are listed in the order they
// were added.
Layer& Model::AddLayer(const std::string& name) {
  Layer& layer = allLayers.emplace_back();
  layer.name = name;
  layers.push_back(&layer);
  return layer;
}

Definition& Model::AddDefinition(const std::string& name) {
  Definition& definition = allDefinitions.emplace_back();
  definition.name = name;
  definitions.push_back(&definition);
  return definition;
}

// The group's record lives in allGroups, while `in` only gets a pointer to it; passing another
// group's entities nests the new group.
Group& Model::AddGroup(Entities& in, const SUTransformation& transform) {
  Group& group = allGroups.emplace_back();
  group.transform = transform;
  in.groups.push_back(&group);
  return group;
}

// Only the definition's address is kept, so the definition must live as long as the instance;
// definitions built by AddDefinition stay in allDefinitions for the model's life.
Instance& Model::AddInstance(Entities& in, const Definition& definition, const SUTransformation& transform) {
  Instance& instance = allInstances.emplace_back();
  instance.definition = &definition;
  instance.transform = transform;
  in.instances.push_back(&instance);
  return instance;
}

// Newell's method adds one term per edge, wrapping from the last point back to the first. For the
// square (0,0,0), (1,0,0), (1,1,0), (0,1,0), nx and ny stay 0 because every z is 0, and nz = 0 + 0
// + 2 + 0 = 2, which normalises to (0,0,1).
Face& Model::AddFace(Entities& in, const std::vector<SUPoint3D>& outer) {
  Face& face = allFaces.emplace_back();
  double nx = 0.0, ny = 0.0, nz = 0.0;
  for (size_t i = 0; i < outer.size(); ++i) {
    const SUPoint3D& a = outer[i];
    const SUPoint3D& b = outer[(i + 1) % outer.size()];
    nx += (a.y - b.y) * (a.z + b.z);
    ny += (a.z - b.z) * (a.x + b.x);
    nz += (a.x - b.x) * (a.y + b.y);
    face.outer.vertices.push_back(Vertex{a});
  }
  // A loop with no area, such as fewer than three points or collinear points, sums to length 0;
  // the normal then keeps its default of (0,0,0).
  const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (length > 0.0) face.normal = SUVector3D{nx / length, ny / length, nz / length};
  in.faces.push_back(&face);
  return face;
}

// The edge is stored but not listed in any Entities.
Edge& Model::AddEdge(SUColor color) {
  Edge& edge = allEdges.emplace_back();
  edge.color = color;
  return edge;
}

// Identity is Scaling with a factor of 1 on each axis.
SUTransformation Identity() { return Scaling(1.0, 1.0, 1.0); }

SUTransformation Translation(double x, double y, double z) {
  SUTransformation t = Identity();
  t.values[12] = x;
  t.values[13] = y;
  t.values[14] = z;
  return t;
}

SUTransformation Scaling(double x, double y, double z) {
  SUTransformation t;
  t.values[0] = x;
  t.values[5] = y;
  t.values[10] = z;
  t.values[15] = 1.0;
  return t;
}

// k maps any turn count into 0..3; for example turns = -1 gives k = 3, so c = 0 and s = -1. Any
// axis other than 'x' or 'y' is taken as 'z'.
SUTransformation QuarterTurns(char axis, int turns) {
  static const double kCos[4] = {1.0, 0.0, -1.0, 0.0};
  static const double kSin[4] = {0.0, 1.0, 0.0, -1.0};
  const int k = ((turns % 4) + 4) % 4;
  const double c = kCos[k], s = kSin[k];
  // The two axes turned, as (first, second): first -> second by a quarter.
  const int a = axis == 'x' ? 1 : axis == 'y' ? 2 : 0;
  const int b = axis == 'x' ? 2 : axis == 'y' ? 0 : 1;
  SUTransformation t = Identity();
  // For 'z' and one turn, a = 0 and b = 1. Column 0 becomes (0,1,0) and column 1 becomes (-1,0,0),
  // so x goes to y and y goes to -x.
  t.values[4 * a + a] = c;
  t.values[4 * a + b] = s;
  t.values[4 * b + a] = -s;
  t.values[4 * b + b] = c;
  return t;
}

// Element (r, c) is the sum over k of a(r,k) * b(k,c), read column-major. For example,
// Compose(Translation(1,0,0), Scaling(2,2,2)) sends (1,0,0) to (3,0,0): the point is scaled first,
// then translated.
SUTransformation Compose(const SUTransformation& a, const SUTransformation& b) {
  SUTransformation result;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a.values[4 * k + r] * b.values[4 * c + k];
      result.values[4 * c + r] = sum;
    }
  }
  return result;
}

}  // namespace sustandin
