/*
 * Opens a video from a path or from memory, decodes it one frame at a time and scales the latest
 * frame into a texture. Open() and OpenMemory() differ only in how the format context gets its
 * bytes; both finish in Setup(), which picks the stream and starts the codec. Next() then moves
 * packets from the container to the codec until a frame comes out, and CopyTo() converts that
 * frame. FFmpeg's state lives in Impl, so a null impl_ means closed.
 */
#include "engine/video/video_decoder.h"

#include <algorithm>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include "engine/render2d/texture.h"

namespace engine {
namespace {

constexpr int kAvioBufferSize = 16 * 1024;
// Consecutive packets the decoder may refuse before the stream counts as broken.
constexpr int kMaxBadPackets = 64;

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The log level is global to the process, so one call covers all decoders.
void QuietLibraries() {
  static std::once_flag once;
  // Our own error texts say what went wrong; the libraries' console chatter stays off.
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Feeds FFmpeg from a byte vector. The callbacks get this object as a raw pointer, so it must stay
// at one address for as long as the I/O context is used.
struct MemorySource {
  std::vector<std::uint8_t> bytes;
  std::int64_t position = 0;

  static int Read(void* opaque, std::uint8_t* buffer, int size) {
    auto* self = static_cast<MemorySource*>(opaque);
    const std::int64_t left = static_cast<std::int64_t>(self->bytes.size()) - self->position;
    // The end must be reported as AVERROR_EOF; custom read callbacks are not meant to return 0 for
    // it.
    if (left <= 0) return AVERROR_EOF;
    const int n = static_cast<int>(std::min<std::int64_t>(left, size));
    std::memcpy(buffer, self->bytes.data() + self->position, static_cast<size_t>(n));
    self->position += n;
    return n;
  }
  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto* self = static_cast<MemorySource*>(opaque);
    const auto size = static_cast<std::int64_t>(self->bytes.size());
    // AVSEEK_SIZE is a query for the total size and must not move the position.
    if (whence & AVSEEK_SIZE) return size;
    std::int64_t target = 0;
    switch (whence & ~AVSEEK_FORCE) {
      case SEEK_SET: target = offset; break;
      case SEEK_CUR: target = self->position + offset; break;
      case SEEK_END: target = size + offset; break;
      default: return -1;
    }
    // The position may equal the size, where the next read reports the end.
    if (target < 0 || target > size) return -1;
    self->position = target;
    return target;
  }
};

}  // namespace

struct VideoDecoder::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* sws = nullptr;
  AVIOContext* io = nullptr;
  std::unique_ptr<MemorySource> memory;
  int stream = -1;
  double timeBase = 0;
  std::int64_t startPts = 0;
  bool flushing = false;
  bool haveFrame = false;

  // The format context closes first because it reads through `io`. With custom I/O it leaves `io`
  // alone, so that is freed here, and its buffer is taken from io->buffer because FFmpeg may have
  // replaced the one allocated at opening. `memory` is destroyed after this body, so it outlives
  // both.
  ~Impl() {
    sws_freeContext(sws);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::isOpen() const { return impl_ != nullptr; }

// Keeps error_, so the last failure can still be read after closing.
void VideoDecoder::Close() {
  impl_.reset();
  width_ = height_ = 0;
  frameRate_ = length_ = frameTime_ = 0;
  decodedFrames_ = 0;
  ended_ = false;
}

bool VideoDecoder::Fail(std::string message) {
  error_ = std::move(message);
  return false;
}

bool VideoDecoder::Open(const std::string& path) {
  Close();
  error_.clear();
  QuietLibraries();
  if (path.empty()) return Fail("no video file given");
  impl_ = std::make_unique<Impl>();
  const int rc = avformat_open_input(&impl_->format, path.c_str(), nullptr, nullptr);
  if (rc < 0) {
    impl_.reset();
    return Fail("cannot open \"" + path + "\": " + AvError(rc));
  }
  return Setup();
}

bool VideoDecoder::OpenMemory(std::span<const std::uint8_t> bytes) {
  Close();
  error_.clear();
  QuietLibraries();
  if (bytes.empty()) return Fail("no video data");
  impl_ = std::make_unique<Impl>();
  impl_->memory = std::make_unique<MemorySource>();
  impl_->memory->bytes.assign(bytes.begin(), bytes.end());
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kAvioBufferSize));
  impl_->io = buffer ? avio_alloc_context(buffer, kAvioBufferSize, 0, impl_->memory.get(), &MemorySource::Read, nullptr,
                                          &MemorySource::Seek)
                     : nullptr;
  if (!impl_->io) {
    // Without an I/O context nothing owns the buffer yet; av_free accepts null if that allocation
    // was what failed.
    av_free(buffer);
    impl_.reset();
    return Fail("out of memory");
  }
  impl_->format = avformat_alloc_context();
  if (!impl_->format) {
    impl_.reset();
    return Fail("out of memory");
  }
  impl_->format->pb = impl_->io;
  impl_->format->flags |= AVFMT_FLAG_CUSTOM_IO;
  const int rc = avformat_open_input(&impl_->format, nullptr, nullptr, nullptr);
  if (rc < 0) {
    // avformat_open_input frees the context on failure.
    impl_->format = nullptr;
    impl_.reset();
    return Fail("cannot read the video data: " + AvError(rc));
  }
  return Setup();
}

