#include "CQor3DSharedLists.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>

#include "CArchive.h"
#include "CMemFile.h"
#include "CQor3DVertexRunConverter.h"

namespace {

std::uint64_t Bits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Same opcode and the same bits in every value: the same OpenGL calls.
bool SameCommand(const CQor3DGLCommand& a, const CQor3DGLCommand& b) {
  return a.GetOpcode() == b.GetOpcode() && Bits(a.GetA()) == Bits(b.GetA()) &&
         Bits(a.GetB()) == Bits(b.GetB()) && Bits(a.GetC()) == Bits(b.GetC()) &&
         Bits(a.GetD()) == Bits(b.GetD());
}

bool SameKey(const CQor3DSharedLists::Key& a, const CQor3DSharedLists::Key& b) {
  return *a.type == *b.type && a.commands.size() == b.commands.size() &&
         std::equal(a.commands.begin(), a.commands.end(), b.commands.begin(), SameCommand);
}

// The recording holds these commands, in order.
bool SameCommands(const CQor3DRecordedCommands& recorded, const std::vector<CQor3DGLCommand>& commands) {
  const CQor3DGLCommandArray& held = recorded.Commands();
  if (static_cast<std::size_t>(held.GetSize()) != commands.size()) return false;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const CQor3DGLCommand* command = held[static_cast<int>(i)];
    if (!command || !SameCommand(*command, commands[i])) return false;
  }
  return true;
}

// Recordings of one hash compared with new commands before a new one is made
// regardless. Recordings that differ share a hash by chance alone, unless a
// document was made to: this keeps such a document from costing a
// comparison with every record read before.
constexpr int kComparedRecordings = 4;

// Whether the stream sets each front material value before it draws
// anything. Only commands that neither draw nor read the material may come
// first; a value set while colour material tracks it takes the current
// colour instead, which does not depend on the material before either.
bool StreamSetsFrontMaterialFirst(const std::vector<CQor3DGLCommand>& commands) {
  enum : unsigned { kAmbient = 1, kDiffuse = 2, kSpecular = 4, kEmission = 8, kShininess = 16, kAll = 31 };
  // By place in a material block: colour, ambient, diffuse, emission,
  // specular, shininess.
  static const unsigned kSets[6] = {kAmbient | kDiffuse, kAmbient,  kDiffuse,
                                    kEmission,           kSpecular, kShininess};
  unsigned set = 0;
  for (const CQor3DGLCommand& command : commands) {
    const int opcode = command.GetOpcode();
    int first = -1;
    if (opcode >= CQor3DGLCommand::kFrontColor && opcode <= CQor3DGLCommand::kFrontShininess)
      first = CQor3DGLCommand::kFrontColor;
    else if (opcode >= CQor3DGLCommand::kBothColor && opcode <= CQor3DGLCommand::kBothShininess)
      first = CQor3DGLCommand::kBothColor;
    if (first >= 0) {
      // OpenGL refuses a shininess outside 0 to 128 and keeps the one before.
      const double a = command.GetA();
      if (opcode - first == 5 && !(a >= 0.0 && a < 129.0)) continue;
      set |= kSets[opcode - first];
      if (set == kAll) return true;
      continue;
    }
    switch (opcode) {
      case CQor3DGLCommand::kBackColor:
      case CQor3DGLCommand::kBackAmbient:
      case CQor3DGLCommand::kBackDiffuse:
      case CQor3DGLCommand::kBackEmission:
      case CQor3DGLCommand::kBackSpecular:
      case CQor3DGLCommand::kBackShininess:
      case CQor3DGLCommand::kPushMatrix:
      case CQor3DGLCommand::kPopMatrix:
      case CQor3DGLCommand::kTranslate:
      case CQor3DGLCommand::kRotate:
      case CQor3DGLCommand::kScale:
      case CQor3DGLCommand::kNormal:
      case CQor3DGLCommand::kColor3:
      case CQor3DGLCommand::kColor4:
      case CQor3DGLCommand::kTexCoord:
      case CQor3DGLCommand::kEnableColorMaterial:
      case CQor3DGLCommand::kDisableColorMaterial:
      case CQor3DGLCommand::kEnableNormalize:
      case CQor3DGLCommand::kDisableNormalize:
      case CQor3DGLCommand::kEnableTexture:
      case CQor3DGLCommand::kDisableTexture:
      case CQor3DGLCommand::kBindTexture:
      case CQor3DGLCommand::kTextureRepeatS:
      case CQor3DGLCommand::kTextureRepeatT:
      case CQor3DGLCommand::kLineWidth:
        break;
      default:
        return false;
    }
  }
  return false;
}

