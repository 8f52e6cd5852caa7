// Parsing a leaderboard answer: the JSON object with its row texts, each row split into a
// LeaderboardItem. The cost should grow linearly with the rows, and an answer with escaped text in its
// rows should cost about what a plain one does. For reference, the same answer through the general
// mapper, where an answer the quick reader does not take goes (one fractional score sends it there).

#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "sdk/events/leaderboard_reader.h"
#include "sdk/events/qev_leaderboard.h"

namespace {

enum class Form { Plain, Escaped, General };

std::string BoardAnswer(int rows, Form form) {
  nlohmann::json board = {{"username", "Me"}, {"avatar", "me.png"}, {"score", 1234}, {"rank", 7}, {"limit", rows}};
  if (form == Form::General) board["score"] = 1234.0;
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < rows; ++i) {
    // Escaped: every tenth player's name holds quotes and a character written as a \u escape.
    const std::string name =
        form == Form::Escaped && i % 10 == 0 ? "Player \"" + std::to_string(i) + "\" é" : "Player " + std::to_string(i);
    std::string row = "VN|Vietnam|user-" + std::to_string(100000 + i) + "|" + name +
                      "|https://cdn.example.org/avatars/" + std::to_string(i) + ".png|" + std::to_string(1000000 - i);
    if (i == 6) row += "|0";
    list.push_back(std::move(row));
  }
  board["leaderboard"] = std::move(list);
  return board.dump(-1, ' ', form == Form::Escaped);
}

void BM_ParseLeaderboard(benchmark::State& state, Form form) {
  const std::string body = BoardAnswer(static_cast<int>(state.range(0)), form);
  if (qev::detail::ReadPlainLeaderboard(body).has_value() != (form != Form::General)) {
    state.SkipWithError("the answer is not read the way this case means to time");
    return;
  }
  for (auto _ : state) {
    qev::LeaderboardInfo info = qev::QEVLeaderboard::ParseLeaderboard(body);
    benchmark::DoNotOptimize(info);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(body.size()));
}
void RowCounts(benchmark::internal::Benchmark* b) {
  b->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);
}
BENCHMARK_CAPTURE(BM_ParseLeaderboard, plain, Form::Plain)->Apply(RowCounts);
BENCHMARK_CAPTURE(BM_ParseLeaderboard, escaped, Form::Escaped)->Apply(RowCounts);
BENCHMARK_CAPTURE(BM_ParseLeaderboard, general_mapper, Form::General)->Apply(RowCounts);

}  // namespace
BENCHMARK_MAIN();
