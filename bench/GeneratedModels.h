#pragma once
// Model files for the import benchmarks, generated on first use into the
// program's temporary folder: one surface of the given number of triangles
// (a grid that shares one normal, or a sphere without normals), written as
// OBJ, binary STL, COLLADA, DXF or 3DS. Each format writes the same surface.

#include <lib3ds/file.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "CTempFolder.h"

namespace generated_models {

enum class Format { kObj, kStl, kDae, kDxf, k3ds };

inline const char* Extension(Format format) {
  switch (format) {
    case Format::kObj:
      return "obj";
    case Format::kStl:
      return "stl";
    case Format::kDae:
      return "dae";
    case Format::kDxf:
      return "dxf";
    case Format::k3ds:
      return "3ds";
  }
  return "";
}

// A surface as the writers take it: points, three point indices (from 0)
// per triangle, and whether the file gives every corner one shared normal
// (straight up) or no normal at all, which leaves the normals to the
// import's post-processing.
struct Mesh {
  std::vector<float> points;  // x, y, z per point
  std::vector<int> corners;   // three per triangle
  bool sharedNormal = true;
  int Points() const { return static_cast<int>(points.size() / 3); }
  int Triangles() const { return static_cast<int>(corners.size() / 3); }
  void Point(int i, float p[3]) const {
    for (int axis = 0; axis < 3; ++axis)
      p[axis] = points[3 * static_cast<std::size_t>(i) + static_cast<std::size_t>(axis)];
  }
  void Corners(int t, int k[3]) const {
    for (int c = 0; c < 3; ++c) k[c] = corners[3 * static_cast<std::size_t>(t) + static_cast<std::size_t>(c)];
  }
};

// The surfaces: a flat-shaded grid that shares one normal, where the import
// gives OpenGL next to no normal (each equals the one in effect); and a
// sphere without normals, whose normals the import's post-processing makes
// smooth, one of its own at every corner, as most models have them.
enum class Surface { kGrid, kSmoothSphere };

// A grid of (columns + 1) x (rows + 1) points, two triangles per cell, its
// heights varying so that no two neighbouring triangles lie in one plane.
inline Mesh GridMesh(int triangles) {
  int columns = 1;
  while (columns * columns * 2 < triangles) ++columns;
  const int rows = std::max(1, triangles / 2 / columns);
  Mesh mesh;
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= columns; ++c)
      mesh.points.insert(mesh.points.end(), {static_cast<float>(c), static_cast<float>(r),
                                             0.01f * static_cast<float>((r * 7 + c * 3) % 13)});
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int a = r * (columns + 1) + c, b = a + 1, d = a + columns + 1, e = d + 1;
      mesh.corners.insert(mesh.corners.end(), {a, b, e, a, e, d});
    }
  }
  return mesh;
}

// A sphere of n slices and n stacks, the smallest n that gives at least
// that many triangles: 2n(n - 1) of them (n = 100 gives 19,800, n = 316
// gives 199,080). Its points are shared by the triangles around them,
// the poles first and last.
inline Mesh SphereMesh(int triangles) {
  int n = 3;
  while (2 * n * (n - 1) < triangles) ++n;
  Mesh mesh;
  mesh.sharedNormal = false;
  const double pi = 3.14159265358979323846;
  mesh.points.insert(mesh.points.end(), {0.0f, 0.0f, 1.0f});
  for (int stack = 1; stack < n; ++stack) {
    const double polar = pi * stack / n;
    for (int slice = 0; slice < n; ++slice) {
      const double azimuth = 2.0 * pi * slice / n;
      mesh.points.insert(mesh.points.end(), {static_cast<float>(std::sin(polar) * std::cos(azimuth)),
                                             static_cast<float>(std::sin(polar) * std::sin(azimuth)),
                                             static_cast<float>(std::cos(polar))});
    }
  }
  const int south = 1 + n * (n - 1);
  mesh.points.insert(mesh.points.end(), {0.0f, 0.0f, -1.0f});
  // The point of a ring (1 to n - 1) and slice, the slices wrapping round.
  auto ring = [n](int stack, int slice) { return 1 + (stack - 1) * n + slice % n; };
  for (int slice = 0; slice < n; ++slice) {
    mesh.corners.insert(mesh.corners.end(), {0, ring(1, slice), ring(1, slice + 1)});
    for (int stack = 1; stack < n - 1; ++stack) {
      const int a = ring(stack, slice), b = ring(stack, slice + 1);
      const int c = ring(stack + 1, slice), d = ring(stack + 1, slice + 1);
      mesh.corners.insert(mesh.corners.end(), {a, c, d, a, d, b});
    }
    mesh.corners.insert(mesh.corners.end(), {south, ring(n - 1, slice + 1), ring(n - 1, slice)});
  }
  return mesh;
}

