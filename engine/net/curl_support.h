#pragma once
// What both HTTP facilities share on top of libcurl: one-time set-up, request options, and the
// parsing of the answer's status line and headers.

#include <curl/curl.h>

#include <chrono>
#include <functional>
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

// The failure text of an answer whose body is longer than the request allows.
std::string BodyTooLargeText(std::uint64_t maxBytes);

// Options common to every request: method, URL, body, time-out, protocols, no signals. libcurl
// follows no redirect: a 3xx answer is the outcome unless the caller follows it itself. TLS
// verification keeps libcurl's defaults (on).
void Configure(CURL* easy, std::string_view method, const std::string& url, const std::vector<std::uint8_t>& body,
               std::chrono::milliseconds timeout, const HeaderList& headers, ResponseHead* head, char* errorBuffer);

// Request headers with the defaults added: no "Expect", and a content type for a body.
void BuildHeaders(HeaderList& list, const Headers& headers, bool hasBody);

std::string ErrorText(CURLcode code, const char* errorBuffer);

// Scheme, host and port of an absolute http or https URL (scheme and host in lower case, the port
// filled in from the scheme); absent for anything else.
struct Origin {
  std::string scheme;
  std::string host;
  std::string port;
  friend bool operator==(const Origin&, const Origin&) = default;
};
std::optional<Origin> OriginOf(const std::string& url);

// Whether a redirect from `from` to `to` may be followed: both http or https, never from https to
// http, and then the caller's rule, or without one the same origin only.
bool RedirectAllowed(const std::string& from, const std::string& to, const std::function<bool(const std::string&)>& allowTarget);
std::optional<std::string> FindHeader(const Headers& headers, std::string_view name);
bool SameHeaderName(std::string_view a, std::string_view b);

}  // namespace engine::net_detail
