// Feeds arbitrary bytes to the stream reader and the typed reader of a saved-game shaped record;
// a graph that reads must also write and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/serial/graph_io.h"
#include "engine/serial/record.h"

namespace {

constexpr std::string_view kLib = "Game";

enum class Unlock : std::int32_t { None = 0, Star = 4 };
// An enum cannot hold a kSerialType member as the structs do, so a free function supplies its type
// name.
constexpr engine::serial::TypeName SerialEnumType(Unlock) { return {"Unlock", kLib}; }

struct Stage {
  std::optional<std::string> name;
  Unlock unlock = Unlock::Star;
  std::int32_t level = 0;
  float area = 0;
  bool done = false;
  static constexpr engine::serial::TypeName kSerialType{"Stage", kLib};
  // The deduced self lets one member list serve both const and mutable records.
  static void SerialMembers(auto& m, auto& self) {
    m("name", self.name);
    m("unlock", self.unlock);
    m("level", self.level);
    m("area", self.area);
    m("done", self.done);
  }
};

// Covers a list of records, a list of numbers and a list of strings in one type.
struct Save {
  std::vector<Stage> stages;
  std::vector<std::int32_t> numbers;
  std::vector<std::string> words;
  static constexpr engine::serial::TypeName kSerialType{"Save", kLib};
  static void SerialMembers(auto& m, auto& self) {
    m("stages", self.stages);
    m("numbers", self.numbers);
    m("words", self.words);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const engine::serial::ReadLimits limits{32, 1 << 16};
  engine::serial::ReadResult read = engine::serial::ReadGraph(bytes, limits);
  if (read.ok()) {
    // Reading may stop before the end of the input, but must not claim more bytes than it was
    // given.
    if (read.consumed > size) std::abort();
    engine::serial::WriteResult again = engine::serial::WriteGraph(read.graph);
    // The writer may refuse a graph; only bytes it did produce have to read back, under the same
    // limits as the first read.
    if (again.ok() && !engine::serial::ReadGraph(again.bytes, limits).ok()) std::abort();
  }
  (void)engine::serial::Deserialize<Save>(bytes, limits);
  return 0;
}
