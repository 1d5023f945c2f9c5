#include "CObjFileExporter.h"

#include <cctype>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CAtomicFileReplace.h"
#include "CCLocaleScope.h"
#include "CFileException.h"
#include "CPictureHeader.h"

namespace {

// A text file gathered line by line.
class TextOut {
 public:
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    m_text.AppendFormatV(format, args);
    va_end(args);
  }
  // Text copied as it stands, never read as a format.
  void Put(const char* text) { m_text += text; }
  const CString& Text() const { return m_text; }

 private:
  CString m_text;
};

// The files of one export: each is written whole beside its target first,
// and only when every one is whole do they take their targets' places.
// Failures throw CFileException naming the target, not the file beside it.
class FileSet {
 public:
  void Add(const CString& path, const char* bytes, size_t size) {
    try {
      m_files.push_back(std::make_unique<CAtomicFileReplace>(path));
      m_paths.push_back(path);
      m_files.back()->GetFile().Write(bytes, static_cast<UINT>(size));
    } catch (const CFileException& e) {
      throw CFileException(e.m_cause, e.m_lOsError, path);
    }
  }
  void Commit() {
    for (size_t i = 0; i < m_files.size(); ++i) {
      try {
        m_files[i]->Commit();
      } catch (const CFileException& e) {
        throw CFileException(e.m_cause, e.m_lOsError, m_paths[i]);
      }
    }
  }

 private:
  std::vector<std::unique_ptr<CAtomicFileReplace>> m_files;
  std::vector<CString> m_paths;
};

// The path without its file name's extension: the last dot of the part after
// the last '/', unless the name starts with it.
CString WithoutExtension(const CString& path) {
  const int nameStart = path.ReverseFind('/') + 1;
  const int dot = path.ReverseFind('.');
  if (dot > nameStart) return path.Left(dot);
  return path;
}

bool HasTexture(const CString& texture) { return !texture.IsEmpty() && texture != "none"; }

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The whole content of a regular file; false for anything else (a folder,
// a pipe that would never end) or a file that cannot be read.
bool ReadFile(const std::string& path, std::string* bytes) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// "name_<n>.ext" for the copy name "name.ext".
CString Numbered(const CString& name, int n) {
  const int dot = name.ReverseFind('.');
  CString numbered;
  if (dot > 0)
    numbered.Format("%s_%d%s", name.Left(dot).GetString(), n, name.Mid(dot).GetString());
  else
    numbered.Format("%s_%d", name.GetString(), n);
  return numbered;
}

// The copy name with an extension that says the format the bytes hold
// (a picture kept as "temp_1.bmp" may be a TGA one): other programs go by
// the extension. A name whose extension fits, or bytes of no known format,
// keep the name.
CString NamedForContent(const CString& name, const std::string& bytes) {
  CPictureHeader header;
  if (!CPictureHeader::Read(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), &header)) return name;
  const int dot = name.ReverseFind('.');
  if (dot > 0 && header.IsExtensionOfFormat(name.Mid(dot + 1))) return name;
  return (dot > 0 ? name.Left(dot) : name) + "." + header.GetExtension();
}

}  // namespace

CString CObjFileExporter::CopyName(const CString& texture) {
  const std::string& text = texture.str();
  const size_t cut = text.find_last_of("/\\");
  std::string name = cut == std::string::npos ? text : text.substr(cut + 1);
  for (char& c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || std::isspace(u) || std::strchr(":*?\"<>|", c)) c = '_';
  }
  if (name.empty() || name == "." || name == "..") return "texture";
  // A name made only of an extension would be a hidden file.
  if (name[0] == '.') name = "texture" + name;
  return CString(name.c_str());
}

void CObjFileExporter::NameTextureCopies(const CObjExportData& data) {
  m_copies.clear();
  const int nameStart = m_basePath.ReverseFind('/') + 1;
  const std::string folder = m_basePath.Left(nameStart).str();
  const std::string base = m_basePath.Mid(nameStart).str();
  std::set<std::string> taken = {Lower(base + ".obj"), Lower(base + ".mtl")};
  // The folder's names, whatever their case: the files may move to a system
  // that does not tell "Wood.bmp" from "wood.bmp".
  std::set<std::string> present;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
       it.increment(error))
    present.insert(Lower(it->path().filename().string()));
  for (const CExportMaterial& material : data.m_materials) {
    if (!HasTexture(material.m_texture) || m_copies.count(material.m_texture)) continue;
    TextureCopy copy;
    std::string bytes;
    const auto file = data.m_textureFiles.find(material.m_texture);
    const bool readable = file != data.m_textureFiles.end() && ReadFile(file->second.str(), &bytes);
    if (readable) copy.source = file->second;
    const CString wanted = NamedForContent(CopyName(material.m_texture), bytes);
    for (int n = 1;; ++n) {
      copy.name = n == 1 ? wanted : Numbered(wanted, n);
      const std::string lowered = Lower(copy.name.str());
      if (taken.count(lowered)) continue;
      // A file of that name already beside the export is replaced only when
      // it holds the same bytes (an earlier export's copy): another file of
      // the folder is never overwritten.
      std::string held;
      if (readable && present.count(lowered) && !(ReadFile(folder + copy.name.str(), &held) && held == bytes))
        continue;
      break;
    }
    taken.insert(Lower(copy.name.str()));
    m_copies.emplace(material.m_texture, copy);
  }
}

