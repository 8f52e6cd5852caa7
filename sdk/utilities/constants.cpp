/*
 * Keeps three process-wide integers in atomics behind static accessors; relaxed ordering keeps
 * each value whole but sets no order between them, so a reader may see one new value beside an old
 * one.
 */
#include "sdk/utilities/constants.h"

#include <atomic>

namespace qev {
namespace {

std::atomic<std::int32_t> g_logBatchSize{10};
std::atomic<std::int32_t> g_delayTimeSendScore{20};
std::atomic<std::int32_t> g_delaySendTimePlay{0};

}  // namespace

std::int32_t Constants::LogBatchSize() { return g_logBatchSize.load(std::memory_order_relaxed); }
// Stores the value as given, without a range check.
void Constants::SetLogBatchSize(std::int32_t value) { g_logBatchSize.store(value, std::memory_order_relaxed); }
std::int32_t Constants::DelayTimeSendScore() { return g_delayTimeSendScore.load(std::memory_order_relaxed); }
void Constants::SetDelayTimeSendScore(std::int32_t value) { g_delayTimeSendScore.store(value, std::memory_order_relaxed); }
std::int32_t Constants::DelaySendTimePlay() { return g_delaySendTimePlay.load(std::memory_order_relaxed); }
void Constants::SetDelaySendTimePlay(std::int32_t value) { g_delaySendTimePlay.store(value, std::memory_order_relaxed); }

}  // namespace qev
