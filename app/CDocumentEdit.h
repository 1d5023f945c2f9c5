#pragma once
// One edit of the document, opened by the document (CPlorvaneDoc::OpenEdit)
// for whoever writes: a command, the view's keys and mouse, a dialog and
// its opener, a pane. It talks to the edits' bookkeeping (CDocumentEdits)
// and to the document's edited face (CEditedDocument), never to the
// document itself, so a writer needs this header and not the document's. Before a record is written the edit
// is told of it (or hands it out itself), so that it keeps what the record held. Close ends the edit: the
// document compares what was written with what was kept, marks itself modified only when a stored value
// changed, and announces the whole edit once. Cancel drops it: what was kept is put back (the sequences and
// animations that came or went included) and nothing is marked.
//
// An edit opened while another is open joins it: only the outermost Close
// compares and announces. Cancelling an inner edit puts back what it kept,
// as it was when it opened; the edit around it goes on.
// An edit that goes out of scope open is closed, unless an exception is
// leaving the scope: then it is dropped, so that no half-made change is
// kept or marked.
//
// Whether the document is modified is decided in one place, the close: by
// what the edit kept and what it holds now. A change the edit is told of
// (Add) says what the listeners are to look at, never whether anything
// was stored.

#include <exception>
#include <vector>

#include "CDocumentChange.h"
#include "CQor3DRecordTarget.h"

class CDocumentEdits;
class CDocumentListener;
class CEditedDocument;
class CQor3DAnimation;
class CQor3DAnimationInitialSpot;
class CQor3DAnimationSequence;
class CQor3DAnimationSimulStep;
class CQor3DObject;

class CDocumentEdit {
 public:
  // Opens an edit of the document in its bookkeeping; it joins the edit
  // open already, if any.
  static CDocumentEdit Open(CDocumentEdits& edits, CEditedDocument& document);
  ~CDocumentEdit();
  CDocumentEdit(const CDocumentEdit&) = delete;
  CDocumentEdit& operator=(const CDocumentEdit&) = delete;

  // The object's initial spot in the current animation, or its step in the
  // sequence of the index there; kept, and null when there is none.
  CQor3DAnimationInitialSpot* Spot(CQor3DObject* object);
  CQor3DAnimationSimulStep* Step(int sequence, CQor3DObject* object);
  // Where an edit of the object goes (as GetEditTarget finds it), kept:
  // its initial spot with the initial positions selected, else its step in
  // the selected sequence.
  using Target = CQor3DRecordTarget;
  Target TargetOf(CQor3DObject* object);
  // Records found elsewhere that the edit is about to write.
  void Keep(CQor3DAnimationInitialSpot* spot);
  void Keep(CQor3DAnimationSimulStep* step);
  // The object may get another name.
  void KeepName(CQor3DObject* object);
  // The objects' records in the current animation that the edit may write:
  // the spots (for a sequence below 0) and the steps of the sequences from
  // first to last.
  void KeepRecords(const std::vector<CQor3DObject*>& objects, int first, int last);
  // The current animation's sequences and lengths, before the edit writes
  // lengths; the edit says of each sequence that comes, goes or moves
  // (SequenceInserted and so on).
  void KeepSequences();
  // A sequence of the current animation came at the index, went from it
  // (told once it left the list: the edit takes it, and deletes it when it
  // closes or puts it back when it is dropped), or two swapped.
  void SequenceInserted(int sequence);
  void SequenceRemoved(int sequence, CQor3DAnimationSequence* removed);
  void SequencesSwapped(int first, int second);
  // The document's animations and the current one, before the edit adds
  // or removes one; the edit says of each that goes (AnimationRemoved).
  void KeepAnimations();
  // The animation left the document's list: the edit takes it, and deletes
  // it when it closes or puts it back when it is dropped.
  void AnimationRemoved(CQor3DAnimation* animation);
  // Stored content that no record shows, before the edit changes it: the
  // scene's objects in their order with every animation's records (an
  // object that came in the edit goes again when it is dropped), what the
  // object writes into a document (its colour, textures, normals), the
  // scene's pictures, an animation's name.
  void KeepObjects();
  void KeepLook(CQor3DObject* object);
  // Where the object stands (its position), which a document keeps too.
  void KeepPlace(CQor3DObject* object);
  void KeepPictures();
  void KeepAnimationName(CQor3DAnimation* animation);
  // The object's records are about to be deleted: nothing kept of them is
  // compared or put back.
  void Forget(const CQor3DObject* object);
  // Every record of the old object now belongs to the new one, and the old
  // one is about to be deleted: what was kept of them and of its name is
  // the new one's.
  void Replace(const CQor3DObject* old, CQor3DObject* replacement);

  // What else the edit changes, for the listeners: records of which objects,
  // the picture, lengths and so on. Whether anything was stored is the
  // close's finding from what the edit kept, whatever the kinds say.
  void Add(const CDocumentChange& change);
  // The listener whose own command this is, and shows it already.
  void ShownBy(const CDocumentListener* listener);

  // Whether what the edit wrote so far stored anything.
  bool Stored() const;
  // Ends the edit; true when it stored anything. An edit inside another
  // ends without a finding (false): the outermost close makes it.
  bool Close();
  // Drops the edit: what was kept is put back.
  void Cancel();
  bool IsOpen() const { return m_bOpen; }

 private:
  CDocumentEdit(CDocumentEdits& edits, CEditedDocument& document);

  CDocumentEdits& m_edits;
  CEditedDocument& m_document;
  bool m_bOpen = true;
  // Exceptions in flight when the edit opened: more at its end mean one
  // is leaving its scope.
  int m_nUncaught;
};
