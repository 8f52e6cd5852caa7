#pragma once
// Body format of the SDK client's login and event-batch requests.

namespace qev {

enum class RequestContentType { Json = 0, MessagePack = 1 };

}  // namespace qev
