/*
 * Each overload encodes its input completely and then stores the bytes as the request's body. The
 * MessagePack overloads pass no options, so RegisterSdkResolvers has to run first for the SDK's
 * tables to be used.
 */
#include "sdk/resolvers/qev_request_resolver.h"

#include "sdk/messagepack/message_pack_serializer.h"

namespace qev {

void QEVRequestResolver::Resolve(RequestInfo& requestInfo, const std::vector<EventItem>& events) const {
  requestInfo.SetBodyRaw(MessagePackSerializer::Serialize(events));
  requestInfo.SetMessagePackContentType();
}

void QEVRequestResolver::Resolve(RequestInfo& requestInfo, const LoginInfo& loginInfo) const {
  requestInfo.SetBodyRaw(MessagePackSerializer::Serialize(loginInfo));
  requestInfo.SetMessagePackContentType();
}

void QEVRequestResolver::Resolve(RequestInfo& requestInfo, const ISerializableObject& model) const {
  const std::string text = model.ToJsonText();
  // Copies the text byte for byte, without a terminating zero.
  requestInfo.SetBodyRaw(std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace qev
