// Decoding the sample video ad into a texture on one core: frames per second, to compare with the
// video's own 24 frames per second (at least four times that is the target).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render2d/render_texture.h"
#include "engine/render2d/texture.h"
#include "engine/video/video_decoder.h"

namespace {

const std::string kVideo = std::string(ONELINE_SOURCE_DIR) + "/backend/creatives/video_landscape.mp4";

// Every frame decoded and converted into a texture, at the video's own size or into the video
// view's 1920 x 1080 render target.
void DecodeIntoTexture(benchmark::State& state, int width, int height) {
  engine::VideoDecoder decoder;
  if (!decoder.Open(kVideo)) {
    state.SkipWithError(decoder.error().c_str());
    return;
  }
  engine::RenderTexture texture(width > 0 ? width : decoder.width(), height > 0 ? height : decoder.height());
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (!decoder.Next()) {
      decoder.Rewind();
      if (!decoder.Next()) {
        state.SkipWithError("no frame");
        return;
      }
    }
    decoder.CopyTo(texture);
    ++frames;
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["times_video_rate"] =
      benchmark::Counter(static_cast<double>(frames) / decoder.frameRate(), benchmark::Counter::kIsRate);
}

void BM_DecodeSampleVideo(benchmark::State& state) { DecodeIntoTexture(state, 0, 0); }
void BM_DecodeSampleVideoIntoViewTarget(benchmark::State& state) { DecodeIntoTexture(state, 1920, 1080); }

}  // namespace

BENCHMARK(BM_DecodeSampleVideo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeSampleVideoIntoViewTarget)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