using ShapeKey = std::array<std::uint64_t, 5>;

ShapeKey KeyOfShape(const CQor3DGLCommand& shape) {
  return {static_cast<std::uint64_t>(static_cast<std::int64_t>(shape.GetOpcode())), Bits(shape.GetA()),
          Bits(shape.GetB()), Bits(shape.GetC()), Bits(shape.GetD())};
}

}  // namespace

struct CQor3DSharedLists::Table {
  // An entry or a recording, listed under its hash while objects hold it.
  template <class Item>
  struct Held {
    Item* item;
    std::weak_ptr<const Item> handle;
  };
  // Takes the item out of the list of its hash.
  template <class Item>
  static void Unlist(std::unordered_multimap<std::size_t, Held<Item>>& listed, std::size_t hash,
                     const Item* item) {
    auto range = listed.equal_range(hash);
    for (auto it = range.first; it != range.second; ++it) {
      if (it->second.item == item) {
        listed.erase(it);
        break;
      }
    }
  }
  struct ShapeSlot {
    GLuint list = 0;
    bool kept = false;                // an entry's list calls it
    std::weak_ptr<const Shape> held;  // the handle while objects hold it
  };
  std::unordered_multimap<std::size_t, Held<Entry>> entries;
  std::map<ShapeKey, ShapeSlot> shapes;
  std::unordered_multimap<std::size_t, Held<Recording>> recordings;
  // The stored forms made while a document is read, the latest first, and
  // how many reads are going on.
  struct Stored {
    std::weak_ptr<const Recording> handle;
    int version;
    std::shared_ptr<const StoredForm> form;
  };
  std::vector<Stored> stored;
  int documentReads = 0;
  // The latest recordings of each number of commands, at most
  // kComparedRecordings of them, the latest first.
  std::unordered_map<std::size_t, std::vector<Held<Recording>>> recordingsByCount;
  void ListByCount(std::size_t count, const std::shared_ptr<Recording>& recording) {
    std::vector<Held<Recording>>& latest = recordingsByCount[count];
    if (latest.size() == static_cast<std::size_t>(kComparedRecordings)) latest.pop_back();
    latest.insert(latest.begin(), Held<Recording>{recording.get(), recording});
  }
  void UnlistByCount(std::size_t count, const Recording* recording) {
    auto found = recordingsByCount.find(count);
    if (found == recordingsByCount.end()) return;
    std::vector<Held<Recording>>& latest = found->second;
    for (auto it = latest.begin(); it != latest.end(); ++it) {
      if (it->item == recording) {
        latest.erase(it);
        break;
      }
    }
    if (latest.empty()) recordingsByCount.erase(found);
  }
};

CQor3DSharedLists::Entry::Entry(Key key, std::size_t hash, GLuint list, std::weak_ptr<Table> table)
    : m_key(std::move(key)),
      m_hash(hash),
      m_list(list),
      m_table(std::move(table)),
      m_setsFrontMaterial(StreamSetsFrontMaterialFirst(m_key.commands)) {}

CQor3DSharedLists::Entry::~Entry() {
  if (std::shared_ptr<Table> table = m_table.lock()) Table::Unlist(table->entries, m_hash, this);
  if (m_list != 0) glDeleteLists(m_list, 1);
}

CQor3DSharedLists::Shape::~Shape() {
  if (std::shared_ptr<Table> table = m_table.lock()) {
    auto found = table->shapes.find(KeyOfShape(m_shape));
    if (found != table->shapes.end() && found->second.list == m_list) {
      if (found->second.kept) return;
      table->shapes.erase(found);
    }
  }
  glDeleteLists(m_list, 1);
}

CQor3DSharedLists::Recording::~Recording() {
  if (std::shared_ptr<Table> table = m_table.lock()) {
    Table::Unlist(table->recordings, m_hash, this);
    table->UnlistByCount(static_cast<std::size_t>(m_commands->Commands().GetSize()), this);
  }
}

