#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "CQor3DGLCommand.h"
#include "CQor3DRecordedCommands.h"

class CQor3DVertexRuns;

// Display lists that objects drawing the same thing share. A scene keeps one
// table; objects live in that scene's OpenGL context.
//
// An entry is one compiled list, found by what was compiled into it: the
// class of the object and its command stream, where the stream also carries
// the GLU shapes the object drew between its commands (opcodes below zero,
// never stored in an object's own commands). The objects that draw an entry
// hold it; the last to let go deletes the list, also after the table is gone.
//
// Recordings are the recorded commands of objects read from documents
// (imported models above all), turned once into vertex runs of the
// program's own (CQor3DVertexRuns) for every object whose record holds the
// very same commands: a document with ten copies of a model keeps one set
// of its commands and one set of runs, as the copies imported did. What a
// document holds never goes into a display list: the driver's list
// compiler cannot be shown safe against every list a stranger can write.
//
// Shapes are the GLU tessellations alone (a sphere, a cylinder), compiled
// once, so that lists of every colour call the same one. A shape that an
// entry's list calls is kept until the table goes; one that objects drawing
// anew on every frame call straight is held by them, and goes with its last
// holder.
class CQor3DSharedLists {
 private:
  struct Table;

 public:
  // Pseudo-opcodes of the GLU shapes in a key stream.
  enum ShapeOpcode {
    kSphereShape = -1,    // radius, slices, stacks
    kCylinderShape = -2,  // base radius, top radius, height, slices * 65536 + stacks
  };

  // A shape as a key stream notes it.
  static CQor3DGLCommand SphereShape(double radius, int slices, int stacks) {
    return CQor3DGLCommand(kSphereShape, radius, slices, stacks);
  }
  static CQor3DGLCommand CylinderShape(double baseRadius, double topRadius, double height, int slices,
                                       int stacks) {
    return CQor3DGLCommand(kCylinderShape, baseRadius, topRadius, height, slices * 65536.0 + stacks);
  }

  struct Key {
    const std::type_info* type = nullptr;
    std::vector<CQor3DGLCommand> commands;
  };

  class Entry {
   public:
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    GLuint GetList() const { return m_list; }
    // The stream the list was compiled from, shapes included.
    const std::vector<CQor3DGLCommand>& GetCommands() const { return m_key.commands; }
    // Whether the list sets every front material value (ambient, diffuse,
    // specular, emission and shininess) before it draws anything: the
    // front material in force when it is called is then never seen.
    bool SetsFrontMaterialFirst() const { return m_setsFrontMaterial; }

   private:
    friend class CQor3DSharedLists;
    Entry(Key key, std::size_t hash, GLuint list, std::weak_ptr<Table> table);
    Key m_key;
    std::size_t m_hash;
    GLuint m_list;
    std::weak_ptr<Table> m_table;
    bool m_setsFrontMaterial;
  };

  // One shape's list, held by the objects that call it.
  class Shape {
   public:
    ~Shape();
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;
    GLuint GetList() const { return m_list; }

   private:
    friend class CQor3DSharedLists;
    Shape(const CQor3DGLCommand& shape, GLuint list, std::weak_ptr<Table> table)
        : m_shape(shape), m_list(list), m_table(std::move(table)) {}
    CQor3DGLCommand m_shape;
    GLuint m_list;
    std::weak_ptr<Table> m_table;
  };

  // Recorded commands and the vertex runs made from them, held by the
  // objects that draw them; the runs go with the last to let go. The
  // recording holds the commands too, so an object about to change its own
  // always takes a copy first (copy on write) and the recording stays as
  // its runs were made.
  class Recording {
   public:
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    const std::shared_ptr<const CQor3DVertexRuns>& GetRuns() const { return m_runs; }
    const std::shared_ptr<CQor3DRecordedCommands>& GetCommands() const { return m_commands; }

   private:
    friend class CQor3DSharedLists;
    Recording(std::shared_ptr<CQor3DRecordedCommands> commands, std::size_t hash,
              std::shared_ptr<const CQor3DVertexRuns> runs, std::weak_ptr<Table> table)
        : m_commands(std::move(commands)), m_hash(hash), m_runs(std::move(runs)), m_table(std::move(table)) {}
    std::shared_ptr<CQor3DRecordedCommands> m_commands;
    std::size_t m_hash;
    std::shared_ptr<const CQor3DVertexRuns> m_runs;
    std::weak_ptr<Table> m_table;
  };

