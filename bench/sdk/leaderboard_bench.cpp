// Parsing a leaderboard answer: the JSON object with its row texts, each row split into a
// LeaderboardItem. The cost should grow linearly with the rows.

#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "sdk/events/qev_leaderboard.h"

namespace {

std::string BoardAnswer(int rows) {
  nlohmann::json board = {{"username", "Me"}, {"avatar", "me.png"}, {"score", 1234}, {"rank", 7}, {"limit", rows}};
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < rows; ++i) {
    std::string row = "VN|Vietnam|user-" + std::to_string(100000 + i) + "|Player " + std::to_string(i) +
                      "|https://cdn.example.org/avatars/" + std::to_string(i) + ".png|" + std::to_string(1000000 - i);
    if (i == 6) row += "|0";
    list.push_back(std::move(row));
  }
  board["leaderboard"] = std::move(list);
  return board.dump();
}

void BM_ParseLeaderboard(benchmark::State& state) {
  const std::string body = BoardAnswer(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    qev::LeaderboardInfo info = qev::QEVLeaderboard::ParseLeaderboard(body);
    benchmark::DoNotOptimize(info);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_ParseLeaderboard)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace
BENCHMARK_MAIN();