inline void WriteObj(const Mesh& mesh, const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  char line[128];
  float p[3];
  for (int i = 0; i < mesh.Points(); ++i) {
    mesh.Point(i, p);
    std::snprintf(line, sizeof(line), "v %g %g %g\n", p[0], p[1], p[2]);
    out << line;
  }
  if (mesh.sharedNormal) out << "vn 0 0 1\n";
  int k[3];
  for (int t = 0; t < mesh.Triangles(); ++t) {
    mesh.Corners(t, k);
    if (mesh.sharedNormal)
      std::snprintf(line, sizeof(line), "f %d//1 %d//1 %d//1\n", k[0] + 1, k[1] + 1, k[2] + 1);
    else
      std::snprintf(line, sizeof(line), "f %d %d %d\n", k[0] + 1, k[1] + 1, k[2] + 1);
    out << line;
  }
}

// Binary STL gives every face a normal: a surface without normals writes
// zero vectors, which the import's post-processing drops as invalid and
// makes anew.
inline void WriteStl(const Mesh& mesh, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::vector<char> header(80, 0);
  out.write(header.data(), 80);
  const uint32_t count = static_cast<uint32_t>(mesh.Triangles());
  out.write(reinterpret_cast<const char*>(&count), 4);
  int k[3];
  for (int t = 0; t < mesh.Triangles(); ++t) {
    float record[12] = {0, 0, mesh.sharedNormal ? 1.0f : 0.0f};
    mesh.Corners(t, k);
    for (int c = 0; c < 3; ++c) mesh.Point(k[c], record + 3 + 3 * c);
    out.write(reinterpret_cast<const char*>(record), sizeof(record));
    out.write("\0\0", 2);
  }
}

inline void WriteDae(const Mesh& mesh, const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
         "<asset><unit name=\"meter\" meter=\"1\"/><up_axis>Y_UP</up_axis></asset>\n"
         "<library_geometries><geometry id=\"g\"><mesh>\n"
         "<source id=\"g-pos\"><float_array id=\"g-pos-a\" count=\""
      << mesh.Points() * 3 << "\">";
  char text[96];
  float p[3];
  for (int i = 0; i < mesh.Points(); ++i) {
    mesh.Point(i, p);
    std::snprintf(text, sizeof(text), "%g %g %g ", p[0], p[1], p[2]);
    out << text;
  }
  out << "</float_array><technique_common><accessor source=\"#g-pos-a\" count=\"" << mesh.Points()
      << "\" stride=\"3\"><param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/>"
         "<param name=\"Z\" type=\"float\"/></accessor></technique_common></source>\n";
  if (mesh.sharedNormal)
    out << "<source id=\"g-nrm\"><float_array id=\"g-nrm-a\" count=\"3\">0 0 1</float_array>"
           "<technique_common><accessor source=\"#g-nrm-a\" count=\"1\" stride=\"3\"><param name=\"X\" "
           "type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/></accessor>"
           "</technique_common></source>\n";
  out << "<vertices id=\"g-vtx\"><input semantic=\"POSITION\" source=\"#g-pos\"/></vertices>\n"
         "<triangles count=\""
      << mesh.Triangles() << "\"><input semantic=\"VERTEX\" source=\"#g-vtx\" offset=\"0\"/>";
  if (mesh.sharedNormal) out << "<input semantic=\"NORMAL\" source=\"#g-nrm\" offset=\"1\"/>";
  out << "<p>";
  int k[3];
  for (int t = 0; t < mesh.Triangles(); ++t) {
    mesh.Corners(t, k);
    if (mesh.sharedNormal)
      std::snprintf(text, sizeof(text), "%d 0 %d 0 %d 0 ", k[0], k[1], k[2]);
    else
      std::snprintf(text, sizeof(text), "%d %d %d ", k[0], k[1], k[2]);
    out << text;
  }
  out << "</p></triangles>\n</mesh></geometry></library_geometries>\n"
         "<library_visual_scenes><visual_scene id=\"s\"><node id=\"n\"><instance_geometry url=\"#g\"/>"
         "</node></visual_scene></library_visual_scenes>\n"
         "<scene><instance_visual_scene url=\"#s\"/></scene>\n</COLLADA>\n";
}

