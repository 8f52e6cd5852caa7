#pragma once
// One SDK HTTP request: url, method, raw body and its content type, time-out and text callback.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qev {

class RequestInfo {
 public:
  RequestInfo(std::string apiUrl, std::string method, std::function<void(const std::string&)> callback = nullptr);

  void SetTimeout(std::int32_t secondTimeout) { timeout = secondTimeout; }
  void SetBodyRaw(std::vector<std::uint8_t> body) { bodyRaw = std::move(body); }
  void SetContentType(std::string type) { contentType = std::move(type); }
  void SetMessagePackContentType() { contentType = "application/x-msgpack"; }

  const std::string& GetApiUrl() const { return uri; }
  // The body as text for JSON bodies; "" otherwise.
  std::string GetDataString() const;

  std::string uri;
  std::string method;
  std::function<void(const std::string&)> callback;
  std::vector<std::uint8_t> bodyRaw;
  std::string contentType = "application/json";
  std::int32_t timeout = 5;
};

}  // namespace qev