// Needs an opened format context in impl_. A failure drops impl_, leaving the decoder closed, and
// the picture size and timing are filled in only after the last step that can fail.
bool VideoDecoder::Setup() {
  Impl& d = *impl_;
  // Destroys what `d` refers to, so its callers return at once and build the message beforehand.
  auto fail = [this](std::string message) {
    impl_.reset();
    return Fail(std::move(message));
  };
  int rc = avformat_find_stream_info(d.format, nullptr);
  if (rc < 0) return fail("cannot read the stream layout: " + AvError(rc));
  const AVCodec* decoder = nullptr;
  d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (d.stream < 0 || !decoder) return fail("no video stream that can be decoded");
  AVStream* stream = d.format->streams[d.stream];
  const AVCodecParameters* par = stream->codecpar;
  if (par->width <= 0 || par->height <= 0 || par->width > kMaxSide || par->height > kMaxSide) {
    return fail("unsupported picture size " + std::to_string(par->width) + "x" + std::to_string(par->height));
  }
  d.codec = avcodec_alloc_context3(decoder);
  if (!d.codec) return fail("out of memory");
  rc = avcodec_parameters_to_context(d.codec, par);
  if (rc < 0) return fail("bad codec parameters: " + AvError(rc));
  d.codec->thread_count = 1;  // one core, and the same frames on every run
  rc = avcodec_open2(d.codec, decoder, nullptr);
  if (rc < 0) return fail("cannot start the decoder: " + AvError(rc));
  d.frame = av_frame_alloc();
  d.packet = av_packet_alloc();
  if (!d.frame || !d.packet) return fail("out of memory");

  d.timeBase = av_q2d(stream->time_base);
  // Timestamps need not begin at 0; this offset makes frameTime_ count from the stream's start.
  d.startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  width_ = par->width;
  height_ = par->height;
  AVRational rate = stream->avg_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = stream->r_frame_rate;
  frameRate_ = (rate.num > 0 && rate.den > 0) ? av_q2d(rate) : 0;
  // The rate must end up positive because Next() divides by it. The negated test also catches NaN.
  if (!(frameRate_ > 0 && frameRate_ < 1000)) frameRate_ = 25;
  // Prefers the stream's own duration, then the container's, then the frame count: 900000 ticks of
  // 1/90000 s give 10 s, and 250 frames at 25 per second give the same.
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0 && d.timeBase > 0) {
    length_ = static_cast<double>(stream->duration) * d.timeBase;
  } else if (d.format->duration != AV_NOPTS_VALUE && d.format->duration > 0) {
    length_ = static_cast<double>(d.format->duration) / AV_TIME_BASE;
  } else if (stream->nb_frames > 0) {
    length_ = static_cast<double>(stream->nb_frames) / frameRate_;
  }
  if (!(length_ >= 0 && length_ < 1e7)) length_ = 0;
  return true;
}