CQor3DSharedLists::CQor3DSharedLists() : m_table(std::make_shared<Table>()) {}

CQor3DSharedLists::~CQor3DSharedLists() {
  // A held shape's list goes with its last holder.
  for (const auto& shape : m_table->shapes)
    if (shape.second.held.expired()) glDeleteLists(shape.second.list, 1);
}

std::size_t CQor3DSharedLists::Hash(const Key& key) {
  return Hash(key.commands, std::hash<const void*>()(key.type));
}

std::size_t CQor3DSharedLists::Hash(const std::vector<CQor3DGLCommand>& commands, std::size_t seed) {
  // Each command's opcode and values' bits folded into one word by
  // multiplications that do not wait for each other, then that word into the
  // hash as FNV-1a does: a model's million commands are hashed in a few
  // milliseconds, where a step per value would take several times as long.
  std::uint64_t hash = 14695981039346656037ull ^ seed;
  for (const CQor3DGLCommand& command : commands) {
    std::uint64_t word =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(command.GetOpcode())) ^
        Bits(command.GetA()) * 0x9E3779B97F4A7C15ull ^ Bits(command.GetB()) * 0xC2B2AE3D27D4EB4Full ^
        Bits(command.GetC()) * 0x165667B19E3779F9ull ^ Bits(command.GetD()) * 0x27D4EB2F165667C5ull;
    word ^= word >> 29;
    hash ^= word;
    hash *= 1099511628211ull;
  }
  return static_cast<std::size_t>(hash);
}

std::shared_ptr<const CQor3DSharedLists::Entry> CQor3DSharedLists::Find(const Key& key) const {
  auto range = m_table->entries.equal_range(Hash(key));
  for (auto it = range.first; it != range.second; ++it) {
    if (!SameKey(it->second.item->m_key, key)) continue;
    // An entry whose last holder is letting go right now is passed over.
    if (std::shared_ptr<const Entry> entry = it->second.handle.lock()) return entry;
  }
  return nullptr;
}

std::shared_ptr<const CQor3DSharedLists::Entry> CQor3DSharedLists::Compile(Key key, GLUquadric* quadric) {
  // The shapes first: no list can be compiled while another is open.
  for (const CQor3DGLCommand& command : key.commands)
    if (command.GetOpcode() < 0 && quadric) ShapeList(command, quadric);
  const GLuint list = glGenLists(1);
  if (list == 0) return nullptr;
  glNewList(list, GL_COMPILE);
  // Lines are handed the normal in force at each of their vertices, which
  // is what they are lit with anyway: they then take the same vertex layout
  // and the same vertex program as the faces before them (a cube's edges
  // after its faces), and the driver switches neither between the two.
  const CQor3DGLCommand* normal = nullptr;
  bool inLines = false;
  for (const CQor3DGLCommand& command : key.commands) {
    const int opcode = command.GetOpcode();
    if (opcode < 0) {
      DrawShape(command, quadric);
      normal = nullptr;  // a shape leaves the normal of its last vertex
      continue;
    }
    if (opcode == CQor3DGLCommand::kVertex && inLines && normal) normal->Execute();
    command.Execute();
    if (opcode == CQor3DGLCommand::kNormal)
      normal = &command;
    else if (opcode == CQor3DGLCommand::kCylinder || opcode == CQor3DGLCommand::kTexturedCylinder)
      normal = nullptr;
    else if (opcode == CQor3DGLCommand::kBeginLines)
      inLines = true;
    else if (opcode == CQor3DGLCommand::kEndLines)
      inLines = false;
  }
  glEndList();
  const std::size_t hash = Hash(key);
  std::shared_ptr<Entry> entry(new Entry(std::move(key), hash, list, m_table));
  m_table->entries.emplace(hash, Table::Held<Entry>{entry.get(), entry});
  return entry;
}

