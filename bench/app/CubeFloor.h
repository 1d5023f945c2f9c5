#pragma once
// A document's scene filled as the application benchmarks use it: cubes in
// rows on the floor, and sequences in which every cube stays where it is.

#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"

// count cubes, perRow to a row, the first at (offset, 0.5, offset), one
// unit apart; each registered in the document's animations.
inline void AddCubeFloor(CPlorvaneDoc& doc, int count, int perRow, float offset = 0) {
  CScene* scene = doc.GetScene();
  for (int i = 0; i < count; ++i) {
    CQor3DObject* cube = scene->CreateObject(CQor3DTypeCode::kCube);
    const int row = i / perRow, column = i % perRow;
    scene->AddObject(cube, offset + static_cast<float>(column), 0.5f, offset + static_cast<float>(row), 0);
  }
  doc.RegisterObjectsInAnimations();
}

// count sequences of the length at the end of the current animation, each
// with a step for every object of the scene.
inline void AddStillSequences(CPlorvaneDoc& doc, int count, double length) {
  CScene* scene = doc.GetScene();
  for (int s = 0; s < count; ++s) {
    CQor3DAnimationSequence* sequence = scene->CreateSequence(length);
    CQor3DObjectList* list = scene->GetObjectList();
    for (double i = 0; i < list->GetSize(); i += 1)
      if (CQor3DObject* object = list->GetAt(i)) sequence->AddStepForObject(object);
    doc.GetCurrentAnimation()->AddSequence(sequence);
  }
}
