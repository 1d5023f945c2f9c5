#pragma once
// What one edit of the document changed, as its listeners hear it: which
// kinds of records, which objects' rows and from which sequence on, and
// whether a listener already shows it (the one whose own command made the
// edit). Whether the document counts as modified follows from the kinds: a
// change of the picture alone stores nothing.

#include <vector>

class CDocumentListener;
class CQor3DObject;

class CDocumentChange {
 public:
  enum Kind : unsigned {
    // The picture only: a camera preset, a selection, objects shown at a
    // column's state. Nothing stored.
    kPicture = 1u << 0,
    // Spots and steps of the objects listed (of every object when none is
    // listed), in the sequences from the one given on (-1: the initial
    // spots and every sequence).
    kRecords = 1u << 1,
    // Sequences of the current animation inserted, deleted, moved or given
    // other lengths.
    kSequences = 1u << 2,
    // Objects added, removed, replaced or renamed.
    kObjects = 1u << 3,
    // The list of animations or an animation's name.
    kAnimations = 1u << 4,
    // Another animation became the current one. Nothing stored.
    kCurrentAnimation = 1u << 5,
    // New or Open: everything anew. Nothing stored by itself.
    kDocument = 1u << 6,
    // The modified mark changed.
    kModifiedMark = 1u << 7,
    // How objects look (colour, texture, normals): the picture, and nothing
    // a pane lists.
    kAppearance = 1u << 8,
    // Objects of the scene got the spots and steps they lacked: rows or
    // cells to show, no object came or went.
    kRegistered = 1u << 9,
    // Sequences got other lengths, and none came or went: the headers and
    // widths show it, the picture does not.
    kLengths = 1u << 10,
  };

  static CDocumentChange Picture() { return CDocumentChange(kPicture); }
  static CDocumentChange Records(std::vector<CQor3DObject*> objects, int fromSequence);
  static CDocumentChange AllRecords() { return CDocumentChange(kRecords); }
  static CDocumentChange Sequences() { return CDocumentChange(kSequences); }
  // Sequences came, went or moved, and the ones from first to last show
  // other records than before (first above last: none).
  static CDocumentChange Sequences(int first, int last);
  static CDocumentChange Objects() { return CDocumentChange(kObjects); }
  static CDocumentChange Appearance() { return CDocumentChange(kAppearance); }
  static CDocumentChange Registered() { return CDocumentChange(kRegistered); }
  static CDocumentChange Lengths() { return CDocumentChange(kLengths); }
  static CDocumentChange Animations() { return CDocumentChange(kAnimations); }
  static CDocumentChange CurrentAnimation() { return CDocumentChange(kCurrentAnimation); }
  static CDocumentChange Document() { return CDocumentChange(kDocument); }
  static CDocumentChange ModifiedMark() { return CDocumentChange(kModifiedMark); }

  // One more kind of record changed with it.
  CDocumentChange& And(Kind kind) {
    m_kinds |= kind;
    return *this;
  }
  // A change to show that turned out to store nothing (a rescale of
  // lengths that were at 100% already): the listeners look, the document
  // stays unmodified.
  CDocumentChange& StoringNothing() {
    m_bStoresNothing = true;
    return *this;
  }
  // The listener whose own command made the edit and shows it already.
  CDocumentChange& ShownBy(const CDocumentListener* listener) {
    m_pShownBy = listener;
    return *this;
  }
  const CDocumentListener* GetShownBy() const { return m_pShownBy; }

  bool Has(Kind kind) const { return (m_kinds & kind) != 0; }
  unsigned GetKinds() const { return m_kinds; }
  // Whether a stored record changed: the document is modified from now on.
  bool StoresRecords() const {
    return !m_bStoresNothing && (m_kinds & (kRecords | kSequences | kObjects | kAnimations | kAppearance |
                                            kRegistered | kLengths)) != 0;
  }
  // The objects whose records changed; empty for every object.
  const std::vector<CQor3DObject*>& GetObjects() const { return m_objects; }
  // The first sequence whose records may have changed; -1 for the initial
  // spots on.
  int GetFromSequence() const { return m_nFromSequence; }
  // The last sequence whose records may have changed (of Sequences()).
  int GetToSequence() const { return m_nToSequence; }

 private:
  explicit CDocumentChange(unsigned kinds) : m_kinds(kinds) {}

  unsigned m_kinds;
  std::vector<CQor3DObject*> m_objects;
  int m_nFromSequence = -1;
  int m_nToSequence = -2;
  const CDocumentListener* m_pShownBy = nullptr;
  bool m_bStoresNothing = false;
};
