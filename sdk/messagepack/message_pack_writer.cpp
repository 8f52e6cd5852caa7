/*
 * Grows the buffer to at least double its size, and cuts off the unwritten tail before handing it
 * over.
 */
#include "sdk/messagepack/message_pack_writer.h"

#include <algorithm>
#include <utility>

namespace qev {

void MessagePackWriter::Grow(std::size_t n) {
  constexpr std::size_t kFirstSize = 128;
  bytes_.resize(std::max({bytes_.size() * 2, size_ + n, kFirstSize}));
}

std::vector<std::uint8_t> MessagePackWriter::TakeBytes() {
  bytes_.resize(size_);
  size_ = 0;
  return std::exchange(bytes_, {});
}

}  // namespace qev
