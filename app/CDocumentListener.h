#pragma once
// Whoever shows part of the document (the view and its player, the
// Animation Controller, the Object Definition list, the frame's title)
// hears of every change here, after the document applied it, and brings
// what it shows in step with what changed and no more.

class CDocumentChange;

class CDocumentListener {
 public:
  virtual ~CDocumentListener() = default;
  virtual void OnDocumentChanged(const CDocumentChange& change) = 0;
};
