#include "engine/net/http_client.h"

#include "engine/net/curl_support.h"

namespace engine {
namespace {

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<std::vector<std::uint8_t>*>(user);
  body->insert(body->end(), data, data + size * count);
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
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &response.body);
  const CURLcode code = curl_easy_perform(easy);
  if (code != CURLE_OK) {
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
