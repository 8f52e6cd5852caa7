/*
 * Fetches the global leaderboard into a text and posts typed scores. The first load waits in a
 * coroutine for the login; later ones come from the reload button or follow a successful score
 * update. Replies arrive through callbacks that hold a handle to the controller, not a raw
 * pointer, and do nothing once it is gone.
 */
#include "samples/leaderboard/leaderboard_controller.h"

#include <charconv>

#include "engine/core/fields.h"
#include "engine/core/registry.h"
#include "samples/main/bind_click.h"
#include "sdk/core/qev_core.h"
#include "sdk/events/qev_leaderboard.h"

namespace samples {

void LeaderboardController::Awake() {
  BindClick(btnUpdateScore, this, &LeaderboardController::UpdateScore);
  BindClick(btnReload, this, &LeaderboardController::LoadLeaderBoard);
}

void LeaderboardController::Start() { StartCoroutine(LoadOnceLoggedIn()); }

engine::Routine LeaderboardController::LoadOnceLoggedIn() {
  while (!qev::QEVCore::Instance()->IsLoggedIn()) co_await engine::WaitForNextFrame{};
  // Reached without waiting a frame when the client is already logged in.
  LoadLeaderBoard();
}

void LeaderboardController::LoadLeaderBoard() {
  // Cleared before the request, because the reply appends its rows to the text it finds. A failed
  // request leaves the list empty.
  if (engine::Text* text = txtLeaderboard.get()) text->SetText("");
  const engine::Handle<LeaderboardController> self(this);
  qev::QEVLeaderboard::GetLeaderBoardGlobal(
      [self](const qev::LeaderboardInfo& info) {
        LeaderboardController* c = self.get();
        engine::Text* text = c ? c->txtLeaderboard.get() : nullptr;
        if (!text) return;
        std::string rows = text->text();
        for (const qev::LeaderboardItem& row : info.leaderboard) rows += row.userName + " - " + std::to_string(row.score) + "\n";
        text->SetText(std::move(rows));
      },
      [](std::int64_t, const std::string&) {});
}

std::optional<std::int32_t> LeaderboardController::ParseScore(std::string_view text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  if (!text.empty() && text.front() == '+') return std::nullopt;
  // Parsing has to reach the end of the text: "-5" gives -5, "12a" stops at the 'a' and gives
  // nothing, and 2147483648 is out of range.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

void LeaderboardController::UpdateScore() {
  engine::InputField* input = inputScore.get();
  if (!input) return;
  const std::optional<std::int32_t> score = ParseScore(input->text());
  // Input that is no valid score sends no request and leaves the list as it is.
  if (!score) return;
  const engine::Handle<LeaderboardController> self(this);
  qev::QEVLeaderboard::UpdateScore(
      *score,
      [self] {
        if (LeaderboardController* c = self.get()) c->LoadLeaderBoard();
      },
      [](std::int64_t, const std::string&) {});
}

void LeaderboardController::VisitFields(engine::FieldVisitor& v) {
  v("txtLeaderboard", txtLeaderboard);
  v("inputScore", inputScore);
  v("btnUpdateScore", btnUpdateScore);
  v("btnReload", btnReload);
}

ENGINE_COMPONENT(LeaderboardController);

}  // namespace samples