bool CObjFileExporter::Export(const CObjExportData& data) {
  m_lastError.Empty();
  m_basePath = WithoutExtension(m_basePath);
  CCLocaleScope cLocale;
  NameTextureCopies(data);
  const int nameStart = m_basePath.ReverseFind('/') + 1;
  const CString folder = m_basePath.Left(nameStart);
  const CString base = m_basePath.Mid(nameStart);

  TextOut mtl;
  for (size_t i = 0; i < data.m_materials.size(); ++i) {
    const CExportMaterial& m = data.m_materials[i];
    mtl.Print("newmtl Material%d\n", static_cast<int>(i));
    mtl.Print("Ka %f %f %f\n", m.m_ambient.m_r, m.m_ambient.m_g, m.m_ambient.m_b);
    mtl.Print("Kd %f %f %f\n", m.m_diffuse.m_r, m.m_diffuse.m_g, m.m_diffuse.m_b);
    if (HasTexture(m.m_texture)) {
      mtl.Print("Ks %f %f %f\n", m.m_specular.m_r, m.m_specular.m_g, m.m_specular.m_b);
      mtl.Put("map_Kd ");
      mtl.Put(m_copies[m.m_texture].name);
      mtl.Put("\n\n");
    } else {
      mtl.Print("Ks %f %f %f\n\n", m.m_specular.m_r, m.m_specular.m_g, m.m_specular.m_b);
    }
  }
  if (data.m_materials.empty()) {
    mtl.Print("newmtl Material%d\n", 0);
    mtl.Print("Ka %f %f %f\n", 0.0, 0.0, 0.0);
    mtl.Print("Kd %f %f %f\n", 0.5, 0.5, 0.5);
    mtl.Print("Ks %f %f %f\n\n", 0.0, 0.0, 0.0);
  }

  TextOut obj;
  obj.Put("mtllib ");
  obj.Put(base);
  obj.Put(".mtl\n");
  obj.Print("\ng Mesh%d\n", 0);
  for (const CVector4f& v : data.m_vertices) obj.Print("v %f %f %f\n", v.m_x, v.m_y, v.m_z);
  for (const CVector4f& t : data.m_texCoords) obj.Print("vt %f %f\n", t.m_x, t.m_y);
  for (const CVector4f& n : data.m_normals) obj.Print("vn %f %f %f\n", n.m_x, n.m_y, n.m_z);

  int material = -2;
  for (const CExportFaceGroup& group : data.m_groups) {
    if (group.m_materialIndex >= 0 && group.m_materialIndex != material) {
      obj.Print("\nusemtl Material%d\n", group.m_materialIndex);
      material = group.m_materialIndex;
    } else if (group.m_materialIndex < 0 && material == -2) {
      obj.Print("\nusemtl Material%d\n", 0);
      material = -1;
    }
    if (!group.m_faces.empty()) obj.Put("\n");
    for (const CExportFace& face : group.m_faces) {
      // Each corner gets what the face really has, the same form for every
      // corner: a list that covers every corner is read per corner, a single
      // entry (a normal given once before the vertices) stands for all of
      // them, and a list that is short of the corners is left out rather
      // than naming entries that do not exist.
      const size_t corners = face.m_vertexIndices.size();
      const auto usable = [corners](const std::vector<int>& list) {
        return list.size() == 1 || (!list.empty() && list.size() >= corners);
      };
      const bool texCoords = usable(face.m_texCoordIndices);
      const bool normals = usable(face.m_normalIndices);
      const auto at = [](const std::vector<int>& list, size_t k) {
        return (list.size() == 1 ? list[0] : list[k]) + 1;
      };
      obj.Put("f");
      for (size_t k = 0; k < corners; ++k) {
        const int v = face.m_vertexIndices[k] + 1;
        if (texCoords && normals)
          obj.Print(" %d/%d/%d", v, at(face.m_texCoordIndices, k), at(face.m_normalIndices, k));
        else if (texCoords)
          obj.Print(" %d/%d", v, at(face.m_texCoordIndices, k));
        else if (normals)
          obj.Print(" %d//%d", v, at(face.m_normalIndices, k));
        else
          obj.Print(" %d", v);
      }
      obj.Put("\n");
    }
  }

  try {
    FileSet files;
    for (const auto& entry : m_copies) {
      const TextureCopy& copy = entry.second;
      if (copy.source.IsEmpty()) continue;
      std::string bytes;
      if (!ReadFile(copy.source.str(), &bytes)) {
        m_lastError.Format("Cannot read the texture file \"%s\".", copy.source.GetString());
        return false;
      }
      files.Add(folder + copy.name, bytes.data(), bytes.size());
    }
    files.Add(m_basePath + ".mtl", mtl.Text().GetString(), static_cast<size_t>(mtl.Text().GetLength()));
    files.Add(m_basePath + ".obj", obj.Text().GetString(), static_cast<size_t>(obj.Text().GetLength()));
    files.Commit();
    return true;
  } catch (const CFileException& e) {
    m_lastError.Format(
        "Cannot write the file \"%s\": %s", e.m_strFileName.GetString(),
        e.m_lOsError > 0 ? std::strerror(static_cast<int>(e.m_lOsError)) : "an input/output error");
    return false;
  }
}
