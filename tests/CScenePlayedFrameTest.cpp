#include "CScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationPlayer.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DCubeObject.h"
#include "CQor3DObject.h"
#include "GLTestContext.h"

namespace {

// A cube that counts how often its geometry is recorded.
class CountingCube : public CQor3DCubeObject {
 public:
  void BuildGeometry() override {
    ++builds;
    CQor3DCubeObject::BuildGeometry();
  }
  int builds = 0;
};

// Primitives of every unit-frame kind in an animation that moves, turns and
// resizes them, drawn from the front preset.
struct PlayedScene {
  PlayedScene() : scene(std::make_unique<CScene>()), animation(nullptr) {
    scene->InitGL();
    scene->Resize(GLTestContext::kWidth, GLTestContext::kHeight);
    for (int s = 0; s < 10; ++s) animation.AddSequence(CQor3DAnimationSequence::Create(nullptr, 0.1));
    const int types[] = {4, 2, 1, 4, 2, 1};
    for (int i = 0; i < 6; ++i) {
      CQor3DObject* object = scene->CreateObject(types[i]);
      scene->AddObject(object, 40.0f + 4.0f * i, 1.0f, 50.0f, 0);
      animation.AddObject(object);
    }
    counting = new CountingCube;
    scene->AddObject(counting, 44.0f, 4.0f, 50.0f, 0);
    animation.AddObject(counting);
    for (int s = 0; s < 10; ++s) {
      CQor3DAnimationSequence* sequence = animation.GetSequenceAt(s);
      for (int i = 0; i < sequence->GetStepCount(); ++i) {
        CQor3DAnimationSimulStep* step = sequence->GetStepAt(i);
        CQor3DObject* object = step->GetObject();
        step->Set(object, true, s % 3 == 2 ? 1 : 0, object->GetPositionX() + (s % 2), 1.0 + s % 3,
                  object->GetPositionZ(), 0.0, 25.0, 10.0);
      }
    }
    scene->ViewFront();
  }
  ~PlayedScene() {
    animation.Clear();
    scene.reset();
  }

  std::vector<Rgba> Frame() {
    scene->Draw(-1);
    return ReadPixels();
  }

  std::unique_ptr<CScene> scene;
  CQor3DAnimation animation;
  CountingCube* counting = nullptr;
};

class ScenePlayedFrameTest : public GLTest {};

// Frames played one after another, by the player and by fresh evaluation,
// show what a scene shows when first drawn at the same time; a played frame
// records no geometry again, sizes included.
TEST_F(ScenePlayedFrameTest, PlayedFramesShowWhatAFreshSceneShowsWithoutRecordingGeometryAgain) {
  PlayedScene played;
  CQor3DAnimationPlayer player(played.animation);
  played.Frame();
  const int builds = played.counting->builds;
  for (double t : {0.05, 0.33, 0.5, 0.71, 0.99, 0.2}) {
    SCOPED_TRACE(testing::Message() << "t " << t);
    player.Evaluate(t);
    const std::vector<Rgba> byPlayer = played.Frame();
    played.animation.Evaluate(t);
    const std::vector<Rgba> byEvaluation = played.Frame();
    PlayedScene fresh;
    fresh.animation.Evaluate(t);
    const std::vector<Rgba> expected = fresh.Frame();
    EXPECT_GT(CountPixelsNot(Rgba{255, 255, 255, 255}), 0);
    EXPECT_TRUE(byPlayer == expected);
    EXPECT_TRUE(byEvaluation == expected);
  }
  // Sizes set again by every evaluation reach the picture through the
  // placement; the cube's geometry stays as first recorded.
  EXPECT_EQ(played.counting->builds, builds);
  played.counting->SetSizeX(2.5f);
  played.Frame();
  EXPECT_EQ(played.counting->builds, builds);
  played.counting->SetColor(0.2, 0.9, 0.2);
  played.Frame();
  EXPECT_EQ(played.counting->builds, builds + 1);
}

}  // namespace
