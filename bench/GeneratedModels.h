#pragma once
// Model files for the import benchmarks, generated on first use into the
// program's temporary folder: one surface of the given number of triangles
// (a grid of cells, two triangles each, its heights varying so that no two
// neighbouring triangles lie in one plane), written as OBJ, binary STL,
// COLLADA, DXF or 3DS. Each format writes the same surface.

#include <lib3ds/file.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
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

// The grid: (columns + 1) x (rows + 1) points, two triangles per cell.
struct Grid {
  int columns = 1;
  int rows = 1;
  explicit Grid(int triangles) {
    while (columns * columns * 2 < triangles) ++columns;
    rows = triangles / 2 / columns;
    if (rows < 1) rows = 1;
  }
  int Points() const { return (columns + 1) * (rows + 1); }
  int Triangles() const { return columns * rows * 2; }
  void Point(int i, float p[3]) const {
    const int r = i / (columns + 1), c = i % (columns + 1);
    p[0] = static_cast<float>(c);
    p[1] = static_cast<float>(r);
    p[2] = 0.01f * static_cast<float>((r * 7 + c * 3) % 13);
  }
  // The three point indices (from 0) of triangle t.
  void Corners(int t, int k[3]) const {
    const int cell = t / 2, r = cell / columns, c = cell % columns;
    const int a = r * (columns + 1) + c, b = a + 1, d = a + columns + 1, e = d + 1;
    if (t % 2 == 0) {
      k[0] = a, k[1] = b, k[2] = e;
    } else {
      k[0] = a, k[1] = e, k[2] = d;
    }
  }
};

inline void WriteObj(const Grid& grid, const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  char line[128];
  float p[3];
  for (int i = 0; i < grid.Points(); ++i) {
    grid.Point(i, p);
    std::snprintf(line, sizeof(line), "v %g %g %g\n", p[0], p[1], p[2]);
    out << line;
  }
  out << "vn 0 0 1\n";
  int k[3];
  for (int t = 0; t < grid.Triangles(); ++t) {
    grid.Corners(t, k);
    std::snprintf(line, sizeof(line), "f %d//1 %d//1 %d//1\n", k[0] + 1, k[1] + 1, k[2] + 1);
    out << line;
  }
}

inline void WriteStl(const Grid& grid, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::vector<char> header(80, 0);
  out.write(header.data(), 80);
  const uint32_t count = static_cast<uint32_t>(grid.Triangles());
  out.write(reinterpret_cast<const char*>(&count), 4);
  int k[3];
  for (int t = 0; t < grid.Triangles(); ++t) {
    float record[12] = {0, 0, 1};
    grid.Corners(t, k);
    for (int c = 0; c < 3; ++c) grid.Point(k[c], record + 3 + 3 * c);
    out.write(reinterpret_cast<const char*>(record), sizeof(record));
    out.write("\0\0", 2);
  }
}

inline void WriteDae(const Grid& grid, const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
         "<asset><unit name=\"meter\" meter=\"1\"/><up_axis>Y_UP</up_axis></asset>\n"
         "<library_geometries><geometry id=\"g\"><mesh>\n"
         "<source id=\"g-pos\"><float_array id=\"g-pos-a\" count=\""
      << grid.Points() * 3 << "\">";
  char text[96];
  float p[3];
  for (int i = 0; i < grid.Points(); ++i) {
    grid.Point(i, p);
    std::snprintf(text, sizeof(text), "%g %g %g ", p[0], p[1], p[2]);
    out << text;
  }
  out << "</float_array><technique_common><accessor source=\"#g-pos-a\" count=\"" << grid.Points()
      << "\" stride=\"3\"><param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/>"
         "<param name=\"Z\" type=\"float\"/></accessor></technique_common></source>\n"
         "<source id=\"g-nrm\"><float_array id=\"g-nrm-a\" count=\"3\">0 0 1</float_array>"
         "<technique_common><accessor source=\"#g-nrm-a\" count=\"1\" stride=\"3\"><param name=\"X\" "
         "type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/></accessor>"
         "</technique_common></source>\n"
         "<vertices id=\"g-vtx\"><input semantic=\"POSITION\" source=\"#g-pos\"/></vertices>\n"
         "<triangles count=\""
      << grid.Triangles()
      << "\"><input semantic=\"VERTEX\" source=\"#g-vtx\" offset=\"0\"/>"
         "<input semantic=\"NORMAL\" source=\"#g-nrm\" offset=\"1\"/><p>";
  int k[3];
  for (int t = 0; t < grid.Triangles(); ++t) {
    grid.Corners(t, k);
    std::snprintf(text, sizeof(text), "%d 0 %d 0 %d 0 ", k[0], k[1], k[2]);
    out << text;
  }
  out << "</p></triangles>\n</mesh></geometry></library_geometries>\n"
         "<library_visual_scenes><visual_scene id=\"s\"><node id=\"n\"><instance_geometry url=\"#g\"/>"
         "</node></visual_scene></library_visual_scenes>\n"
         "<scene><instance_visual_scene url=\"#s\"/></scene>\n</COLLADA>\n";
}

