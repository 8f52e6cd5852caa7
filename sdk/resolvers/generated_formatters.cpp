/*
 * Converts the SDK's records to and from MessagePack arrays in which a field is known only by its
 * position. The write side emits a fixed element count and then the fields; the read side loops
 * over the count it finds and switches on the index, so both sides of a record must change
 * together. Null records are written as nil and read back as an empty optional. Nested values such
 * as an event's parameters go through the resolver in the options, which therefore has to know
 * their types.
 */
#include "sdk/resolvers/generated_formatters.h"

namespace qev::generated {
namespace {

// Holds one nesting level for the duration of a record's read.
class DepthScope {
 public:
  // If DepthStep throws, the object was never constructed and the destructor does not run, so a
  // level is given back only after a step that succeeded.
  explicit DepthScope(MessagePackReader& reader) : reader_(reader) { reader_.DepthStep(); }
  // Runs on normal return and also when a read in the middle of a record throws, which keeps the
  // reader's depth balanced.
  ~DepthScope() { reader_.DepthUnstep(); }
  // A copy would give the same level back twice.
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;

 private:
  MessagePackReader& reader_;
};

// Nil turns into the empty text, so after reading, the two can no longer be told apart; fields
// that need the difference call ReadString directly.
std::string TextOrEmpty(MessagePackReader& reader) { return reader.ReadString().value_or(std::string()); }

}  // namespace

void EventItemFormatter::Serialize(MessagePackWriter& writer, const EventItem* value,
                                   const MessagePackSerializerOptions& options) const {
  if (!value) {
    writer.WriteNil();
    return;
  }
  // The header must equal the number of values written after it, or a reader would take the
  // following data for part of this record.
  writer.WriteArrayHeader(2);
  writer.Write(std::string_view(value->eventName()));
  const auto& parameters = value->parameters;
  // Absent parameters are handed on as a null pointer and an empty list as a pointer to it, so the
  // list formatter can tell them apart.
  options.Resolver().GetFormatterWithVerify<std::vector<Parameter>>().Serialize(writer, parameters ? &*parameters : nullptr,
                                                                                options);
}

std::optional<EventItem> EventItemFormatter::Deserialize(MessagePackReader& reader,
                                                         const MessagePackSerializerOptions& options) const {
  // Tested before the depth step, so a nil record takes no nesting level.
  if (reader.TryReadNil()) return std::nullopt;
  DepthScope depth(reader);
  const std::uint32_t count = reader.ReadArrayHeader();
  std::string eventName;
  std::optional<std::vector<Parameter>> parameters;
  // Every element must be consumed, known or not, to leave the reader at the next value. With a
  // count of 1 the parameters stay absent; with a count of 3 the third element is skipped.
  for (std::uint32_t i = 0; i < count; ++i) {
    switch (i) {
      case 0: eventName = TextOrEmpty(reader); break;
      case 1: parameters = options.Resolver().GetFormatterWithVerify<std::vector<Parameter>>().Deserialize(reader, options); break;
      default: reader.Skip(); break;
    }
  }
  // Built only after the loop because the constructor takes both parts together.
  return EventItem(std::move(eventName), std::move(parameters));
}

void LoginInfoFormatter::Serialize(MessagePackWriter& writer, const LoginInfo* value,
                                   const MessagePackSerializerOptions&) const {
  if (!value) {
    writer.WriteNil();
    return;
  }
  // Thirteen writes follow in an order that Deserialize relies on: os is the fourth, so it is read
  // at index 3.
  writer.WriteArrayHeader(13);
  writer.Write(std::string_view(value->appId));
  writer.Write(std::string_view(value->deviceId));
  writer.Write(std::string_view(value->version));
  writer.Write(value->os);
  writer.Write(std::string_view(value->pkName));
  writer.Write(std::string_view(value->sdkVersion));
  writer.Write(std::string_view(value->deviceName));
  writer.Write(std::string_view(value->deviceModel));
  writer.Write(std::string_view(value->deviceType));
  writer.Write(std::string_view(value->operatingSystemFamily));
  writer.Write(std::string_view(value->processorType));
  writer.Write(value->processorCount);
  writer.Write(value->systemMemorySize);
}

std::optional<LoginInfo> LoginInfoFormatter::Deserialize(MessagePackReader& reader,
                                                         const MessagePackSerializerOptions&) const {
  if (reader.TryReadNil()) return std::nullopt;
  DepthScope depth(reader);
  const std::uint32_t count = reader.ReadArrayHeader();
  // Optional, unlike the other texts, so that a missing or nil appId can be detected after the
  // loop.
  std::optional<std::string> appId;
  std::string deviceId;
  std::string version;
  std::int32_t os = 0;
  std::string pkName;
  for (std::uint32_t i = 0; i < count; ++i) {
    switch (i) {
      case 0: appId = reader.ReadString(); break;
      case 1: deviceId = TextOrEmpty(reader); break;
      case 2: version = TextOrEmpty(reader); break;
      case 3: os = reader.ReadInt32(); break;
      case 4: pkName = TextOrEmpty(reader); break;
      // Elements 5 to 12 are read by type and dropped, since the constructor used below takes just
      // the first five fields; reading them still moves the reader past each one.
      case 5:
      case 6:
      case 7:
      case 8:
      case 9:
      case 10: reader.ReadString(); break;
      case 11:
      case 12: reader.ReadInt32(); break;
      default: reader.Skip(); break;
    }
  }
  // Reached for an array that is empty or has nil as its first element. An empty text counts as
  // present and passes.
  if (!appId) throw MessagePackSerializationException("LoginInfo without an appId");
  return LoginInfo(*appId, std::move(deviceId), std::move(version), os, std::move(pkName));
}

void LoginResponseFormatter::Serialize(MessagePackWriter& writer, const LoginResponse* value,
                                       const MessagePackSerializerOptions&) const {
  if (!value) {
    writer.WriteNil();
    return;
  }
  // The nine positions mix texts, integers and flags, so swapping two writes of the same type,
  // such as isTest and isNew, would still decode but exchange their meaning.
  writer.WriteArrayHeader(9);
  writer.Write(std::string_view(value->accessToken));
  writer.Write(value->utcTime);
  writer.Write(std::string_view(value->userId));
  writer.Write(value->logBatchSize);
  writer.Write(value->delayTimeSendScore);
  writer.Write(value->delaySendTimePlay);
  writer.Write(value->isTest);
  writer.Write(value->isNew);
  writer.Write(value->allowTracking);
}

std::optional<LoginResponse> LoginResponseFormatter::Deserialize(MessagePackReader& reader,
                                                                 const MessagePackSerializerOptions&) const {
  if (reader.TryReadNil()) return std::nullopt;
  DepthScope depth(reader);
  const std::uint32_t count = reader.ReadArrayHeader();
  // Starts from the tunables in Constants, so a shorter answer overrides only what it carries: a
  // count of 4 sets logBatchSize and leaves both delays at their current values.
  LoginResponse response;
  for (std::uint32_t i = 0; i < count; ++i) {
    switch (i) {
      case 0: response.accessToken = TextOrEmpty(reader); break;
      case 1: response.utcTime = reader.ReadInt64(); break;
      case 2: response.userId = TextOrEmpty(reader); break;
      case 3: response.logBatchSize = reader.ReadInt32(); break;
      case 4: response.delayTimeSendScore = reader.ReadInt32(); break;
      case 5: response.delaySendTimePlay = reader.ReadInt32(); break;
      case 6: response.isTest = reader.ReadBoolean(); break;
      case 7: response.isNew = reader.ReadBoolean(); break;
      case 8: response.allowTracking = reader.ReadBoolean(); break;
      default: reader.Skip(); break;
    }
  }
  return response;
}

void ParameterFormatter::Serialize(MessagePackWriter& writer, const Parameter* value,
                                   const MessagePackSerializerOptions&) const {
  if (!value) {
    writer.WriteNil();
    return;
  }
  // Both elements are texts; a numeric parameter was already turned into text by the Parameter
  // constructor.
  writer.WriteArrayHeader(2);
  writer.Write(std::string_view(value->name));
  writer.Write(std::string_view(value->value));
}

std::optional<Parameter> ParameterFormatter::Deserialize(MessagePackReader& reader,
                                                         const MessagePackSerializerOptions&) const {
  if (reader.TryReadNil()) return std::nullopt;
  DepthScope depth(reader);
  const std::uint32_t count = reader.ReadArrayHeader();
  // An array with a count of 0 yields a parameter with an empty name and an empty value rather
  // than nullopt.
  std::string name;
  std::string value;
  for (std::uint32_t i = 0; i < count; ++i) {
    switch (i) {
      case 0: name = TextOrEmpty(reader); break;
      case 1: value = TextOrEmpty(reader); break;
      default: reader.Skip(); break;
    }
  }
  return Parameter(std::move(name), std::move(value));
}

void MailBoxItemFormatter::Serialize(MessagePackWriter& writer, const MailBoxItem* value,
                                     const MessagePackSerializerOptions& options) const {
  if (!value) {
    writer.WriteNil();
    return;
  }
  writer.WriteArrayHeader(7);
  // The optionals are passed as they are instead of as string views, so absence reaches the
  // writer; Deserialize likewise keeps the optional that ReadString returns.
  writer.Write(value->id);
  writer.Write(value->title);
  writer.Write(value->body);
  writer.Write(static_cast<std::int32_t>(value->type));
  writer.Write(value->reward);
  writer.Write(value->link);
  // Goes through the resolver's 64-bit formatter, unlike utcTime in the login answer, so the
  // options decide the encoding and the read side has to fetch the same formatter.
  options.Resolver().GetFormatterWithVerify<std::int64_t>().Serialize(writer, &value->createdAt, options);
}

std::optional<MailBoxItem> MailBoxItemFormatter::Deserialize(MessagePackReader& reader,
                                                             const MessagePackSerializerOptions& options) const {
  if (reader.TryReadNil()) return std::nullopt;
  DepthScope depth(reader);
  const std::uint32_t count = reader.ReadArrayHeader();
  MailBoxItem item;
  for (std::uint32_t i = 0; i < count; ++i) {
    switch (i) {
      case 0: item.id = reader.ReadString(); break;
      case 1: item.title = reader.ReadString(); break;
      case 2: item.body = reader.ReadString(); break;
      // The number is not checked against the enum: 9 is kept as a MailContentType without a name.
      case 3: item.type = static_cast<MailContentType>(reader.ReadInt32()); break;
      case 4: item.reward = reader.ReadString(); break;
      case 5: item.link = reader.ReadString(); break;
      case 6: item.createdAt = *options.Resolver().GetFormatterWithVerify<std::int64_t>().Deserialize(reader, options); break;
      default: reader.Skip(); break;
    }
  }
  return item;
}

}  // namespace qev::generated
