#pragma once
// What the samples say about the client's login: a failed login request, told apart from the other
// requests' failures by its address.

#include <cstdint>
#include <optional>
#include <string>

namespace samples {

// "Login failed: <status> <error>" when the failed request was the client's login; nothing else.
std::optional<std::string> LoginFailure(const std::string& apiUrl, std::int64_t statusCode, const std::string& error);

}  // namespace samples
