#pragma once
// Small model files for the import tests, written by the tests themselves:
// OBJ with MTL, ASCII and binary STL, COLLADA, DXF and 3DS (through lib3ds).

#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>
#include <lib3ds/tracks.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A cube from -1 to 1 with texture coordinates and face normals, and a
// material whose diffuse texture is wood.bmp.
inline std::string CubeObj(const std::string& mtl = "cube.mtl") {
  return "mtllib " + mtl +
         "\n"
         "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
         "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
         "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n"
         "usemtl wood\n"
         "f 1/1/1 4/4/1 3/3/1 2/2/1\nf 5/1/2 6/2/2 7/3/2 8/4/2\nf 1/1/3 2/2/3 6/3/3 5/4/3\n"
         "f 4/1/4 8/2/4 7/3/4 3/4/4\nf 1/1/5 5/2/5 8/3/5 4/4/5\nf 2/1/6 3/2/6 7/3/6 6/4/6\n";
}

inline std::string WoodMtl(const std::string& name = "wood") {
  return "newmtl " + name + "\nKd 1 1 1\nmap_Kd wood.bmp\n";
}

// A rolling surface of cells x cells squares, two triangles each, without
// normals: the import's steps give every corner a smooth normal of its own,
// as in most large models.
inline std::string RollingGridObj(int cells) {
  std::string text;
  for (int row = 0; row <= cells; ++row)
    for (int column = 0; column <= cells; ++column)
      text += "v " + std::to_string(column) + " " + std::to_string(row) + " " +
              std::to_string(std::sin(0.3 * column) * std::cos(0.2 * row)) + "\n";
  const auto at = [cells](int row, int column) { return std::to_string(row * (cells + 1) + column + 1); };
  for (int row = 0; row < cells; ++row)
    for (int column = 0; column < cells; ++column) {
      text += "f " + at(row, column) + " " + at(row, column + 1) + " " + at(row + 1, column + 1) + "\n";
      text += "f " + at(row, column) + " " + at(row + 1, column + 1) + " " + at(row + 1, column) + "\n";
    }
  return text;
}

// A box from (0, 0, 0) to (4, 2, 1) as two triangles spanning it.
inline std::string BoxObj() { return "v 0 0 0\nv 4 0 0\nv 4 2 1\nv 0 2 1\nf 1 2 3\nf 1 3 4\n"; }

inline std::string AsciiStl() {
  return "solid part\n"
         " facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 2 0 0\n   vertex 0 2 0\n  endloop\n"
         " endfacet\n"
         " facet normal 0 0 1\n  outer loop\n   vertex 2 0 0\n   vertex 2 2 1\n   vertex 0 2 0\n  endloop\n"
         " endfacet\n"
         "endsolid part\n";
}

inline std::vector<unsigned char> BinaryStl() {
  std::vector<unsigned char> bytes(80, 0);
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  auto putFloat = [&](float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    put32(v);
  };
  const float triangles[2][9] = {{0, 0, 0, 3, 0, 0, 0, 3, 0}, {3, 0, 0, 3, 3, 3, 0, 3, 0}};
  put32(2);
  for (const auto& t : triangles) {
    for (int i = 0; i < 3; ++i) putFloat(i == 2 ? 1.0f : 0.0f);
    for (float v : t) putFloat(v);
    bytes.push_back(0);
    bytes.push_back(0);
  }
  return bytes;
}

inline void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A COLLADA file, Y up, of one geometry "g" (the body of its <mesh>) and the
// nodes of its one visual scene.
inline std::string ColladaFile(const std::string& mesh, const std::string& nodes) {
  return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="meter" meter="1"/><up_axis>Y_UP</up_axis></asset>
  <library_geometries>
    <geometry id="g" name="g">
      <mesh>)" +
         mesh + R"(
      </mesh>
    </geometry>
  </library_geometries>
  <library_visual_scenes>
    <visual_scene id="scene">)" +
         nodes + R"(
    </visual_scene>
  </library_visual_scenes>
  <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
)";
}

// One triangle from (0, 0, 0) to (2, 2, 0) under a node translated by
// (100, 50, 25).
inline std::string TranslatedCollada() {
  return ColladaFile(R"(
        <source id="tri-pos">
          <float_array id="tri-pos-array" count="9">0 0 0 2 0 0 0 2 1</float_array>
          <technique_common>
            <accessor source="#tri-pos-array" count="3" stride="3">
              <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
            </accessor>
          </technique_common>
        </source>
        <vertices id="tri-vtx"><input semantic="POSITION" source="#tri-pos"/></vertices>
        <triangles count="1"><input semantic="VERTEX" source="#tri-vtx" offset="0"/><p>0 1 2</p></triangles>)",
                     R"(
      <node id="n" name="n">
        <translate>100 50 25</translate>
        <instance_geometry url="#g"/>
      </node>)");
}

// A flat drawing: one 3DFACE at z = 0.
inline std::string FlatDxf() {
  return "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n0\n"
         "10\n0.0\n20\n0.0\n30\n0.0\n"
         "11\n4.0\n21\n0.0\n31\n0.0\n"
         "12\n4.0\n22\n2.0\n32\n0.0\n"
         "13\n0.0\n23\n2.0\n33\n0.0\n"
         "0\nENDSEC\n0\nEOF\n";
}

