#pragma once
// The leaderboard sample: shows the global leaderboard once the client is logged in, reloads it
// on a button, and posts the score typed into its input field.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace samples {

class LeaderboardController : public engine::Component {
 public:
  engine::Handle<engine::Text> txtLeaderboard;
  engine::Handle<engine::InputField> inputScore;
  engine::Handle<engine::Button> btnUpdateScore;
  engine::Handle<engine::Button> btnReload;

  void LoadLeaderBoard();
  void UpdateScore();

  // A whole decimal number in the 32-bit range, nothing else.
  static std::optional<std::int32_t> ParseScore(std::string_view text);

  void Awake() override;
  void Start() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Routine LoadOnceLoggedIn();
};

}  // namespace samples