  // The held recordings that a record of a known number of commands, read
  // one command at a time, may turn out to hold: compared with each command
  // as it comes, they drop out at the first that differs. A copy of a
  // recording held already is so found without keeping, hashing or
  // compiling its commands; a record that differs leaves the commands read
  // so far to be taken from the last recording that dropped out, whose
  // commands they were up to there.
  class Candidates {
   public:
    Candidates() = default;
    // Whether a recording is still in the running after the next command
    // of the record (each command once, in order).
    bool Next(const CQor3DGLCommand& command);
    // Whether no recording is in the running any more.
    bool IsEmpty() const { return m_held.empty(); }
    // The latest recording in the running; null when none is.
    std::shared_ptr<const Recording> GetFirst() const {
      return m_held.empty() ? nullptr : m_held.front().recording;
    }
    // Appends the commands given before the one the last recording dropped
    // out at: the record's first commands, as they were read.
    void AppendMatched(std::vector<CQor3DGLCommand>& commands) const;
    // The recording that holds every command given; null while a command
    // of the record is still to come, or none holds them.
    std::shared_ptr<const Recording> GetWhole() const;

   private:
    friend class CQor3DSharedLists;
    struct Held {
      std::shared_ptr<const Recording> recording;
      // Its commands, m_count of them.
      CQor3DGLCommand* const* commands;
    };
    std::vector<Held> m_held;
    std::shared_ptr<const Recording> m_dropped;
    std::size_t m_count = 0;
    std::size_t m_given = 0;
  };

  // The bytes a document stores a recording's commands in, and whether one
  // of them binds a texture (whose stored value the reader maps, and after
  // which a record that embeds texture files stores more).
  struct StoredForm {
    std::vector<unsigned char> bytes;
    bool bindsTexture = false;
  };

  // While one lives, the table keeps the stored forms it makes (see
  // GetStoredForm); they go when the last one ends. A document read holds
  // one, so that its further copies of a model are compared with the first
  // one's bytes, and nothing is kept once it is read.
  class DocumentRead {
   public:
    explicit DocumentRead(CQor3DSharedLists* lists);
    ~DocumentRead();
    DocumentRead(const DocumentRead&) = delete;
    DocumentRead& operator=(const DocumentRead&) = delete;

   private:
    std::shared_ptr<Table> m_table;
  };

  CQor3DSharedLists();
  // Deletes the shape lists no one holds; entries and shapes still held keep
  // their lists.
  ~CQor3DSharedLists();
  CQor3DSharedLists(const CQor3DSharedLists&) = delete;
  CQor3DSharedLists& operator=(const CQor3DSharedLists&) = delete;

  // The entry compiled from this key, or null.
  std::shared_ptr<const Entry> Find(const Key& key) const;
  // Compiles the key's stream into a new list and enters it: its commands
  // are executed as recorded, its shapes called from their shared lists, and
  // each vertex of its lines is handed the normal the stream set last (the
  // one it is lit with anyway). No list may be open. Null when OpenGL gives
  // no list.
  std::shared_ptr<const Entry> Compile(Key key, GLUquadric* quadric);

  // The recording of exactly these commands (the same opcodes and the same
  // bits in every value): the one held already, else a new one whose vertex
  // runs are made now (CQor3DVertexRunConverter). No OpenGL call is made.
  std::shared_ptr<const Recording> HoldRecording(const std::vector<CQor3DGLCommand>& commands);
  // The latest recordings held now of exactly count commands, at most a
  // few: those a record of that many commands, read next, may turn out to
  // hold.
  Candidates FindCandidates(std::size_t count) const;
  // The recording's commands as a document of that version (8 or later)
  // stores them, made on first use and kept, for the latest few recordings
  // asked for, while a DocumentRead lives; null when none lives, or when
  // the bytes would not read back as the recording (a value that the
  // document does not store is not zero).
  std::shared_ptr<const StoredForm> GetStoredForm(const std::shared_ptr<const Recording>& recording,
                                                  int version);

  // Entries, shapes and recordings held now.
  std::size_t GetEntryCount() const;
  std::size_t GetShapeCount() const;
  std::size_t GetRecordingCount() const;

  // Draws a shape of a key stream with the quadric: through its shared list
  // when the table has one, else straight. Also inside an open list.
  void DrawShape(const CQor3DGLCommand& shape, GLUquadric* quadric) const;
  // Draws a shape with the quadric, as recorded, without any table.
  static void DrawShapeDirectly(const CQor3DGLCommand& shape, GLUquadric* quadric);
  // The shape's list to call, compiled now when the table has none; the
  // holder keeps it from being deleted. Null while another list is open and
  // the table has none yet, or when OpenGL gives no list.
  std::shared_ptr<const Shape> HoldShape(const CQor3DGLCommand& shape, GLUquadric* quadric);

 private:
  static std::size_t Hash(const Key& key);
  static std::size_t Hash(const std::vector<CQor3DGLCommand>& commands, std::size_t seed);
  // The shape's list, compiled on first use and kept until the table goes;
  // 0 when OpenGL gives none.
  GLuint ShapeList(const CQor3DGLCommand& shape, GLUquadric* quadric);
  // Compiles a shape into a new list; 0 when OpenGL gives none.
  static GLuint CompileShape(const CQor3DGLCommand& shape, GLUquadric* quadric);

  std::shared_ptr<Table> m_table;
};
