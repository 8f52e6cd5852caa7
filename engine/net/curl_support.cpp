/*
 * Prepares libcurl requests and reads the heads of their answers. A caller runs EnsureCurl first,
 * checks method and headers, fills a HeaderList through BuildHeaders and gives it to Configure
 * together with a ResponseHead, which OnHeader fills line by line during the transfer. Body,
 * header list, head and error buffer are handed over by address, so they must outlive the
 * transfer. RedirectAllowed compares origins for callers that follow redirects themselves.
 */
#include "engine/net/curl_support.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>

namespace engine::net_detail {
namespace {

bool IsTokenChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// The size test must come first, because std::equal reads as many characters from b as a has.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  static_cast<ResponseHead*>(user)->Line(std::string_view(data, size * count));
  return size * count;
}

}  // namespace

void EnsureCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsValidMethod(std::string_view method) {
  return !method.empty() && std::all_of(method.begin(), method.end(), IsTokenChar);
}

// The name must be a token, so a colon or space in it is refused. A CR or LF in the value would
// end the header line early and start another, and a NUL would cut the line at c_str() in
// HeaderList::Add. An empty value passes.
bool IsValidHeader(std::string_view name, std::string_view value) {
  if (name.empty() || !std::all_of(name.begin(), name.end(), IsTokenChar)) return false;
  return std::none_of(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

void ResponseHead::Line(std::string_view line) {
  line = Trim(line);
  if (line.empty()) return;
  if (line.starts_with("HTTP/")) {
    statusLine = std::string(line);
    headers.clear();
    reasonPhrase.clear();
    // "HTTP/1.1 404 Not Found": the phrase follows the code.
    const auto codeAt = line.find(' ');
    if (codeAt != std::string_view::npos) {
      // In the example codeAt is 8 and phraseAt 12, which leaves "Not Found". A line such as
      // "HTTP/2 200" has no second space, so the phrase stays empty.
      const auto phraseAt = line.find(' ', codeAt + 1);
      if (phraseAt != std::string_view::npos) reasonPhrase = std::string(Trim(line.substr(phraseAt + 1)));
    }
    return;
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return;
  headers.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
}

HeaderList::~HeaderList() { curl_slist_free_all(list_); }

void HeaderList::Add(std::string_view name, std::string_view value) {
  std::string line(name);
  // This is libcurl's own list syntax: "Name;" sends the header with an empty value, whereas
  // "Name:" with nothing after it would suppress the header.
  line += value.empty() ? ";" : ": ";
  line += value;
  // The append returns null on failure and leaves the old list intact, so list_ changes only on
  // success and the destructor can still free all of it.
  if (curl_slist* grown = curl_slist_append(list_, line.c_str())) list_ = grown;
}

void HeaderList::Remove(std::string_view name) {
  const std::string line = std::string(name) + ":";
  if (curl_slist* grown = curl_slist_append(list_, line.c_str())) list_ = grown;
}

void BuildHeaders(HeaderList& list, const Headers& headers, bool hasBody) {
  bool contentType = false;
  for (const auto& [name, value] : headers) {
    list.Add(name, value);
    if (EqualsIgnoreCase(name, "Content-Type")) contentType = true;
  }
  // Without this libcurl would label the body application/x-www-form-urlencoded, its default for
  // POST fields.
  if (hasBody && !contentType) list.Add("Content-Type", "application/octet-stream");
  list.Remove("Expect");
}

void Configure(CURL* easy, std::string_view method, const std::string& url, const std::vector<std::uint8_t>& body,
               std::chrono::milliseconds timeout, const HeaderList& headers, ResponseHead* head, char* errorBuffer) {
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, head);
  if (method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else {
    if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, std::string(method).c_str());
  }
  // POST and PUT come here even when empty, so that a length of zero is sent; the "" keeps libcurl
  // from asking a read callback for data. libcurl does not copy the bytes, so body must stay
  // unchanged until the transfer ends. The size is given explicitly because a body may contain
  // zero bytes.
  if (!body.empty() || method == "POST" || method == "PUT") {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.empty() ? "" : reinterpret_cast<const char*>(body.data()));
  }
}

std::string BodyTooLargeText(std::uint64_t maxBytes) {
  return "The response body is larger than the limit of " + std::to_string(maxBytes) + " bytes";
}

std::string ErrorText(CURLcode code, const char* errorBuffer) {
  if (errorBuffer && errorBuffer[0] != '\0') return std::string(Trim(errorBuffer));
  return curl_easy_strerror(code);
}

bool SameHeaderName(std::string_view a, std::string_view b) { return EqualsIgnoreCase(a, b); }

std::optional<Origin> OriginOf(const std::string& url) {
  CURLU* parsed = curl_url();
  if (!parsed) return std::nullopt;
  std::optional<Origin> origin;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
      Origin found{scheme, host, port};
      for (std::string* part : {&found.scheme, &found.host}) {
        for (char& c : *part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
      if (found.scheme == "http" || found.scheme == "https") origin = std::move(found);
    }
    // Reached also when one of the reads failed; curl_free accepts the pointers that are still
    // null.
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
  }
  curl_url_cleanup(parsed);
  return origin;
}

bool RedirectAllowed(const std::string& from, const std::string& to, const std::function<bool(const std::string&)>& allowTarget) {
  const std::optional<Origin> source = OriginOf(from);
  const std::optional<Origin> target = OriginOf(to);
  if (!source || !target) return false;
  if (source->scheme == "https" && target->scheme != "https") return false;
  return allowTarget ? allowTarget(to) : *source == *target;
}

std::optional<std::string> FindHeader(const Headers& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoreCase(key, name)) return value;
  }
  return std::nullopt;
}

}  // namespace engine::net_detail
