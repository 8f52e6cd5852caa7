#pragma once
// How a RequestInfo becomes a request of each HTTP facility: the main-loop request, the multipart
// post and the thread-usable message, with the SDK's headers.

#include <memory>
#include <string>

#include "engine/net/http_client.h"
#include "engine/net/web_request.h"
#include "sdk/base/request_info.h"
#include "sdk/core/multipart_form.h"

namespace qev {

// Method, URL and time-out; the body when there is one; a buffering download handler; "Authorization"
// while a token is held, "Content-Type" always, "PackageName".
std::unique_ptr<engine::WebRequest> ToWebRequest(const RequestInfo& requestInfo, const std::string& token);
// A multipart POST with the form's body and content type; "Authorization" while a token is held.
std::unique_ptr<engine::WebRequest> ToMultiPartRequest(const RequestInfo& requestInfo, const MultipartForm& form,
                                                       const std::string& token);
// The background request: the body with its content type only when there is a body.
engine::HttpRequestMessage ToHttpRequestMessage(const RequestInfo& requestInfo, const std::string& token);

void AddHeaderDefault(engine::WebRequest& request);
void AddHeaderDefault(engine::HttpRequestMessage& request);

}  // namespace qev
