#include "CObjectTextFileReader.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CModelFileBytes.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CModelImportState.h"
#include "CScene.h"
#include "CSceneObjectMaker.h"

namespace {

// Why a read stops; caught by the reader, which deletes what it built.
struct ReadFailure {
  CString text;
};

struct TreeDeleter {
  void operator()(CQor3DObject* object) const { CScene::DeleteObjectTree(object); }
};
typedef std::unique_ptr<CQor3DObject, TreeDeleter> ObjectPtr;

// The words of a file's text, read as C-locale numbers where numbers
// belong; the caller keeps the text.
class Words {
 public:
  Words(std::string_view text, const CString& path) : m_text(text), m_path(path) {}

  std::string_view Word() {
    while (m_at < m_text.size() && IsSpace(m_text[m_at])) ++m_at;
    if (m_at == m_text.size()) {
      CString text;
      text.Format("The object file \"%s\" ends early.", m_path.GetString());
      throw ReadFailure{text};
    }
    const size_t start = m_at;
    while (m_at < m_text.size() && !IsSpace(m_text[m_at])) ++m_at;
    return m_text.substr(start, m_at - start);
  }

  // A finite number that fills the whole word; a leading '+' is allowed.
  double Number() {
    const std::string_view word = Word();
    std::string_view digits = word;
    if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) {
      CString text;
      text.Format("The object file \"%s\" holds \"%s\" where a number belongs.", m_path.GetString(),
                  std::string(word.substr(0, 40)).c_str());
      throw ReadFailure{text};
    }
    return value;
  }

  // A whole number from 0 to limit.
  double Count(double limit, const char* what) {
    const double value = Number();
    if (value < 0.0 || value > limit || std::floor(value) != value) {
      CString text;
      text.Format("The object file \"%s\" gives %g %s; a whole number from 0 to %.0f belongs there.",
                  m_path.GetString(), value, what, limit);
      throw ReadFailure{text};
    }
    return value;
  }

  void Skip(int count) {
    for (int i = 0; i < count; ++i) Number();
  }

  [[noreturn]] void Fail(const char* what) const {
    CString text;
    text.Format("The object file \"%s\" holds %s.", m_path.GetString(), what);
    throw ReadFailure{text};
  }

 private:
  static bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  }

  std::string_view m_text;
  size_t m_at = 0;
  CString m_path;
};

enum class Layout {
  kEarly,    // versions 1 and 2: 19 root values, 19 common child values
  kCurrent,  // version 3 on: 15 root values, 12 common child values
  kGroup     // the version-3 records behind the group header, with tracks
};
enum class Root { kGroup, kSkew, kGroupFile };
enum class Finish { kNothing, kUnitScale, kAtOrigin, kAtOriginThenUnitScale };

struct ReaderRow {
  Layout layout;
  Root root;
  bool acceptsFilledCylinder;  // children of type 11 besides 1 to 4
  Finish finish;
  bool scaleBeforeColour;  // the root's scale factors are applied first
};

// One row per CObjectTextFileReader::Kind, in its order.
constexpr ReaderRow kReaders[] = {
    {Layout::kEarly, Root::kGroup, false, Finish::kUnitScale, false},
    {Layout::kCurrent, Root::kGroup, false, Finish::kNothing, false},
    {Layout::kCurrent, Root::kGroup, true, Finish::kNothing, false},
    {Layout::kEarly, Root::kSkew, false, Finish::kUnitScale, false},
    {Layout::kEarly, Root::kSkew, false, Finish::kAtOriginThenUnitScale, false},
    {Layout::kCurrent, Root::kSkew, false, Finish::kAtOrigin, true},
    {Layout::kCurrent, Root::kSkew, true, Finish::kAtOrigin, true},
    {Layout::kGroup, Root::kGroupFile, true, Finish::kAtOrigin, true},
};
static_assert(sizeof kReaders / sizeof kReaders[0] == CObjectTextFileReader::kGroupFile + 1,
              "one row per reader");

constexpr int kEarlyCommonValues = 19;
constexpr int kCurrentCommonValues = 12;

struct Triple {
  double x, y, z;
};

Triple ReadTriple(Words& in) {
  Triple t;
  t.x = in.Number();
  t.y = in.Number();
  t.z = in.Number();
  return t;
}

void SetOffset(CQor3DObject* o, const Triple& t) {
  o->SetParentOffsetX(t.x);
  o->SetParentOffsetY(t.y);
  o->SetParentOffsetZ(t.z);
}

void SetBaseRotation(CQor3DObject* o, const Triple& t) {
  o->SetBaseRotationX(t.x);
  o->SetBaseRotationY(t.y);
  o->SetBaseRotationZ(t.z);
}

