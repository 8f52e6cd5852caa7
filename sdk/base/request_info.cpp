/*
 * Stores the parts of a request and offers its body as text when that body is JSON.
 */
#include "sdk/base/request_info.h"

namespace qev {

RequestInfo::RequestInfo(std::string apiUrl, std::string requestMethod, std::function<void(const std::string&)> textCallback)
    : uri(std::move(apiUrl)), method(std::move(requestMethod)), callback(std::move(textCallback)) {}

std::string RequestInfo::GetDataString() const {
  // The type must match exactly: "application/json; charset=utf-8" also yields "".
  if (bodyRaw.empty() || contentType != "application/json") return std::string();
  return std::string(bodyRaw.begin(), bodyRaw.end());
}

}  // namespace qev
