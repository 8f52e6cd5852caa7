// Frame cost of 1,000 running tweens (target: at most 50 microseconds a frame). The baseline runs
// the same frame with the same objects and no tweens; the difference is the tweens' share.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"

namespace {

constexpr int kObjects = 1000;

void Populate(bool withTweens) {
  engine::Engine::Reset();
  for (int i = 0; i < kObjects; ++i) {
    auto* t = engine::GameObject::Create("o" + std::to_string(i))->transform();
    if (!withTweens) continue;
    switch (i % 4) {
      case 0: engine::DOLocalMove(t, {5, 5, 0}, 1 + i * 0.001f).SetLoops(-1, engine::LoopType::Yoyo); break;
      case 1: engine::DOScale(t, 2.0f, 0.7f).SetEase(engine::Ease::InOutCubic).SetLoops(-1, engine::LoopType::Restart); break;
      case 2: engine::DOLocalRotate(t, {0, 0, -360}, 2, engine::RotateMode::FastBeyond360).SetLoops(-1, engine::LoopType::Incremental); break;
      default: engine::DOLocalMoveY(t, 3, 0.5f).SetUpdate(true).SetLoops(-1, engine::LoopType::Yoyo).OnUpdate([] {}); break;
    }
  }
  engine::Engine::StepFrames(2);
}

void BM_Frame(benchmark::State& state, bool withTweens) {
  Populate(withTweens);
  for (auto _ : state) engine::Engine::Step(1.0f / 60);
  state.counters["tweens"] = engine::Tween::ActiveCount();
  engine::Engine::Reset();
}

// Tweens of plain floats: the frame is little more than the tween pass.
void BM_FrameWith1000FloatTweens(benchmark::State& state) {
  engine::Engine::Reset();
  static float values[kObjects];
  for (int i = 0; i < kObjects; ++i) {
    float* v = &values[i];
    engine::Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 10, 1 + i * 0.001f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  engine::Engine::StepFrames(2);
  for (auto _ : state) engine::Engine::Step(1.0f / 60);
  state.counters["tweens"] = engine::Tween::ActiveCount();
  engine::Engine::Reset();
}

void BM_FrameWith1000Tweens(benchmark::State& state) { BM_Frame(state, true); }
void BM_FrameWithoutTweens(benchmark::State& state) { BM_Frame(state, false); }

BENCHMARK(BM_FrameWith1000Tweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWith1000FloatTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