void SetPosition(CQor3DObject* o, const Triple& t) {
  o->SetPositionX(t.x);
  o->SetPositionY(t.y);
  o->SetPositionZ(t.z);
}

void SetSize(CQor3DObject* o, double x, double y, double z) {
  o->SetSizeX(static_cast<float>(x));
  o->SetSizeY(static_cast<float>(y));
  o->SetSizeZ(static_cast<float>(z));
}

// A type code as the readers compare it; -1 for a value that names no code.
int TypeCode(double value) {
  if (std::floor(value) != value || value < INT_MIN || value > INT_MAX) return -1;
  return static_cast<int>(value);
}

class Engine {
 public:
  Engine(CSceneObjectMaker& maker, const ReaderRow& row, Words& in, int flag)
      : m_maker(maker), m_row(row), m_in(in), m_flag(flag) {}

  ObjectPtr Run() {
    bool animated = false;
    double groupScale = 1.0;
    m_in.Number();  // the format version; each reader knows its layout
    if (m_row.layout == Layout::kGroup) {
      const double flag = m_in.Number();
      if (flag != 0.0 && flag != 1.0) m_in.Fail("an animation flag that is neither 0 nor 1");
      animated = flag == 1.0;
      groupScale = m_in.Number();
    }
    const double children = m_in.Count(CObjectTextFileReader::kMaxChildren, "children");

    // Made bound to the scene, as every object the maker makes.
    ObjectPtr root(m_maker.CreateObject(RootCode(animated)));
    if (!root) m_in.Fail("a root that this program cannot make");
    if (m_row.root == Root::kGroupFile) root->SetGroupScale(groupScale);
    if (m_row.layout == Layout::kEarly)
      ReadEarlyRoot(root.get());
    else
      ReadCurrentRoot(root.get());

    for (double i = 0; i < children; ++i) {
      ObjectPtr child = m_row.layout == Layout::kEarly ? ReadEarlyChild() : ReadCurrentChild();
      if (animated) SkipTracks();
      if (child) root->AddChild(child.release());
    }

    if (m_row.finish == Finish::kAtOrigin || m_row.finish == Finish::kAtOriginThenUnitScale) {
      root->SetPositionX(0.0);
      root->SetPositionY(0.0);
      root->SetPositionZ(0.0);
    }
    if (m_row.finish == Finish::kUnitScale || m_row.finish == Finish::kAtOriginThenUnitScale)
      root->ComputeUnitScaleFactors();
    return root;
  }

 private:
  int RootCode(bool animated) const {
    const bool first = m_flag == 1;
    switch (m_row.root) {
      case Root::kGroup:
        return 0;
      case Root::kSkew:
        return first ? CQor3DTypeCode::kSkew : CQor3DTypeCode::kSkew2;
      case Root::kGroupFile:
        if (animated) return first ? CQor3DTypeCode::kNestedAnimation : CQor3DTypeCode::kNestedAnimationExt;
        return first ? CQor3DTypeCode::kSkew : CQor3DTypeCode::kSkew2;
    }
    return 0;
  }

  bool Accepts(int code) const {
    return (code >= CQor3DTypeCode::kPyramid && code <= CQor3DTypeCode::kCube) ||
           (code == CQor3DTypeCode::kFilledCylinder && m_row.acceptsFilledCylinder &&
            m_row.layout != Layout::kEarly);
  }

  // The type code, then for a child the reader accepts a new object with
  // its offset and rotation read; a child it does not accept is skipped with
  // its common values, and the result is null.
  ObjectPtr BeginChild(int commonValues, int* code) {
    *code = TypeCode(m_in.Number());
    if (!Accepts(*code)) {
      m_in.Skip(commonValues);
      return nullptr;
    }
    ObjectPtr child(m_maker.CreateObject(*code));
    if (!child) m_in.Fail("a child that this program cannot make");
    SetOffset(child.get(), ReadTriple(m_in));
    SetBaseRotation(child.get(), ReadTriple(m_in));
    return child;
  }

  void ReadEarlyRoot(CQor3DObject* root) {
    SetOffset(root, ReadTriple(m_in));
    SetBaseRotation(root, ReadTriple(m_in));
    m_in.Skip(6);
    SetPosition(root, ReadTriple(m_in));
    m_in.Skip(1);
    const Triple colour = ReadTriple(m_in);
    root->SetColor(colour.x, colour.y, colour.z);
  }

  void ReadCurrentRoot(CQor3DObject* root) {
    SetOffset(root, ReadTriple(m_in));
    SetBaseRotation(root, ReadTriple(m_in));
    SetPosition(root, ReadTriple(m_in));
    const Triple colour = ReadTriple(m_in);
    const Triple scale = ReadTriple(m_in);
    if (m_row.scaleBeforeColour) root->SetScaleFactors(scale.x, scale.y, scale.z);
    root->SetColor(colour.x, colour.y, colour.z);
    if (!m_row.scaleBeforeColour) root->SetScaleFactors(scale.x, scale.y, scale.z);
  }

