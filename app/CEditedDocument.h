#pragma once
// What an edit (CDocumentEdit) needs of the document it edits, and no more:
// the animation and the sequence it writes into, the stored content that no
// record shows, kept on request, and what becomes of the edit's change when
// it closes or is dropped. The document implements it for its edits alone;
// writers hold the edit and never see this face of the document.

#include <vector>

#include "CQor3DObject.h"

class CDocumentChange;
class CEditedRecords;
class CQor3DAnimation;

class CEditedDocument {
 public:
  CEditedDocument(const CEditedDocument&) = delete;
  CEditedDocument& operator=(const CEditedDocument&) = delete;

  // The current animation (null without one) and its selected sequence
  // (below 0: the initial positions).
  virtual CQor3DAnimation* EditedAnimation() const = 0;
  virtual int EditedSequence() const = 0;
  // The document's animations in their order.
  virtual const CQor3DAnimationArray& EditedAnimations() const = 0;

  // Stored content that no record shows, kept into the records of the open
  // edit before it changes: the scene's objects in their order with every
  // animation's records, what the object writes into a document (its
  // colour, textures, normals), the scene's pictures.
  virtual void KeepObjects(CEditedRecords& kept) = 0;
  virtual void KeepLook(CEditedRecords& kept, CQor3DObject* object) = 0;
  virtual void KeepPictures(CEditedRecords& kept) = 0;

  // A dropped edit put records back (what a player kept of them is stale),
  // and the current animation's sequences with them when sequences says
  // so: the selection stays on one that is there.
  virtual void RecordsPutBack(bool records, bool sequences) = 0;
  // A dropped edit's list of animations and current one, with the sequence
  // selected in it, come back; the animations that came in it go.
  virtual void AnimationsPutBack(const std::vector<CQor3DAnimation*>& list, CQor3DAnimation* current,
                                 int sequence) = 0;
  // The change of an edit that closed or was dropped, with the finding:
  // one that stored something marks the document; the listeners hear of it.
  virtual void Publish(CDocumentChange change) = 0;

 protected:
  CEditedDocument() = default;
  ~CEditedDocument() = default;
};