// DXF faces carry no normals.
inline void WriteDxf(const Mesh& mesh, const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  out << "0\nSECTION\n2\nENTITIES\n";
  char text[64];
  int k[3];
  float p[3];
  for (int t = 0; t < mesh.Triangles(); ++t) {
    mesh.Corners(t, k);
    out << "0\n3DFACE\n8\n0\n";
    // The fourth corner repeats the third: a triangle.
    for (int c = 0; c < 4; ++c) {
      mesh.Point(k[c < 3 ? c : 2], p);
      for (int axis = 0; axis < 3; ++axis) {
        std::snprintf(text, sizeof(text), "%d\n%g\n", 10 * (axis + 1) + c, p[axis]);
        out << text;
      }
    }
  }
  out << "0\nENDSEC\n0\nEOF\n";
}

// One mesh: a 3DS mesh holds at most 65535 points and faces.
inline bool Write3ds(const Mesh& mesh, const std::string& path) {
  if (mesh.Points() > 65535 || mesh.Triangles() > 65535) return false;
  Lib3dsFile* file = lib3ds_file_new();
  Lib3dsMesh* part = lib3ds_mesh_new("grid");
  lib3ds_matrix_identity(part->matrix);
  lib3ds_mesh_new_point_list(part, static_cast<Lib3dsDword>(mesh.Points()));
  for (int i = 0; i < mesh.Points(); ++i) mesh.Point(i, part->pointL[i].pos);
  lib3ds_mesh_new_face_list(part, static_cast<Lib3dsDword>(mesh.Triangles()));
  int k[3];
  for (int t = 0; t < mesh.Triangles(); ++t) {
    mesh.Corners(t, k);
    for (int c = 0; c < 3; ++c) part->faceL[t].points[c] = static_cast<Lib3dsWord>(k[c]);
  }
  lib3ds_file_insert_mesh(file, part);
  const bool saved = lib3ds_file_save(file, path.c_str()) != 0;
  lib3ds_file_free(file);
  return saved;
}

// The path of the surface of about that many triangles in the format,
// written on the first call; empty when it cannot be written.
inline std::string ModelPath(Format format, int triangles, Surface surface = Surface::kGrid) {
  static std::map<std::tuple<int, int, int>, std::string> written;
  const auto key = std::make_tuple(static_cast<int>(format), triangles, static_cast<int>(surface));
  const auto found = written.find(key);
  if (found != written.end()) return found->second;
  const Mesh mesh = surface == Surface::kGrid ? GridMesh(triangles) : SphereMesh(triangles);
  std::string path = std::string(CTempFolder::Path().GetString()) + "bench-" +
                     (surface == Surface::kGrid ? "" : "sphere-") + std::to_string(triangles) + "." +
                     Extension(format);
  switch (format) {
    case Format::kObj:
      WriteObj(mesh, path);
      break;
    case Format::kStl:
      WriteStl(mesh, path);
      break;
    case Format::kDae:
      WriteDae(mesh, path);
      break;
    case Format::kDxf:
      WriteDxf(mesh, path);
      break;
    case Format::k3ds:
      if (!Write3ds(mesh, path)) return std::string();
      break;
  }
  written[key] = path;
  return path;
}

}  // namespace generated_models