std::shared_ptr<const CQor3DSharedLists::Recording> CQor3DSharedLists::HoldRecording(
    const std::vector<CQor3DGLCommand>& commands) {
  const std::size_t hash = Hash(commands, 0);
  auto range = m_table->recordings.equal_range(hash);
  int compared = 0;
  for (auto it = range.first; it != range.second && compared < kComparedRecordings; ++it) {
    ++compared;
    if (!SameCommands(*it->second.item->m_commands, commands)) continue;
    // A recording whose last holder is letting go right now is passed over.
    if (std::shared_ptr<const Recording> held = it->second.handle.lock()) return held;
  }

  auto recorded = std::make_shared<CQor3DRecordedCommands>();
  CQor3DGLCommandArray& held = recorded->Commands();
  held.SetSize(static_cast<int>(commands.size()));
  for (std::size_t i = 0; i < commands.size(); ++i)
    held[static_cast<int>(i)] = new CQor3DGLCommand(commands[i]);
  std::shared_ptr<Recording> recording(
      new Recording(std::move(recorded), hash, CQor3DVertexRunConverter::Convert(commands), m_table));
  m_table->recordings.emplace(hash, Table::Held<Recording>{recording.get(), recording});
  m_table->ListByCount(commands.size(), recording);
  return recording;
}

CQor3DSharedLists::Candidates CQor3DSharedLists::FindCandidates(std::size_t count) const {
  Candidates candidates;
  candidates.m_count = count;
  auto found = m_table->recordingsByCount.find(count);
  if (found == m_table->recordingsByCount.end()) return candidates;
  for (const Table::Held<Recording>& listed : found->second) {
    // A recording whose last holder is letting go right now is passed over.
    std::shared_ptr<const Recording> held = listed.handle.lock();
    if (!held) continue;
    CQor3DGLCommand* const* commands = held->GetCommands()->Commands().GetData();
    candidates.m_held.push_back(Candidates::Held{std::move(held), commands});
  }
  return candidates;
}

CQor3DSharedLists::DocumentRead::DocumentRead(CQor3DSharedLists* lists)
    : m_table(lists ? lists->m_table : nullptr) {
  if (m_table) ++m_table->documentReads;
}

CQor3DSharedLists::DocumentRead::~DocumentRead() {
  if (m_table && --m_table->documentReads == 0) m_table->stored.clear();
}

std::shared_ptr<const CQor3DSharedLists::StoredForm> CQor3DSharedLists::GetStoredForm(
    const std::shared_ptr<const Recording>& recording, int version) {
  if (!recording || m_table->documentReads == 0 || version < 8) return nullptr;
  std::vector<Table::Stored>& stored = m_table->stored;
  for (auto it = stored.begin(); it != stored.end(); ++it) {
    if (it->handle.lock() != recording || it->version != version) continue;
    Table::Stored found = *it;
    stored.erase(it);
    stored.insert(stored.begin(), found);
    return found.form;
  }
  auto form = std::make_shared<StoredForm>();
  const CQor3DGLCommandArray& commands = recording->GetCommands()->Commands();
  std::size_t size = 0;
  for (const CQor3DGLCommand* command : commands) {
    if (!command) return nullptr;
    const int values = CQor3DGLCommand::StoredValueCount(command->GetOpcode());
    const double all[4] = {command->GetA(), command->GetB(), command->GetC(), command->GetD()};
    for (int i = values; i < 4; ++i)
      if (Bits(all[i]) != 0) return nullptr;
    if (command->GetOpcode() == CQor3DGLCommand::kBindTexture) form->bindsTexture = true;
    size += sizeof(std::int32_t) + sizeof(double) * static_cast<std::size_t>(values);
  }
  // The archive's buffer size is an int.
  if (size >= 0x7FFFFFFFu) return nullptr;
  // The archive writes into the form's own bytes, its buffer, which has room
  // for all of them (and one more, as the archive keeps one free): nothing
  // is written to the file, which the archive lets go of at the end.
  form->bytes.resize(size + 1);
  CMemFile unused;
  CArchive ar(&unused, CArchive::store, static_cast<int>(size + 1), form->bytes.data());
  for (const CQor3DGLCommand* command : commands) command->Save(version, ar);
  ar.Abort();
  form->bytes.pop_back();
  if (stored.size() == static_cast<std::size_t>(kComparedRecordings)) stored.pop_back();
  stored.insert(stored.begin(), Table::Stored{recording, version, form});
  return form;
}

