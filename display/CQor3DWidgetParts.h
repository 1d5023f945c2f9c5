#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "CString.h"

// The display lists of a value widget, so that a new value compiles only what
// shows it. The widget's drawing is cut in three, kept in its order: the
// body before the value (a gauge's dial, rim, ticks and hub; a bar graph's
// scale), the value part (the needle; the bar with its ring and cap) and the
// body after it (the rod, the labels). The widget's own geometry list and
// its container's list call the three in turn; the OpenGL state one part
// leaves is the next one's, as in one drawing.
//
// The body's two lists are compiled from a key of everything they are drawn
// from, the value part from a key of its own; a part whose key is the one it
// was compiled with is current and is not compiled again. The glyphs of the
// labels are the label font's lists, called, never tessellated here.
//
// What the value part shows the same at every value (the needle's shape,
// which the value only turns; the bar graph's ring and cap) is compiled with
// the body, in pieces the value part calls: a new value then compiles its
// placement and what really changes, not the tessellation of the rest, which
// the driver's list compiler takes a long time over.
class CQor3DWidgetParts {
 public:
  // What a part is drawn from, as bytes.
  class Key {
   public:
    template <class T>
    Key& Add(const T& value) {
      m_bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
      return *this;
    }
    // A pointer counts by its address: a part drawn from the scene's font or a
    // container names what it uses, not the bytes behind it.
    template <class T>
    Key& Add(T* const& address) {
      return Add(reinterpret_cast<std::uintptr_t>(address));
    }
    Key& Add(const CString& text) {
      Add(text.GetLength());
      m_bytes.append(text.str());
      return *this;
    }
    bool operator==(const Key& other) const { return m_bytes == other.m_bytes; }
    bool operator!=(const Key& other) const { return !(*this == other); }

   private:
    std::string m_bytes;
  };

  // The value part's unchanging pieces.
  static constexpr int kPieceCount = 2;

  // Asks OpenGL for the lists: a context must be current.
  CQor3DWidgetParts();
  ~CQor3DWidgetParts();
  CQor3DWidgetParts(const CQor3DWidgetParts&) = delete;
  CQor3DWidgetParts& operator=(const CQor3DWidgetParts&) = delete;

  // Compiles the body's lists and the pieces (pieces(i) draws piece i) when
  // the body's key changed and the value part when its key did, with what
  // the functions emit. Nothing is compiled while another list is open or
  // without lists: then false, unless every part is current already.
  template <class Head, class Value, class Tail, class Pieces>
  bool Update(const Key& bodyKey, Head head, const Key& valueKey, Value value, Tail tail, Pieces pieces) {
    const bool bodyCurrent = m_bodyCompiled && bodyKey == m_bodyKey;
    const bool valueCurrent = m_valueCompiled && valueKey == m_valueKey;
    if (bodyCurrent && valueCurrent) return true;
    if (m_lists == 0 || IsCompiling()) return false;
    if (!bodyCurrent) {
      Compile(kHead, head);
      Compile(kTail, tail);
      for (int i = 0; i < kPieceCount; ++i) Compile(PieceList(i), [&pieces, i] { pieces(i); });
      m_bodyKey = bodyKey;
      m_bodyCompiled = true;
      ++m_bodyBuilds;
    }
    if (!valueCurrent) {
      Compile(kValue, value);
      m_valueKey = valueKey;
      m_valueCompiled = true;
      ++m_valueBuilds;
    }
    return true;
  }

  // Calls the body before the value, the value part and the body after it.
  void Call() const;
  // Calls a piece: for the value part, which is compiled after the pieces.
  void CallPiece(int piece) const;

  // How often the body and the value part have been compiled.
  int GetBodyBuilds() const { return m_bodyBuilds; }
  int GetValueBuilds() const { return m_valueBuilds; }

 private:
  enum Part { kHead = 0, kValue = 1, kTail = 2, kFirstPiece = 3, kListCount = kFirstPiece + kPieceCount };

  static int PieceList(int piece) { return kFirstPiece + piece; }
  template <class Draw>
  void Compile(int part, Draw draw) {
    glNewList(m_lists + part, GL_COMPILE);
    draw();
    glEndList();
  }
  static bool IsCompiling();

  GLuint m_lists = 0;  // kListCount in a row, by Part
  bool m_bodyCompiled = false;
  bool m_valueCompiled = false;
  Key m_bodyKey;
  Key m_valueKey;
  int m_bodyBuilds = 0;
  int m_valueBuilds = 0;
};
