#pragma once
// Documents as the editor leaves them, for the benchmarks that write and
// open them: objects of one type on a 100-wide floor, each named, with a
// spot and a step in every sequence of one animation, its steps moving it
// about.

#include <cstdio>
#include <map>
#include <string>
#include <tuple>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "CTempFolder.h"
#include "OwnedAnimations.h"

// The scene and its animation, held in memory.
struct AnimatedDocument {
  AnimatedDocument(int type, int count, int sequences) {
    CQor3DAnimation* animation = scene.CreateAnimation();
    animation->SetName("Initial Animation");
    animations.Add(animation);
    for (int s = 0; s < sequences; ++s) animation->AddSequence(scene.CreateSequence(1.0 / sequences));
    for (int i = 0; i < count; ++i) {
      CQor3DObject* object = scene.CreateObject(type);
      object->SetName(("New Object " + std::to_string(i)).c_str());
      const int row = i / 100, column = i % 100;
      scene.AddObject(object, static_cast<float>(column), 0.5f, static_cast<float>(row), 0);
      CQor3DAnimationInitialSpot* spot = scene.CreateInitialSpot();
      spot->m_object = object;
      spot->m_x = column;
      spot->m_z = row;
      spot->m_sizeX = spot->m_sizeY = spot->m_sizeZ = 1.0;
      animation->AddSpot(spot);
      for (int s = 0; s < sequences; ++s) animation->GetSequenceAt(s)->AddStepForObject(object);
    }
  }
  ~AnimatedDocument() { DeleteAnimations(animations); }
  AnimatedDocument(const AnimatedDocument&) = delete;
  AnimatedDocument& operator=(const AnimatedDocument&) = delete;

  CScene scene;
  CQor3DAnimationArray animations;
};

// Such documents saved into the temporary folder, each once, and removed
// when the benchmarks end (the large ones take a gigabyte). The scene that
// wrote a file is gone before the file is used.
class AnimatedDocumentFiles {
 public:
  AnimatedDocumentFiles() = default;
  ~AnimatedDocumentFiles() {
    for (const auto& entry : m_paths) std::remove(entry.second.c_str());
  }
  AnimatedDocumentFiles(const AnimatedDocumentFiles&) = delete;
  AnimatedDocumentFiles& operator=(const AnimatedDocumentFiles&) = delete;

  const std::string& Path(int type, int count, int sequences) {
    const auto key = std::make_tuple(type, count, sequences);
    auto found = m_paths.find(key);
    if (found != m_paths.end()) return found->second;
    const std::string path = CTempFolder::Path().str() + "bench-document-" + std::to_string(type) + "-" +
                             std::to_string(count) + "-" + std::to_string(sequences) + ".3DQorAnimation";
    {
      AnimatedDocument document(type, count, sequences);
      document.scene.WriteContentToFile(path.c_str(), &document.animations);
    }
    return m_paths.emplace(key, path).first->second;
  }

  static AnimatedDocumentFiles& Shared() {
    static AnimatedDocumentFiles files;
    return files;
  }

 private:
  std::map<std::tuple<int, int, int>, std::string> m_paths;
};
