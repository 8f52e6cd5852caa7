#pragma once
// How an analytics event is delivered: at once, or in a full batch.

namespace qev::analytics {

enum class EventType { SendNow = 0, SendBatch = 1 };

}  // namespace qev::analytics
