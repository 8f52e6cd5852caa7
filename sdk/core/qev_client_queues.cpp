#include <memory>

#include "sdk/core/qev_client.h"
#include "sdk/utilities/constants.h"
#include "sdk/utilities/domain_helper.h"

namespace qev {

void QEVClient::AddLogRequestToQueue(EventItem eventItem) {
  (IsWebBuild() ? requestQueueMainThread : requestQueue).Enqueue(std::move(eventItem));
  if (IsLoggedIn()) SendEventQueue();
}

void QEVClient::AddLogRequestNowToQueue(EventItem eventItem) {
  (IsWebBuild() ? requestQueueSendNowMainThread : requestQueueSendNowBackgroundThread).Enqueue(std::move(eventItem));
  if (IsLoggedIn()) SendEventQueueNow();
}

void QEVClient::SendEventQueue() {
  try {
    if (!IsNetworkReachable() || !isAllowTracking_) return;
    const std::int32_t size = Constants::LogBatchSize();
    if (size <= 0) return;
    if (IsWebBuild()) {
      while (auto batch = requestQueueMainThread.TryTake(static_cast<std::size_t>(size))) SendEventBatchMainThread(std::move(*batch));
      return;
    }
    while (auto batch = requestQueue.TryTake(static_cast<std::size_t>(size))) {
      std::vector<std::pair<std::vector<EventItem>, EventQueue*>> one;
      one.emplace_back(std::move(*batch), &requestQueue);
      PostBackground(std::move(one));
    }
  } catch (...) {
  }
}

void QEVClient::SendEventQueueNow() {
  try {
    if (!IsNetworkReachable() || !isAllowTracking_) return;
    EventQueue& queue = IsWebBuild() ? requestQueueSendNowMainThread : requestQueueSendNowBackgroundThread;
    std::vector<EventItem> batch = queue.TakeAll();
    if (batch.empty()) return;
    if (IsWebBuild()) {
      SendEventBatchNowMainThread(std::move(batch));
      return;
    }
    std::vector<std::pair<std::vector<EventItem>, EventQueue*>> one;
    one.emplace_back(std::move(batch), &requestQueueSendNowBackgroundThread);
    PostBackground(std::move(one));
  } catch (...) {
  }
}

void QEVClient::SendAllEventQueueNow() {
  try {
    if (!isAllowTracking_) return;
    std::vector<std::pair<std::vector<EventItem>, EventQueue*>> one;
    one.emplace_back(requestQueueSendNowBackgroundThread.TakeAll(), &requestQueueSendNowBackgroundThread);
    PostBackground(std::move(one));
  } catch (...) {
  }
}

void QEVClient::SendAllEventQueue() {
  try {
    if (!isAllowTracking_) return;
    std::vector<std::pair<std::vector<EventItem>, EventQueue*>> one;
    one.emplace_back(requestQueue.TakeAll(), &requestQueue);
    PostBackground(std::move(one));
  } catch (...) {
  }
}

void QEVClient::PublishSenderSettings() {
  senderTimeOut_ = requestTimeOut;
  senderLogRuntime_ = logRuntime;
}

void QEVClient::PostBackground(std::vector<std::pair<std::vector<EventItem>, EventQueue*>> batches) {
  std::erase_if(batches, [](const auto& entry) { return entry.first.empty(); });
  if (batches.empty()) return;
  PublishSenderSettings();
  auto shared = std::make_shared<std::vector<std::pair<std::vector<EventItem>, EventQueue*>>>(std::move(batches));
  BackgroundSenders::Job job;
  job.run = [this, shared] {
    for (auto& [batch, home] : *shared) SendBatchBackground(std::move(batch), *home);
  };
  job.cancel = [shared] {
    for (auto& [batch, home] : *shared) {
      if (!batch.empty()) home->EnqueueRange(std::move(batch));
    }
  };
  senders_->Post(std::move(job));
}

void QEVClient::SendEventBatchBackgroundThread(std::vector<EventItem> batch) { SendBatchBackground(std::move(batch), requestQueue); }

void QEVClient::SendEventNowBackgroundThread(std::vector<EventItem> batch) {
  SendBatchBackground(std::move(batch), requestQueueSendNowBackgroundThread);
}

void QEVClient::SendBatchBackground(std::vector<EventItem> batch, EventQueue& home) {
  if (batch.empty()) return;
  RequestInfo requestInfo(DomainHelper::GetLogEventUrl(GetRequestContentType()), "POST");
  GetRequestResolver()->Resolve(requestInfo, batch);
  auto kept = std::make_shared<std::vector<EventItem>>(std::move(batch));
  SendRequestAsync(std::move(requestInfo), [kept, &home] { home.EnqueueRange(std::move(*kept)); });
}

void QEVClient::SendEventBatchMainThread(std::vector<EventItem> batch) {
  if (batch.empty()) return;
  RequestInfo requestInfo(DomainHelper::GetLogEventUrl(GetRequestContentType()), "POST");
  GetRequestResolver()->Resolve(requestInfo, batch);
  auto kept = std::make_shared<std::vector<EventItem>>(std::move(batch));
  StartCoroutine(SendRequest<std::string>(
      std::move(requestInfo), nullptr, [this, kept](std::int64_t, const std::string&) { requestQueueMainThread.EnqueueRange(*kept); },
      true));
}

void QEVClient::SendEventBatchNowMainThread(std::vector<EventItem> batch) {
  if (batch.empty()) return;
  RequestInfo requestInfo(DomainHelper::GetLogEventUrl(GetRequestContentType()), "POST");
  GetRequestResolver()->Resolve(requestInfo, batch);
  auto kept = std::make_shared<std::vector<EventItem>>(std::move(batch));
  StartCoroutine(SendRequest<std::string>(
      std::move(requestInfo), nullptr,
      [this, kept](std::int64_t, const std::string&) { requestQueueSendNowMainThread.EnqueueRange(*kept); }, true));
}

}  // namespace qev
