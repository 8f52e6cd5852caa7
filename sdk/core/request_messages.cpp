#include "sdk/core/request_messages.h"

#include <chrono>

#include "sdk/utilities/utils.h"

namespace qev {
namespace {

std::chrono::milliseconds Seconds(std::int32_t seconds) { return std::chrono::seconds(seconds > 0 ? seconds : 0); }

}  // namespace

std::unique_ptr<engine::WebRequest> ToWebRequest(const RequestInfo& requestInfo, const std::string& token) {
  auto request = std::make_unique<engine::WebRequest>(requestInfo.uri, requestInfo.method);
  request->SetTimeout(Seconds(requestInfo.timeout));
  if (!requestInfo.bodyRaw.empty()) request->SetBody(requestInfo.bodyRaw);
  request->SetDownloadHandler(std::make_unique<engine::DownloadHandlerBuffer>());
  if (!token.empty()) request->SetRequestHeader("Authorization", "Bearer " + token);
  request->SetRequestHeader("Content-Type", requestInfo.contentType);
  AddHeaderDefault(*request);
  return request;
}

std::unique_ptr<engine::WebRequest> ToMultiPartRequest(const RequestInfo& requestInfo, const MultipartForm& form,
                                                       const std::string& token) {
  auto request = std::make_unique<engine::WebRequest>(requestInfo.uri, "POST");
  request->SetTimeout(Seconds(requestInfo.timeout));
  request->SetBody(form.Body());
  request->SetRequestHeader("Content-Type", form.ContentType());
  request->SetDownloadHandler(std::make_unique<engine::DownloadHandlerBuffer>());
  if (!token.empty()) request->SetRequestHeader("Authorization", "Bearer " + token);
  return request;
}

engine::HttpRequestMessage ToHttpRequestMessage(const RequestInfo& requestInfo, const std::string& token) {
  engine::HttpRequestMessage message;
  message.method = requestInfo.method;
  message.url = requestInfo.uri;
  if (!requestInfo.bodyRaw.empty()) {
    message.body = requestInfo.bodyRaw;
    message.headers.emplace_back("Content-Type", requestInfo.contentType);
  }
  if (!token.empty()) message.headers.emplace_back("Authorization", "Bearer " + token);
  AddHeaderDefault(message);
  return message;
}

void AddHeaderDefault(engine::WebRequest& request) { request.SetRequestHeader("PackageName", Utilities::Utils::GetPackageName()); }

void AddHeaderDefault(engine::HttpRequestMessage& request) {
  request.headers.emplace_back("PackageName", Utilities::Utils::GetPackageName());
}

}  // namespace qev
