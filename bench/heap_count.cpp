/*
 * Puts counting versions of the malloc family in front of glibc's own allocator, to measure how
 * much heap a piece of code holds. Allocations pass through Counted and Grew, which add to a
 * shared live total and raise a shared peak; free and realloc take bytes off again. A measurement
 * calls ResetHeapPeak first, runs the work, then reads HeapPeak.
 */
#include "bench/heap_count.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

// The C library's own allocator, under the names glibc gives it beside malloc's.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> peakBytes{0};

void Grew(std::int64_t bytes) {
  const std::int64_t now = liveBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  std::int64_t peak = peakBytes.load(std::memory_order_relaxed);
  // A failed exchange reloads peak, so the loop ends once another thread has stored a value at
  // least as high.
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

// The block's real capacity, which may exceed the size asked for; free can read the same figure
// back without a stored header.
std::int64_t UsableSize(void* block) { return block ? static_cast<std::int64_t>(malloc_usable_size(block)) : 0; }

void* Counted(void* block) {
  if (block) Grew(UsableSize(block));
  return block;
}

}  // namespace

namespace oneline::bench {

std::int64_t LiveHeapBytes() { return liveBytes.load(); }
// The peak restarts from the live total, not zero: with 500 bytes live and a rise to 800, HeapPeak
// minus the returned value is 300.
std::int64_t ResetHeapPeak() {
  const std::int64_t now = liveBytes.load();
  peakBytes = now;
  return now;
}
std::int64_t HeapPeak() { return peakBytes.load(); }

}  // namespace oneline::bench

// The malloc family, counted; operator new and the libraries' allocations come through here.
extern "C" {

void* malloc(std::size_t size) noexcept { return Counted(__libc_malloc(size)); }
void* calloc(std::size_t count, std::size_t size) noexcept { return Counted(__libc_calloc(count, size)); }
void* memalign(std::size_t alignment, std::size_t size) noexcept { return Counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return memalign(alignment, size); }
void* valloc(std::size_t size) noexcept { return Counted(__libc_valloc(size)); }
void* pvalloc(std::size_t size) noexcept { return Counted(__libc_pvalloc(size)); }

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* block = memalign(alignment, size);
  if (!block) return ENOMEM;
  *out = block;
  return 0;
}

void free(void* block) noexcept {
  if (!block) return;
  // The size must be read while the block is still allocated.
  liveBytes.fetch_sub(UsableSize(block), std::memory_order_relaxed);
  __libc_free(block);
}

void* realloc(void* block, std::size_t size) noexcept {
  // Taken before the call, since realloc may release the block.
  const std::int64_t before = UsableSize(block);
  void* moved = __libc_realloc(block, size);
  if (moved) {
    // Subtracting first keeps the old and new block from both counting towards the peak.
    liveBytes.fetch_sub(before, std::memory_order_relaxed);
    Grew(UsableSize(moved));
  } else if (block && size == 0) {
    liveBytes.fetch_sub(before, std::memory_order_relaxed);  // freed
  }
  // After a failed resize the old block stays allocated and counted.
  return moved;
}

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept {
  std::size_t bytes = 0;
  if (__builtin_mul_overflow(count, size, &bytes)) {
    errno = ENOMEM;
    return nullptr;
  }
  return realloc(block, bytes);
}

}  // extern "C"
