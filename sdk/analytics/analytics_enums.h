#pragma once
// The statuses and flows that the typed analytics logs send, beside the ad enums.

#include <string>

namespace qev::analytics {

enum class LevelTrackingStatus { start = 0, win = 1, lose = 2, quit = 3 };
enum class TaskQuestStatus { start = 0, candone = 1, done = 2 };
enum class FlowType { earn = 1, spend = 2 };

}  // namespace qev::analytics