  // Null for a child the reader skips.
  ObjectPtr ReadEarlyChild() {
    int code = 0;
    ObjectPtr child = BeginChild(kEarlyCommonValues, &code);
    if (!child) return nullptr;
    m_in.Skip(6);
    SetPosition(child.get(), ReadTriple(m_in));
    const double radius = m_in.Number();
    const Triple colour = ReadTriple(m_in);
    child->SetColor(colour.x, colour.y, colour.z);
    if (code == CQor3DTypeCode::kSphere) {
      child->SetSizeX(static_cast<float>(2.0 * radius));
    } else {
      const Triple size = ReadTriple(m_in);
      if (code == CQor3DTypeCode::kCylinder)
        SetSize(child.get(), 2.0 * size.x, 2.0 * size.y, size.z);
      else
        SetSize(child.get(), size.x, size.y, size.z);
    }
    return child;
  }

  ObjectPtr ReadCurrentChild() {
    int code = 0;
    ObjectPtr child = BeginChild(kCurrentCommonValues, &code);
    if (!child) return nullptr;
    SetPosition(child.get(), ReadTriple(m_in));
    const Triple colour = ReadTriple(m_in);
    child->SetColor(colour.x, colour.y, colour.z);
    const Triple size = ReadTriple(m_in);
    if (code == CQor3DTypeCode::kCylinder || code == CQor3DTypeCode::kFilledCylinder) {
      child->SetBaseRadius(size.x);
      child->SetTopRadius(size.y);
      child->SetCylinderHeight(size.z);
    } else {
      SetSize(child.get(), size.x, size.y, size.z);
    }
    return child;
  }

  // Animation tracks of one child: six values, then T tracks of a name, a
  // key count K and K keys of 12 values. None of it is kept.
  void SkipTracks() {
    m_in.Skip(6);
    const double tracks = m_in.Count(INT_MAX, "tracks");
    for (double t = 0; t < tracks; ++t) {
      m_in.Word();
      const double keys = m_in.Count(INT_MAX, "keys");
      for (double k = 0; k < keys; ++k) m_in.Skip(12);
    }
  }

  CSceneObjectMaker& m_maker;
  const ReaderRow& m_row;
  Words& m_in;
  int m_flag;
};

// Object text files are a few hundred lines; larger files are refused
// rather than read into memory.
constexpr uint64_t kMaxObjectFileBytes = uint64_t{64} << 20;

// The file's bytes; false, with the scene's last import error saying why,
// when it cannot be read.
bool ReadFile(CModelImportState& state, const CString& path, std::vector<BYTE>* bytes) {
  CString error;
  if (CModelFileBytes::ReadAll(path, kMaxObjectFileBytes, bytes, &error)) return true;
  state.SetLastImportError(error);
  return false;
}

// The file's text as the words see it.
std::string_view TextOf(const std::vector<BYTE>& bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

CQor3DObject* CObjectTextFileReader::Read(Kind kind, const CString& path, int flag) {
  std::vector<BYTE> bytes;
  if (!ReadFile(m_state, path, &bytes)) return nullptr;
  return Run(kind, TextOf(bytes), path, flag);
}

CQor3DObject* CObjectTextFileReader::Run(Kind kind, std::string_view text, const CString& path, int flag) {
  Words in(text, path);
  try {
    ObjectPtr root = Engine(m_maker, kReaders[kind], in, flag).Run();
    m_state.ClearLastImportError();
    return root.release();
  } catch (const ReadFailure& failure) {
    m_state.SetLastImportError(failure.text);
    return nullptr;
  }
}

CQor3DObject* CObjectTextFileReader::ReadAnyVersion(const CString& path) {
  std::vector<BYTE> bytes;
  if (!ReadFile(m_state, path, &bytes)) return nullptr;
  const std::string_view text = TextOf(bytes);
  CString error;
  double version = 0.0;
  try {
    // Words of its own: the reader of the version starts again from it.
    version = Words(text, path).Number();
  } catch (const ReadFailure& failure) {
    m_state.SetLastImportError(failure.text);
    return nullptr;
  }
  // The file is read once: the reader of its version gets the text.
  if (version == 1.0 || version == 2.0) return Run(kVersion1, text, path, 0);
  if (version == 3.0) return Run(kVersion3, text, path, 0);
  if (version == 4.0 || version == 5.0) return Run(kVersion4, text, path, 0);
  error.Format("The object file \"%s\" has format version %g, which this program does not read.",
               path.GetString(), version);
  m_state.SetLastImportError(error);
  return nullptr;
}