bool CQor3DSharedLists::Candidates::Next(const CQor3DGLCommand& command) {
  const std::size_t index = m_given++;
  // The commands further on are fetched while these are compared: each is
  // a block of its own, and waiting for each in turn took most of the time.
  constexpr std::size_t kAhead = 16;
  for (std::size_t i = m_held.size(); i-- > 0;) {
    const Held& held = m_held[i];
    if (index < m_count) {
      if (index + kAhead < m_count) __builtin_prefetch(held.commands[index + kAhead]);
      const CQor3DGLCommand* mine = held.commands[index];
      if (mine && SameCommand(*mine, command)) continue;
    }
    m_dropped = held.recording;
    m_held.erase(m_held.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return !m_held.empty();
}

void CQor3DSharedLists::Candidates::AppendMatched(std::vector<CQor3DGLCommand>& commands) const {
  if (!m_dropped || m_given == 0) return;
  const CQor3DGLCommandArray& held = m_dropped->GetCommands()->Commands();
  for (std::size_t i = 0; i + 1 < m_given; ++i) commands.push_back(*held.GetData()[i]);
}

std::shared_ptr<const CQor3DSharedLists::Recording> CQor3DSharedLists::Candidates::GetWhole() const {
  return m_given == m_count && !m_held.empty() ? m_held.front().recording : nullptr;
}

std::size_t CQor3DSharedLists::GetEntryCount() const { return m_table->entries.size(); }
std::size_t CQor3DSharedLists::GetShapeCount() const { return m_table->shapes.size(); }
std::size_t CQor3DSharedLists::GetRecordingCount() const { return m_table->recordings.size(); }

GLuint CQor3DSharedLists::CompileShape(const CQor3DGLCommand& shape, GLUquadric* quadric) {
  const GLuint list = glGenLists(1);
  if (list == 0) return 0;
  glNewList(list, GL_COMPILE);
  DrawShapeDirectly(shape, quadric);
  glEndList();
  return list;
}

GLuint CQor3DSharedLists::ShapeList(const CQor3DGLCommand& shape, GLUquadric* quadric) {
  const ShapeKey key = KeyOfShape(shape);
  auto found = m_table->shapes.find(key);
  if (found != m_table->shapes.end()) {
    found->second.kept = true;
    return found->second.list;
  }
  const GLuint list = CompileShape(shape, quadric);
  if (list == 0) return 0;
  Table::ShapeSlot& slot = m_table->shapes[key];
  slot.list = list;
  slot.kept = true;
  return list;
}

std::shared_ptr<const CQor3DSharedLists::Shape> CQor3DSharedLists::HoldShape(const CQor3DGLCommand& shape,
                                                                             GLUquadric* quadric) {
  const ShapeKey key = KeyOfShape(shape);
  auto found = m_table->shapes.find(key);
  if (found != m_table->shapes.end()) {
    if (std::shared_ptr<const Shape> held = found->second.held.lock()) return held;
  } else {
    // No list can be compiled while another is open.
    GLint compiling = 0;
    glGetIntegerv(GL_LIST_INDEX, &compiling);
    if (compiling != 0 || !quadric) return nullptr;
    const GLuint list = CompileShape(shape, quadric);
    if (list == 0) return nullptr;
    found = m_table->shapes.emplace(key, Table::ShapeSlot{list, false, {}}).first;
  }
  std::shared_ptr<const Shape> held(new Shape(shape, found->second.list, m_table));
  found->second.held = held;
  return held;
}

void CQor3DSharedLists::DrawShape(const CQor3DGLCommand& shape, GLUquadric* quadric) const {
  auto found = m_table->shapes.find(KeyOfShape(shape));
  if (found != m_table->shapes.end())
    glCallList(found->second.list);
  else
    DrawShapeDirectly(shape, quadric);
}

void CQor3DSharedLists::DrawShapeDirectly(const CQor3DGLCommand& shape, GLUquadric* quadric) {
  if (!quadric) return;
  switch (shape.GetOpcode()) {
    case kSphereShape:
      gluSphere(quadric, shape.GetA(), static_cast<GLint>(shape.GetB()), static_cast<GLint>(shape.GetC()));
      break;
    case kCylinderShape: {
      const int packed = static_cast<int>(shape.GetD());
      gluCylinder(quadric, shape.GetA(), shape.GetB(), shape.GetC(), packed / 65536, packed % 65536);
      break;
    }
    default:
      break;
  }
}
