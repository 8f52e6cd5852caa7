#include "engine/net/http_client.h"

#include "engine/net/curl_support.h"

namespace engine {
namespace {

struct BodySink {
  std::vector<std::uint8_t>* body;
  std::uint64_t maxBytes;
  bool tooLarge = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  if (sink->maxBytes != 0 && sink->body->size() + size * count > sink->maxBytes) {
    sink->tooLarge = true;
    return 0;  // ends the transfer
  }
  sink->body->insert(sink->body->end(), data, data + size * count);
  return size * count;
}

HttpResponse Failed(HttpResponse::Failure failure, std::string error) {
  HttpResponse response;
  response.failure = failure;
  response.error = std::move(error);
  return response;
}

}  // namespace

std::optional<std::string> HttpResponse::header(std::string_view name) const { return net_detail::FindHeader(headers, name); }

HttpResponse HttpClient::Send(const HttpRequestMessage& request) const {
  if (!net_detail::IsValidMethod(request.method)) return Failed(HttpResponse::Failure::Connection, "Invalid request method");
  for (const auto& [name, value] : request.headers) {
    if (!net_detail::IsValidHeader(name, value)) return Failed(HttpResponse::Failure::Connection, "Invalid header " + name);
  }
  net_detail::EnsureCurl();
  CURL* easy = curl_easy_init();
  if (!easy) return Failed(HttpResponse::Failure::Connection, "Cannot start the request");
  net_detail::HeaderList headers;
  net_detail::BuildHeaders(headers, request.headers, !request.body.empty());
  net_detail::ResponseHead head;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  HttpResponse response;
  net_detail::Configure(easy, request.method, request.url, request.body, timeout_, headers, &head, errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  BodySink sink{&response.body, maxBodyBytes_};
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
  if (maxBodyBytes_ != 0) curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));
  const CURLcode code = curl_easy_perform(easy);
  if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    response = Failed(HttpResponse::Failure::Connection, net_detail::BodyTooLargeText(maxBodyBytes_));
  } else if (code != CURLE_OK) {
    const auto failure = code == CURLE_OPERATION_TIMEDOUT ? HttpResponse::Failure::Timeout : HttpResponse::Failure::Connection;
    response = Failed(failure, net_detail::ErrorText(code, errorBuffer));
  } else {
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    response.reasonPhrase = std::move(head.reasonPhrase);
    response.headers = std::move(head.headers);
  }
  curl_easy_cleanup(easy);
  return response;
}

}  // namespace engine