inline void WriteDxf(const Grid& grid, const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  out << "0\nSECTION\n2\nENTITIES\n";
  char text[64];
  int k[3];
  float p[3];
  for (int t = 0; t < grid.Triangles(); ++t) {
    grid.Corners(t, k);
    out << "0\n3DFACE\n8\n0\n";
    // The fourth corner repeats the third: a triangle.
    for (int c = 0; c < 4; ++c) {
      grid.Point(k[c < 3 ? c : 2], p);
      for (int axis = 0; axis < 3; ++axis) {
        std::snprintf(text, sizeof(text), "%d\n%g\n", 10 * (axis + 1) + c, p[axis]);
        out << text;
      }
    }
  }
  out << "0\nENDSEC\n0\nEOF\n";
}

// One mesh: a 3DS mesh holds at most 65535 points and faces.
inline bool Write3ds(const Grid& grid, const std::string& path) {
  if (grid.Points() > 65535 || grid.Triangles() > 65535) return false;
  Lib3dsFile* file = lib3ds_file_new();
  Lib3dsMesh* mesh = lib3ds_mesh_new("grid");
  lib3ds_matrix_identity(mesh->matrix);
  lib3ds_mesh_new_point_list(mesh, static_cast<Lib3dsDword>(grid.Points()));
  for (int i = 0; i < grid.Points(); ++i) grid.Point(i, mesh->pointL[i].pos);
  lib3ds_mesh_new_face_list(mesh, static_cast<Lib3dsDword>(grid.Triangles()));
  int k[3];
  for (int t = 0; t < grid.Triangles(); ++t) {
    grid.Corners(t, k);
    for (int c = 0; c < 3; ++c) mesh->faceL[t].points[c] = static_cast<Lib3dsWord>(k[c]);
  }
  lib3ds_file_insert_mesh(file, mesh);
  const bool saved = lib3ds_file_save(file, path.c_str()) != 0;
  lib3ds_file_free(file);
  return saved;
}

// The path of the surface of about that many triangles in the format,
// written on the first call; empty when it cannot be written.
inline std::string ModelPath(Format format, int triangles) {
  static std::map<std::pair<int, int>, std::string> written;
  const auto key = std::make_pair(static_cast<int>(format), triangles);
  const auto found = written.find(key);
  if (found != written.end()) return found->second;
  const Grid grid(triangles);
  std::string path = std::string(CTempFolder::Path().GetString()) + "bench-" + std::to_string(triangles) +
                     "." + Extension(format);
  switch (format) {
    case Format::kObj:
      WriteObj(grid, path);
      break;
    case Format::kStl:
      WriteStl(grid, path);
      break;
    case Format::kDae:
      WriteDae(grid, path);
      break;
    case Format::kDxf:
      WriteDxf(grid, path);
      break;
    case Format::k3ds:
      if (!Write3ds(grid, path)) return std::string();
      break;
  }
  written[key] = path;
  return path;
}

}  // namespace generated_models