// 3DS files written with lib3ds: a mesh "box" with the points (0, 0, 0),
// (2, 4, 6), (2, 0, 0) and (0, 4, 0) and four faces; the first and last have
// the material "red", the middle two none.
struct ThreeDsOptions {
  bool nodes = false;     // a "$$$DUMMY" node with the mesh's node under it
  bool badPoint = false;  // the last face names point 9
};

inline bool WriteThreeDs(const std::string& path, const ThreeDsOptions& options = {}) {
  Lib3dsFile* file = lib3ds_file_new();
  Lib3dsMaterial* red = lib3ds_material_new();
  std::strcpy(red->name, "red");
  const float diffuse[4] = {1.0f, 0.0f, 0.0f, 1.0f};
  const float ambient[4] = {0.5f, 0.0f, 0.0f, 1.0f};
  const float specular[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  std::memcpy(red->diffuse, diffuse, sizeof(diffuse));
  std::memcpy(red->ambient, ambient, sizeof(ambient));
  std::memcpy(red->specular, specular, sizeof(specular));
  lib3ds_file_insert_material(file, red);

  Lib3dsMesh* mesh = lib3ds_mesh_new("box");
  lib3ds_matrix_identity(mesh->matrix);
  lib3ds_mesh_new_point_list(mesh, 4);
  const float points[4][3] = {{0, 0, 0}, {2, 4, 6}, {2, 0, 0}, {0, 4, 0}};
  for (int i = 0; i < 4; ++i) std::memcpy(mesh->pointL[i].pos, points[i], sizeof(points[i]));
  lib3ds_mesh_new_face_list(mesh, 4);
  const int faces[4][3] = {{0, 1, 2}, {0, 2, 3}, {1, 2, 3}, {0, 1, 3}};
  for (int f = 0; f < 4; ++f) {
    for (int k = 0; k < 3; ++k) mesh->faceL[f].points[k] = static_cast<Lib3dsWord>(faces[f][k]);
    std::strcpy(mesh->faceL[f].material, (f == 0 || f == 3) ? "red" : "");
  }
  if (options.badPoint) mesh->faceL[3].points[2] = 9;
  lib3ds_file_insert_mesh(file, mesh);

  if (options.nodes) {
    auto makeNode = [&](const char* name, int id, int parent) {
      Lib3dsNode* node = lib3ds_node_new_object();
      std::strcpy(node->name, name);
      node->node_id = static_cast<Lib3dsWord>(id);
      node->parent_id = static_cast<Lib3dsWord>(parent);
      Lib3dsLin3Key* scale = lib3ds_lin3_key_new();
      scale->value[0] = scale->value[1] = scale->value[2] = 1.0f;
      lib3ds_lin3_track_insert(&node->data.object.scl_track, scale);
      Lib3dsQuatKey* rotation = lib3ds_quat_key_new();
      rotation->axis[2] = 1.0f;
      lib3ds_quat_track_insert(&node->data.object.rot_track, rotation);
      Lib3dsLin3Key* position = lib3ds_lin3_key_new();
      lib3ds_lin3_track_insert(&node->data.object.pos_track, position);
      lib3ds_file_insert_node(file, node);
    };
    makeNode("$$$DUMMY", 0, LIB3DS_NO_PARENT);
    makeNode("box", 1, 0);
  }
  const bool saved = lib3ds_file_save(file, path.c_str()) != 0;
  lib3ds_file_free(file);
  return saved;
}

// A COLLADA file whose one geometry, the unit square from (0, 0, 0) to
// (1, 1, 0) facing +z as two triangles, is placed by the nodes given (see
// SquareNode).
inline std::string PlacedSquaresCollada(const std::string& nodes) {
  return ColladaFile(R"(
        <source id="sq-pos">
          <float_array id="sq-pos-array" count="12">0 0 0 1 0 0 1 1 0 0 1 0</float_array>
          <technique_common>
            <accessor source="#sq-pos-array" count="4" stride="3">
              <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
            </accessor>
          </technique_common>
        </source>
        <source id="sq-nrm">
          <float_array id="sq-nrm-array" count="3">0 0 1</float_array>
          <technique_common>
            <accessor source="#sq-nrm-array" count="1" stride="3">
              <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
            </accessor>
          </technique_common>
        </source>
        <vertices id="sq-vtx"><input semantic="POSITION" source="#sq-pos"/></vertices>
        <triangles count="2">
          <input semantic="VERTEX" source="#sq-vtx" offset="0"/>
          <input semantic="NORMAL" source="#sq-nrm" offset="1"/>
          <p>0 0 1 0 2 0 0 0 2 0 3 0</p>
        </triangles>)",
                     nodes);
}

// A node of PlacedSquaresCollada: its transformation elements (for example
// "<translate>3 0 0</translate>"), the square when withSquare is set, and
// nodes below it.
inline std::string SquareNode(const std::string& name, const std::string& transform, bool withSquare = true,
                              const std::string& children = "") {
  return "\n<node id=\"" + name + "\" name=\"" + name + "\">" + transform +
         (withSquare ? "<instance_geometry url=\"#g\"/>" : "") + children + "</node>";
}
