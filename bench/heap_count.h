#pragma once
// Heap bytes of a benchmark executable, counted by the malloc family that bench/heap_count.cpp
// replaces (so operator new, libcurl's, OpenSSL's and the C++ library's blocks are all in): link
// that file into the executable to count.

#include <cstdint>

namespace oneline::bench {

// Bytes allocated and not yet freed.
std::int64_t LiveHeapBytes();
// Starts a new peak at the bytes live now, and returns them.
std::int64_t ResetHeapPeak();
// The most bytes live at once since the last reset.
std::int64_t HeapPeak();

}  // namespace oneline::bench
