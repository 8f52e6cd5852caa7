#pragma once
// What both HTTP facilities share on top of libcurl: one-time set-up, request options, and the
// parsing of the answer's status line and headers.

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::net_detail {

using Headers = std::vector<std::pair<std::string, std::string>>;

void EnsureCurl();

bool IsValidMethod(std::string_view method);
bool IsValidHeader(std::string_view name, std::string_view value);

// Status line and headers of the last answer (a redirect or an interim answer starts over).
struct ResponseHead {
  std::string reasonPhrase;
  std::string statusLine;
  Headers headers;
  void Line(std::string_view line);
};

class HeaderList {
 public:
  HeaderList() = default;
  ~HeaderList();
  HeaderList(const HeaderList&) = delete;
  HeaderList& operator=(const HeaderList&) = delete;
  void Add(std::string_view name, std::string_view value);
  // Keeps libcurl from sending a header of its own under that name.
  void Remove(std::string_view name);
  curl_slist* get() const { return list_; }

 private:
  curl_slist* list_ = nullptr;
};

// Options common to every request: method, URL, body, time-out, protocols, redirects, no
// signals. TLS verification keeps libcurl's defaults (on).
// The failure text of an answer whose body is longer than the request allows.
std::string BodyTooLargeText(std::uint64_t maxBytes);

void Configure(CURL* easy, std::string_view method, const std::string& url, const std::vector<std::uint8_t>& body,
               std::chrono::milliseconds timeout, const HeaderList& headers, ResponseHead* head, char* errorBuffer);

// Request headers with the defaults added: no "Expect", and a content type for a body.
void BuildHeaders(HeaderList& list, const Headers& headers, bool hasBody);

std::string ErrorText(CURLcode code, const char* errorBuffer);
std::optional<std::string> FindHeader(const Headers& headers, std::string_view name);

}  // namespace engine::net_detail
