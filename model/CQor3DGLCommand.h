#pragma once

#include <cstddef>
#include <memory>

#include "CQor3DRecordPool.h"

class CArchive;

// One recorded OpenGL call: an opcode and up to four values. Objects perform
// their geometry calls through recording members that execute the call at once
// and keep a copy of it, so that the same geometry can be compiled again,
// copied with the object, rewritten or stored in the document.
//
// A plain record: no base class, no virtual operations. Values an opcode does
// not use are carried and copied all the same.
class CQor3DGLCommand {
 public:
  // The opcodes. Their numbers are stored in documents and must not change.
  enum Opcode {
    kTranslate = 0,
    kRotate = 1,
    kScale = 2,
    kNormal = 3,
    kColor3 = 4,
    kColor4 = 5,
    kBeginTriangles = 6,
    kEndTriangles = 7,
    kBeginQuads = 8,
    kEndQuads = 9,
    kPushMatrix = 10,
    kPopMatrix = 11,
    kEnableTexture = 12,
    kDisableTexture = 13,
    kTextureRepeatS = 14,
    kTextureRepeatT = 15,
    kBindTexture = 16,
    kTexCoord = 17,
    kEnableNormalize = 18,
    kDisableNormalize = 19,
    kEnableColorMaterial = 20,
    kDisableColorMaterial = 21,
    kFrontColor = 22,
    kFrontAmbient = 23,
    kFrontDiffuse = 24,
    kFrontEmission = 25,
    kFrontSpecular = 26,
    kFrontShininess = 27,
    kBackColor = 28,
    kBackAmbient = 29,
    kBackDiffuse = 30,
    kBackEmission = 31,
    kBackSpecular = 32,
    kBackShininess = 33,
    kVertex = 34,
    kBeginPolygon = 35,
    kEndPolygon = 36,
    kBeginLines = 37,
    kEndLines = 38,
    kLineWidth = 39,
    kBothColor = 40,
    kBothAmbient = 41,
    kBothDiffuse = 42,
    kBothEmission = 43,
    kBothSpecular = 44,
    kBothShininess = 45,
    kCylinder = 46,
    kTexturedCylinder = 47,
    // Markers: stored and copied, never drawn. 48, 49 and 51 to 55 mark the
    // placement of merged geometry.
    kInert48 = 48,
    kInert49 = 49,
    // In files of versions 5 to 7, 50 and 100 refer back to an earlier
    // command of the same stored list by the index in a; the reader of the
    // list resolves them.
    kBackReference50 = 50,
    kInert51 = 51,
    kInert52 = 52,
    kInert53 = 53,
    kInert54 = 54,
    kInert55 = 55,
    kBackReference100 = 100
  };

  CQor3DGLCommand() = default;
  CQor3DGLCommand(int opcode, double a, double b = 0.0, double c = 0.0, double d = 0.0)
      : m_opcode(opcode), m_a(a), m_b(b), m_c(c), m_d(d) {}
  CQor3DGLCommand(const CQor3DGLCommand&) = default;
  CQor3DGLCommand& operator=(const CQor3DGLCommand&) = default;
  ~CQor3DGLCommand() = default;

  // Commands made one by one with new, a million for a large model, come
  // from a pool of blocks of their size rather than one heap allocation
  // each: recording and deleting them is then a small part of an import.
  // Made and deleted on one thread at a time, as every object is.
  static void* operator new(std::size_t size);
  static void operator delete(void* command, std::size_t size) noexcept;
  // The pool, for what the commands hold.
  static const CQor3DRecordPool& GetPool();
  // While the result lives, room for about this many more commands is made
  // ready beside the caller (see CQor3DRecordPool::Preparation): for a
  // recorder that knows how many it is about to make, such as an import of
  // a large model into a program that has not held as many before.
  static std::unique_ptr<CQor3DRecordPool::Preparation> PrepareRoom(std::size_t commands);

  // Overwrites all five fields.
  CQor3DGLCommand& Set(int opcode, double a, double b, double c, double d);

  // Performs the call of the opcode in the current OpenGL context; unknown
  // opcodes and markers do nothing. Checks no OpenGL error.
  void Execute() const;

  // The record of one command in a document of the given version. Archive
  // exceptions pass to the caller.
  void Save(int version, CArchive& ar) const;
  void Load(int version, CArchive& ar);

  // Number of values an opcode stores from file version 8 on (0 to 4).
  static int StoredValueCount(int opcode);

  int GetOpcode() const { return m_opcode; }
  double GetA() const { return m_a; }
  double GetB() const { return m_b; }
  double GetC() const { return m_c; }
  double GetD() const { return m_d; }

 private:
  int m_opcode = 0;
  double m_a = 0.0;
  double m_b = 0.0;
  double m_c = 0.0;
  double m_d = 0.0;
};
