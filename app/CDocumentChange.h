#pragma once
// What one edit of the document changed, as its listeners hear it, once the
// edit is closed: which kinds of stored content (records of which objects
// from which sequence on, sequences that came, went or moved, lengths,
// objects, animations, appearance), which state of the editing (the
// picture, the current animation, the selected sequence, a new or opened
// document), and whether the modified mark changed with it. A change may
// hold several kinds at once; a listener brings in step everything each of
// them names. Whether the edit stored anything is the document's finding,
// made by comparing what the edit wrote with what was there before.

#include <vector>

class CDocumentListener;
class CQor3DObject;

class CDocumentChange {
 public:
  enum Kind : unsigned {
    // ---- Stored content ----
    // Spots and steps of the objects listed (of every object when none is
    // listed), in the sequences from the one given on (-1: the initial
    // spots and every sequence).
    kRecords = 1u << 1,
    // Sequences of the current animation came, went or moved (the events
    // say which, in order), and the ones from first to last show other
    // records than before.
    kSequences = 1u << 2,
    // Objects added, removed, replaced or renamed.
    kObjects = 1u << 3,
    // The list of animations or an animation's name.
    kAnimations = 1u << 4,
    // How objects look (colour, texture, normals): the picture, and nothing
    // a pane lists.
    kAppearance = 1u << 8,
    // Objects of the scene got the spots and steps they lacked: rows or
    // cells to show, no object came or went.
    kRegistered = 1u << 9,
    // Sequences got other lengths: the headers and widths show it, the
    // picture does not.
    kLengths = 1u << 10,

    // ---- State of the editing; nothing stored ----
    // The picture only: a camera preset, a selection, objects shown at a
    // column's state.
    kPicture = 1u << 0,
    // Another animation became the current one; its initial positions are
    // the selected sequence and the picture shows them.
    kCurrentAnimation = 1u << 5,
    // New or Open: everything anew.
    kDocument = 1u << 6,
    // Another sequence (or the initial positions) became the selected one.
    kSelectedSequence = 1u << 11,

    // ---- The modified mark changed (with the edit, or by Save) ----
    kModifiedMark = 1u << 7,
  };
  static constexpr unsigned kStoredKinds =
      kRecords | kSequences | kObjects | kAnimations | kAppearance | kRegistered | kLengths;
  // One sequence that came, went or swapped places with another, at the
  // indices it had when it happened.
  struct SequenceEvent {
    enum Type { kInserted, kRemoved, kSwapped } type;
    int sequence;
    int other;  // the one it swapped with
  };

  // Nothing changed yet: an edit's change before it wrote anything.
  CDocumentChange() = default;

  static CDocumentChange Picture() { return CDocumentChange(kPicture); }
  static CDocumentChange Records(std::vector<CQor3DObject*> objects, int fromSequence);
  static CDocumentChange AllRecords() { return CDocumentChange(kRecords); }
  static CDocumentChange Sequences() { return CDocumentChange(kSequences); }
  // Sequences came, went or moved, and the ones from first to last show
  // other records than before (first above last: none).
  static CDocumentChange Sequences(int first, int last);
  // The same, when values were written into the sequences up to
  // lastWritten alone (below first: into none of them); the others show
  // other records only through their neighbours, as the one after a new
  // sequence shows its moves against it.
  static CDocumentChange Sequences(int first, int last, int lastWritten);
  static CDocumentChange Objects() { return CDocumentChange(kObjects); }
  static CDocumentChange Appearance() { return CDocumentChange(kAppearance); }
  static CDocumentChange Registered() { return CDocumentChange(kRegistered); }
  static CDocumentChange Lengths() { return CDocumentChange(kLengths); }
  static CDocumentChange Animations() { return CDocumentChange(kAnimations); }
  static CDocumentChange CurrentAnimation() { return CDocumentChange(kCurrentAnimation); }
  static CDocumentChange SelectedSequence() { return CDocumentChange(kSelectedSequence); }
  static CDocumentChange Document() { return CDocumentChange(kDocument); }
  static CDocumentChange ModifiedMark() { return CDocumentChange(kModifiedMark); }

  // One more kind changed with it.
  CDocumentChange& And(Kind kind) {
    m_kinds |= kind;
    return *this;
  }
  // Everything the other change says, as well: one change for an edit that
  // made both.
  CDocumentChange& Merge(const CDocumentChange& other);
  // A sequence came at the index, went from it, or two swapped.
  CDocumentChange& SequenceInserted(int sequence);
  CDocumentChange& SequenceRemoved(int sequence);
  CDocumentChange& SequencesSwapped(int first, int second);
  // Objects went from the scene (their rows go).
  CDocumentChange& ObjectsRemoved(int count);
  // The listener whose own command made the edit and shows it already.
  CDocumentChange& ShownBy(const CDocumentListener* listener) {
    m_pShownBy = listener;
    return *this;
  }
  // The document's finding: whether a stored byte changed.
  CDocumentChange& SetStores(bool stores) {
    m_stores = stores ? kYes : kNo;
    return *this;
  }
  // The view was shown the picture after the last record the change names
  // was written, and told of them (CDocumentView::ShowAnimationAt): the
  // states its player kept in that evaluation follow them already.
  CDocumentChange& Evaluated() {
    m_evaluated = true;
    return *this;
  }
  bool IsEvaluated() const { return m_evaluated; }
  const CDocumentListener* GetShownBy() const { return m_pShownBy; }
  // Whether the change comes with the document's finding.
  bool HasFinding() const { return m_stores != kUnknown; }

  bool Has(Kind kind) const { return (m_kinds & kind) != 0; }
  // Whether the change holds any kind at all.
  bool IsEmpty() const { return m_kinds == 0; }
  unsigned GetKinds() const { return m_kinds; }
  // Whether a stored value changed, as the edit found it when it closed:
  // the document is modified from now on. A change without the finding
  // (not yet closed) stored nothing.
  bool StoresRecords() const { return m_stores == kYes; }
  // The objects whose records changed; empty for every object.
  const std::vector<CQor3DObject*>& GetObjects() const { return m_objects; }
  // The first sequence whose records may have changed; -1 for the initial
  // spots on.
  int GetRecordsFrom() const { return m_nRecordsFrom; }
  // The sequences whose records may show otherwise after sequences came,
  // went or moved (first above last: none).
  int GetFirstSequence() const { return m_nFirstSequence; }
  int GetLastSequence() const { return m_nLastSequence; }
  // The last of them whose records were written.
  int GetLastWrittenSequence() const { return m_nLastWritten; }
  // The first sequence whose records or place the change reached (-1: the
  // initial spots on, or not known): the states of the animation before it
  // hold.
  int GetFirstChangedSequence() const;
  // The sequences that came, went or swapped, in the order they did.
  const std::vector<SequenceEvent>& GetSequenceEvents() const { return m_events; }
  int GetRemovedObjects() const { return m_nRemovedObjects; }

 private:
  explicit CDocumentChange(unsigned kinds) : m_kinds(kinds) {}

  enum Stores { kUnknown, kYes, kNo };

  unsigned m_kinds = 0;
  std::vector<CQor3DObject*> m_objects;
  int m_nRecordsFrom = -1;
  int m_nFirstSequence = 0;
  int m_nLastSequence = -1;
  int m_nLastWritten = -1;
  std::vector<SequenceEvent> m_events;
  int m_nRemovedObjects = 0;
  const CDocumentListener* m_pShownBy = nullptr;
  bool m_evaluated = false;
  Stores m_stores = kUnknown;
};
