#include <algorithm>
#include <memory>

#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "sdk/core/qev_client.h"
#include "sdk/utilities/constants.h"
#include "sdk/utilities/domain_helper.h"

namespace qev {

// Every trigger (an enqueue while logged in, a login answer, the pause) passes these gates first;
// a queue whose last send failed also waits out its back-off. A failed batch goes back to the tail
// of its queue and waits for the next trigger.

bool QEVClient::MaySend() const {
  return !destroyed_ && IsNetworkReachable() && isAllowTracking_ && !shouldRelogin_.load(std::memory_order_acquire);
}

SendBackOff& QEVClient::BackOffOf(EventQueue& queue) {
  if (&queue == &requestQueueSendNowBackgroundThread) return nowBackOff_;
  if (&queue == &requestQueueMainThread) return webBatchBackOff_;
  if (&queue == &requestQueueSendNowMainThread) return webNowBackOff_;
  return batchBackOff_;
}

const SendBackOff& QEVClient::sendBackOff(const EventQueue& queue) const {
  return const_cast<QEVClient*>(this)->BackOffOf(const_cast<EventQueue&>(queue));
}

bool QEVClient::QueueWaits(EventQueue& queue) {
  SendBackOff& backOff = BackOffOf(queue);
  return backOff.Holding() && backOff.Waiting(engine::Time::realtimeSinceStartupAsDouble());
}

void QEVClient::AddLogRequestToQueue(EventItem eventItem) {
  if (!destroyed_) AddPackedLogRequestToQueue(EventQueue::PackReused(eventItem));
}

void QEVClient::AddPackedLogRequestToQueue(std::string_view packed) {
  if (destroyed_) return;
  if (IsWebBuild()) {
    requestQueueMainThread.Enqueue(packed);
    if (IsLoggedIn()) SendEventQueue();
    return;
  }
  const std::size_t queued = requestQueue.Enqueue(packed);
  if (IsLoggedIn()) TriggerBatches(queued);
}

void QEVClient::AddLogRequestNowToQueue(EventItem eventItem) {
  if (!destroyed_) AddPackedLogRequestNowToQueue(EventQueue::PackReused(eventItem));
}

void QEVClient::AddPackedLogRequestNowToQueue(std::string_view packed) {
  if (destroyed_) return;
  (IsWebBuild() ? requestQueueSendNowMainThread : requestQueueSendNowBackgroundThread).Enqueue(packed);
  if (IsLoggedIn()) SendEventQueueNow();
}

void QEVClient::SendEventQueue() {
  try {
    if (IsWebBuild()) {
      if (!MaySend() || QueueWaits(requestQueueMainThread)) return;
      const std::int32_t size = Constants::LogBatchSize();
      if (size <= 0) return;
      while (auto batch = requestQueueMainThread.TryTake(static_cast<std::size_t>(size))) SendEventBatchMainThread(std::move(*batch));
      return;
    }
    TriggerBatches(requestQueue.Count());
  } catch (...) {
  }
}

void QEVClient::TriggerBatches(std::size_t queued) {
  if (!MaySend()) return;
  const std::int32_t size = Constants::LogBatchSize();
  if (size <= 0 || queued < static_cast<std::size_t>(size)) return;
  if (QueueWaits(requestQueue)) return;
  senderBatchSize_.store(size, std::memory_order_release);
  PublishSenderSettings();
  senders_->Wake(batchLane_);
}

void QEVClient::SendEventQueueNow() {
  try {
    if (!MaySend()) return;
    if (IsWebBuild()) {
      if (QueueWaits(requestQueueSendNowMainThread)) return;
      std::vector<EventItem> batch = requestQueueSendNowMainThread.TakeAll();
      if (!batch.empty()) SendEventBatchNowMainThread(std::move(batch));
      return;
    }
    if (requestQueueSendNowBackgroundThread.IsEmpty() || QueueWaits(requestQueueSendNowBackgroundThread)) return;
    // The queue as it stands now is one batch (send-now events are few).
    auto batch = std::make_shared<PackedEvents>(requestQueueSendNowBackgroundThread.TakeAllPacked());
    if (batch->empty()) return;
    PublishSenderSettings();
    if (!senders_->Post([this, batch] {
          std::vector<PackedEvents> one;
          one.push_back(std::move(*batch));
          SendPackedBatches(std::move(one), requestQueueSendNowBackgroundThread);
        })) {
      requestQueueSendNowBackgroundThread.EnqueuePacked(std::move(*batch));
    }
  } catch (...) {
  }
}

void QEVClient::SendAllEventQueueNow() {
  try {
    if (destroyed_ || !isAllowTracking_) return;
    PublishSenderSettings();
    QueueWaits(requestQueueSendNowBackgroundThread);
    senders_->Post([this] { DrainBackground(requestQueueSendNowBackgroundThread); });
  } catch (...) {
  }
}

void QEVClient::SendAllEventQueue() {
  try {
    if (destroyed_ || !isAllowTracking_) return;
    PublishSenderSettings();
    QueueWaits(requestQueue);
    senders_->Post([this] { DrainBackground(requestQueue); });
  } catch (...) {
  }
}

void QEVClient::PublishSenderSettings() {
  senderTimeOut_.store(EffectiveTimeOut(), std::memory_order_relaxed);
  senderLogRuntime_.store(logRuntime, std::memory_order_relaxed);
}

// Runs on a sender thread. A batch queue gives up to kBatchesAtOnce full batches, sent at once;
// after failures, one lone batch probes first.
BackgroundSenders::Step QEVClient::SendNextBackground(EventQueue& queue, bool whole) {
  constexpr std::size_t kBatchesAtOnce = 8;
  SendBackOff& backOff = BackOffOf(queue);
  if (cancel_.cancelled() || shouldRelogin_.load(std::memory_order_acquire) || backOff.Holding()) {
    return BackgroundSenders::Step::Blocked;
  }
  const bool probe = backOff.Armed();
  if (probe && !backOff.TryStartProbe()) return BackgroundSenders::Step::Blocked;
  struct ProbeEnd {
    SendBackOff* backOff;
    ~ProbeEnd() {
      if (backOff) backOff->EndProbe();
    }
  } probeEnd{probe ? &backOff : nullptr};
  std::vector<PackedEvents> batches;
  if (whole) {
    PackedEvents all = queue.TakeAllPacked();
    if (!all.empty()) batches.push_back(std::move(all));
  } else {
    const auto size = static_cast<std::size_t>(std::max(1, senderBatchSize_.load(std::memory_order_acquire)));
    while (batches.size() < (probe ? 1 : kBatchesAtOnce)) {
      auto full = queue.TryTakePacked(size);
      if (!full) break;
      batches.push_back(std::move(*full));
    }
    // More than this thread takes at once: another sender helps while these are out.
    if (batches.size() == kBatchesAtOnce && queue.Count() >= size) senders_->AddHelper();
  }
  if (batches.empty()) return BackgroundSenders::Step::Empty;
  const std::vector<SendOutcome> outcomes = SendPackedBatches(std::move(batches), queue);
  const bool allDelivered = std::all_of(outcomes.begin(), outcomes.end(), [](SendOutcome o) { return o == SendOutcome::Delivered; });
  return allDelivered ? BackgroundSenders::Step::Sent : BackgroundSenders::Step::Blocked;
}

// Runs on a sender thread.
void QEVClient::DrainBackground(EventQueue& queue) {
  if (cancel_.cancelled() || shouldRelogin_.load(std::memory_order_acquire) || BackOffOf(queue).Holding()) return;
  std::vector<PackedEvents> batches;
  batches.push_back(queue.TakeAllPacked());
  if (!batches.front().empty()) SendPackedBatches(std::move(batches), queue);
}

void QEVClient::NoteOutcome(EventQueue& queue, SendOutcome outcome) {
  SendBackOff& backOff = BackOffOf(queue);
  bool tell = false;
  bool failed = false;
  if (outcome == SendOutcome::Delivered) {
    tell = backOff.MarkSucceeded();
  } else if (outcome == SendOutcome::Failed) {
    tell = backOff.MarkFailed();
    failed = true;
  }
  if (!tell) return;
  auto apply = [](SendBackOff& target, bool asFailure) {
    if (asFailure) {
      target.ApplyFailure(engine::Time::realtimeSinceStartupAsDouble());
    } else {
      target.ApplySuccess();
    }
  };
  if (engine::MainThread::IsMainThread()) {
    apply(backOff, failed);
    return;
  }
  // The wait is timed on the main thread's clock; the hold already stops the other senders.
  engine::MainThread::Post([self = self_, &backOff, failed, apply] {
    if (self.get()) apply(backOff, failed);
  });
}

std::vector<QEVClient::SendOutcome> QEVClient::SendPackedBatches(std::vector<PackedEvents> batches, EventQueue& home) {
  std::vector<RequestInfo> requests;
  requests.reserve(batches.size());
  const std::string url = DomainHelper::GetLogEventUrl(GetRequestContentType());
  for (const auto& batch : batches) {
    RequestInfo requestInfo(url, "POST");
    // The same bytes the request resolver writes for the batch, made from the queued wire form.
    requestInfo.SetBodyRaw(batch.Body());
    requestInfo.SetMessagePackContentType();
    requests.push_back(std::move(requestInfo));
  }
  std::vector<SendOutcome> outcomes =
      SendRequestsAsync(std::move(requests), [&batches, &home](std::size_t index) { home.EnqueuePacked(std::move(batches[index])); });
  // A delivery ends the back-off; a failure in the same round starts it again from the first wait.
  if (std::any_of(outcomes.begin(), outcomes.end(), [](SendOutcome o) { return o == SendOutcome::Delivered; })) {
    NoteOutcome(home, SendOutcome::Delivered);
  }
  if (std::any_of(outcomes.begin(), outcomes.end(), [](SendOutcome o) { return o == SendOutcome::Failed; })) {
    NoteOutcome(home, SendOutcome::Failed);
  }
  return outcomes;
}

void QEVClient::SendEventBatchBackgroundThread(std::vector<EventItem> batch) {
  std::vector<PackedEvents> packed(1);
  for (const EventItem& item : batch) packed.front().Add(item);
  if (!packed.front().empty()) SendPackedBatches(std::move(packed), requestQueue);
}

void QEVClient::SendEventNowBackgroundThread(std::vector<EventItem> batch) {
  std::vector<PackedEvents> packed(1);
  for (const EventItem& item : batch) packed.front().Add(item);
  if (!packed.front().empty()) SendPackedBatches(std::move(packed), requestQueueSendNowBackgroundThread);
}

void QEVClient::SendEventBatchMainThread(std::vector<EventItem> batch) {
  if (batch.empty()) return;
  RequestInfo requestInfo(DomainHelper::GetLogEventUrl(GetRequestContentType()), "POST");
  GetRequestResolver()->Resolve(requestInfo, batch);
  auto kept = std::make_shared<std::vector<EventItem>>(std::move(batch));
  StartCoroutine(SendRequest<std::string>(
      std::move(requestInfo), [this](const std::string&) { NoteOutcome(requestQueueMainThread, SendOutcome::Delivered); },
      [this, kept](std::int64_t, const std::string&) {
        requestQueueMainThread.EnqueueRange(*kept);
        NoteOutcome(requestQueueMainThread, SendOutcome::Failed);
      },
      true));
}

void QEVClient::SendEventBatchNowMainThread(std::vector<EventItem> batch) {
  if (batch.empty()) return;
  RequestInfo requestInfo(DomainHelper::GetLogEventUrl(GetRequestContentType()), "POST");
  GetRequestResolver()->Resolve(requestInfo, batch);
  auto kept = std::make_shared<std::vector<EventItem>>(std::move(batch));
  StartCoroutine(SendRequest<std::string>(
      std::move(requestInfo), [this](const std::string&) { NoteOutcome(requestQueueSendNowMainThread, SendOutcome::Delivered); },
      [this, kept](std::int64_t, const std::string&) {
        requestQueueSendNowMainThread.EnqueueRange(*kept);
        NoteOutcome(requestQueueSendNowMainThread, SendOutcome::Failed);
      },
      true));
}

}  // namespace qev