// Asks the codec for a frame first and reads another packet only when it wants input, since one
// packet may yield no frame or several. Once ended_ is set, calls return false until Rewind() or a
// new opening.
bool VideoDecoder::Next() {
  if (!impl_) return Fail("no video is open");
  if (ended_) return false;
  Impl& d = *impl_;
  int badPackets = 0;
  for (;;) {
    int rc = avcodec_receive_frame(d.codec, d.frame);
    if (rc == 0) {
      // Frame sizes are checked again because they can change mid-stream; an unsuitable frame is
      // dropped and the next one requested.
      if (d.frame->width <= 0 || d.frame->height <= 0 || d.frame->width > kMaxSide || d.frame->height > kMaxSide) {
        av_frame_unref(d.frame);
        continue;
      }
      const std::int64_t pts = d.frame->best_effort_timestamp;
      if (pts != AV_NOPTS_VALUE && d.timeBase > 0) {
        // With a time base of 1/90000, pts 93600 and start 90000 give 0.04 s. Frames stamped
        // before the start are held at 0.
        frameTime_ = std::max(0.0, static_cast<double>(pts - d.startPts) * d.timeBase);
      } else {
        frameTime_ = static_cast<double>(decodedFrames_) / frameRate_;
      }
      ++decodedFrames_;
      d.haveFrame = true;
      return true;
    }
    if (rc == AVERROR_EOF) {
      ended_ = true;
      // Fills in a length the file did not give: a last frame at 9.96 s and 25 frames per second
      // make 10 s.
      if (length_ <= 0 && decodedFrames_ > 0) length_ = frameTime_ + 1.0 / frameRate_;
      return false;
    }
    if (rc != AVERROR(EAGAIN)) {
      ended_ = true;
      return Fail("decoding failed: " + AvError(rc));
    }
    if (d.flushing) {
      ended_ = true;
      return false;
    }
    rc = av_read_frame(d.format, d.packet);
    if (rc < 0) {
      // A failed read counts as the end of input. The null packet tells the codec to hand out the
      // frames it still holds back, which the following rounds collect.
      d.flushing = true;
      avcodec_send_packet(d.codec, nullptr);
      continue;
    }
    if (d.packet->stream_index != d.stream) {
      av_packet_unref(d.packet);
      continue;
    }
    rc = avcodec_send_packet(d.codec, d.packet);
    // The codec keeps its own reference to the data, so the packet can be released and reused
    // whether or not it was accepted.
    av_packet_unref(d.packet);
    if (rc < 0 && rc != AVERROR(EAGAIN)) {
      // An accepted packet resets the count, so scattered damage is skipped; the 65th refusal in a
      // row gives up.
      if (++badPackets > kMaxBadPackets) {
        ended_ = true;
        return Fail("the video data is broken: " + AvError(rc));
      }
    } else {
      badPackets = 0;
    }
  }
}

// Seeks before touching the decoding state, so a failed seek leaves the counters as they were. A
// length already known is kept.
bool VideoDecoder::Rewind() {
  if (!impl_) return Fail("no video is open");
  Impl& d = *impl_;
  int rc = av_seek_frame(d.format, d.stream, d.startPts, AVSEEK_FLAG_BACKWARD);
  if (rc < 0) rc = avformat_seek_file(d.format, d.stream, INT64_MIN, d.startPts, d.startPts, 0);
  if (rc < 0) return Fail("cannot go back to the start: " + AvError(rc));
  // Drops frames and references from the old position and lets the codec take packets again after
  // it was drained.
  avcodec_flush_buffers(d.codec);
  d.flushing = false;
  // CopyTo() returns false until Next() has produced a frame again.
  d.haveFrame = false;
  ended_ = false;
  decodedFrames_ = 0;
  frameTime_ = 0;
  return true;
}

bool VideoDecoder::CopyTo(Texture& texture) {
  if (!impl_ || !impl_->haveFrame) return false;
  Impl& d = *impl_;
  const int w = texture.width(), h = texture.height();
  auto& pixels = texture.mutablePixels();
  const size_t row = static_cast<size_t>(w) * 4;
  if (w <= 0 || h <= 0 || pixels.size() < row * static_cast<size_t>(h)) return false;
  const auto format = static_cast<AVPixelFormat>(d.frame->format);
  if (format == AV_PIX_FMT_NONE || !sws_isSupportedInput(format)) return Fail("unsupported pixel format");
  // Reuses the scaler while sizes and format stay the same and replaces it otherwise, so d.sws
  // must take the returned pointer.
  d.sws = sws_getCachedContext(d.sws, d.frame->width, d.frame->height, format, w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                               nullptr, nullptr, nullptr);
  if (!d.sws) return Fail("cannot convert the picture");
  // Engine rows run from the bottom up: write the top picture row into the last texture row.
  std::uint8_t* dst[4] = {pixels.data() + row * static_cast<size_t>(h - 1), nullptr, nullptr, nullptr};
  // The negative stride steps towards the buffer's start: for a 4x2 texture, picture row 0 goes to
  // byte 16 and row 1 to byte 0.
  int dstStride[4] = {-static_cast<int>(row), 0, 0, 0};
  const int rows = sws_scale(d.sws, d.frame->data, d.frame->linesize, 0, d.frame->height, dst, dstStride);
  if (rows <= 0) return Fail("cannot convert the picture");
  texture.MarkChanged();
  return true;
}

}  // namespace engine
