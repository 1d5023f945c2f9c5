#pragma once
// The in-memory model behind the SketchUp stand-in: plain records that tests
// fill through the builder operations of Model. The handles of SketchUpApi.h
// point at these records. A model owns all its records; references into it
// stay valid while it lives (the stores are deques, which never move what
// they hold).

#include <deque>
#include <string>
#include <vector>

#include "SketchUpApi.h"

namespace sustandin {

// Whatever can be loaded into a texture writer.
struct Entity {
  virtual ~Entity() = default;
};

struct Texture {
  std::string fileName;
  size_t width = 0;
  size_t height = 0;
  double sScale = 1.0;
  double tScale = 1.0;
};

struct Material {
  std::string name;
  SUMaterialType type = SUMaterialType_Colored;
  SUColor color;
  bool useOpacity = false;
  double opacity = 1.0;
  const Texture* texture = nullptr;
};

struct Layer : Entity {
  std::string name;
  const Material* material = nullptr;
  bool visible = true;
};

// The drawing-element side of instances, groups, faces and edges.
struct Element : Entity {
  const Layer* layer = nullptr;
  const Material* material = nullptr;
};

struct Vertex {
  SUPoint3D position;
};

struct Loop {
  std::vector<Vertex> vertices;
};

struct Instance;
struct Group;
struct Face;

struct Entities {
  std::vector<Instance*> instances;
  std::vector<Group*> groups;
  std::vector<Face*> faces;
};

struct Face : Element {
  const Material* front = nullptr;
  const Material* back = nullptr;
  SUVector3D normal;
  Loop outer;
  std::vector<Loop> inner;
  // The triangulation given by the builder for a face with holes: points,
  // three point indices per triangle and an s, t, q per point. Without one
  // the mesh helper makes a fan of the outer loop.
  std::vector<SUPoint3D> meshPoints;
  std::vector<size_t> meshIndices;
  std::vector<SUPoint3D> meshFrontSTQ;
  std::vector<SUPoint3D> meshBackSTQ;

  // Adds an inner loop (a hole).
  Face& AddHole(const std::vector<SUPoint3D>& points);
  Face& SetTriangulation(std::vector<SUPoint3D> points, std::vector<size_t> indices,
                         std::vector<SUPoint3D> frontSTQ, std::vector<SUPoint3D> backSTQ);
};

struct Edge : Element {
  SUColor color;
};

struct Group : Element {
  SUTransformation transform;
  Entities entities;
};

struct Definition {
  std::string name;
  Entities entities;
};

struct Instance : Element {
  const Definition* definition = nullptr;
  SUTransformation transform;
};

struct Model {
  Entities root;
  // The model's layer and definition lists, in the library's order.
  std::vector<Layer*> layers;
  std::vector<Definition*> definitions;
  // When set, the layer list holds a null reference at this index.
  int nullLayerAt = -1;

  // Builder. Each adds a record and returns it for further settings.
  Texture& AddTexture(const std::string& fileName, double sScale, double tScale);
  Material& AddMaterial(const std::string& name, SUMaterialType type, SUColor color);
  Layer& AddLayer(const std::string& name);
  Definition& AddDefinition(const std::string& name);
  Group& AddGroup(Entities& in, const SUTransformation& transform);
  Instance& AddInstance(Entities& in, const Definition& definition, const SUTransformation& transform);
  // A face with the given outer loop; its normal is the loop's (Newell's
  // method, normalised) until set otherwise.
  Face& AddFace(Entities& in, const std::vector<SUPoint3D>& outer);
  // Edges are not listed in any entities; the handle is for direct use.
  Edge& AddEdge(SUColor color);

  // Every record the model owns, for tests that change a built model.
  std::deque<Texture> allTextures;
  std::deque<Material> allMaterials;
  std::deque<Layer> allLayers;
  std::deque<Definition> allDefinitions;
  std::deque<Group> allGroups;
  std::deque<Instance> allInstances;
  std::deque<Face> allFaces;
  std::deque<Edge> allEdges;
};

// Handles to built records, for driving single calls directly.
template <typename Ref, typename Record>
Ref HandleOf(const Record& record) {
  Ref ref;
  ref.ptr = const_cast<Record*>(&record);
  return ref;
}

// Transformations for building models.
SUTransformation Identity();
SUTransformation Translation(double x, double y, double z);
SUTransformation Scaling(double x, double y, double z);
// Rotation about the axis 'x', 'y' or 'z' by a multiple of 90 degrees, with
// exact values.
SUTransformation QuarterTurns(char axis, int turns);
// a applied after b: (a * b)(p) = a(b(p)).
SUTransformation Compose(const SUTransformation& a, const SUTransformation& b);

}  // namespace sustandin
