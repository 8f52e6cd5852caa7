#pragma once
// Writing an object graph as a binary object stream, and reading one back.
//
// The writer lays the stream out as the runtime's standard binary formatter does with its default
// settings: the root first, then every referenced object in the order it was first referred to;
// value types inline; strings inline the first time, referred to after that.
//
// The reader takes any stream of the record kinds such writers produce and checks every length,
// count, id and nesting depth against the input and its limits. Bytes after the message end are
// left unread. A broken or truncated stream gives an error, never a partial graph.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/serial/graph.h"

namespace engine::serial {

struct WriteResult {
  std::vector<std::uint8_t> bytes;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

// The root must be a class, an array or a string.
WriteResult WriteGraph(const Graph& graph);

struct ReadLimits {
  int maxDepth = 64;                    // nesting of inline records
  std::size_t maxValues = std::size_t{1} << 20;  // members and array elements, all objects together
};

struct ReadResult {
  Graph graph;
  std::string error;        // empty on success
  std::size_t consumed = 0;  // bytes up to and including the message end
  bool ok() const { return error.empty(); }
};

ReadResult ReadGraph(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace engine::serial
