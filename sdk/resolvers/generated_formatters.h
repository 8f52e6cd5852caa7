#pragma once
// MessagePack formatters of the SDK's wire records: positional arrays in declared field order.
// Reading skips elements past the known ones and keeps defaults for missing ones.

#include <vector>

#include "sdk/messagepack/message_pack_formatter.h"
#include "sdk/models/event_item.h"
#include "sdk/models/login_info.h"
#include "sdk/models/login_response.h"
#include "sdk/models/mail_box_item.h"
#include "sdk/models/parameter.h"

namespace qev::generated {

class EventItemFormatter final : public IMessagePackFormatter<EventItem> {
 public:
  void Serialize(MessagePackWriter& writer, const EventItem* value, const MessagePackSerializerOptions& options) const override;
  std::optional<EventItem> Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions& options) const override;
};

class LoginInfoFormatter final : public IMessagePackFormatter<LoginInfo> {
 public:
  void Serialize(MessagePackWriter& writer, const LoginInfo* value, const MessagePackSerializerOptions& options) const override;
  // Only appId, deviceId, version, os and pkName are taken; the other facts are the reading device's.
  std::optional<LoginInfo> Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions& options) const override;
};

class LoginResponseFormatter final : public IMessagePackFormatter<LoginResponse> {
 public:
  void Serialize(MessagePackWriter& writer, const LoginResponse* value, const MessagePackSerializerOptions& options) const override;
  std::optional<LoginResponse> Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions& options) const override;
};

class ParameterFormatter final : public IMessagePackFormatter<Parameter> {
 public:
  void Serialize(MessagePackWriter& writer, const Parameter* value, const MessagePackSerializerOptions& options) const override;
  std::optional<Parameter> Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions& options) const override;
};

class MailBoxItemFormatter final : public IMessagePackFormatter<MailBoxItem> {
 public:
  void Serialize(MessagePackWriter& writer, const MailBoxItem* value, const MessagePackSerializerOptions& options) const override;
  std::optional<MailBoxItem> Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions& options) const override;
};

}  // namespace qev::generated
