#pragma once
// Per-type MessagePack formatters and the resolvers that hand them out. A resolver answers "which
// formatter serves T" through a type key; the typed entry point is IFormatterResolver::GetFormatter<T>().

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "sdk/messagepack/message_pack_reader.h"
#include "sdk/messagepack/message_pack_writer.h"

namespace qev {

class MessagePackSerializerOptions;

class IMessagePackFormatterBase {
 public:
  virtual ~IMessagePackFormatterBase() = default;
};

// `value` null writes nil; reading nil gives no value.
template <class T>
class IMessagePackFormatter : public IMessagePackFormatterBase {
 public:
  virtual void Serialize(MessagePackWriter& writer, const T* value, const MessagePackSerializerOptions& options) const = 0;
  virtual std::optional<T> Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions& options) const = 0;
};

using FormatterFactory = std::unique_ptr<IMessagePackFormatterBase> (*)();

// Identity of a type for the resolvers: its type_info, a small dense id for caches, and how the
// serializer's own resolvers would make a formatter for it (null when they do not serve it).
struct FormatterTypeKey {
  const std::type_info* type;
  std::size_t id;
  FormatterFactory makeStandard;
  FormatterFactory makeBuiltin;
};

std::size_t NextFormatterTypeId();

template <class T>
const FormatterTypeKey& TypeKeyOf();

class IFormatterResolver {
 public:
  virtual ~IFormatterResolver() = default;
  virtual const IMessagePackFormatterBase* GetFormatter(const FormatterTypeKey& key) const = 0;

  // The formatter for T, or null when this resolver does not serve T.
  template <class T>
  const IMessagePackFormatter<T>* GetFormatter() const {
    return static_cast<const IMessagePackFormatter<T>*>(GetFormatter(TypeKeyOf<T>()));
  }
  // Same, but a type nobody serves is an error.
  template <class T>
  const IMessagePackFormatter<T>& GetFormatterWithVerify() const;
};

// A formatter made once per type and kept for the process; filled by whichever thread asks first.
class FormatterSlots {
 public:
  const IMessagePackFormatterBase* GetOrCreate(const FormatterTypeKey& key, FormatterFactory factory) const;

 private:
  static constexpr std::size_t kFast = 256;
  mutable std::atomic<const IMessagePackFormatterBase*> fast_[kFast] = {};
  mutable std::mutex mutex_;
  mutable std::vector<std::unique_ptr<IMessagePackFormatterBase>> owned_;
  mutable std::unordered_map<std::size_t, const IMessagePackFormatterBase*> slow_;
};

// Texts, integers, flags and floats.
class BuiltinResolver final : public IFormatterResolver {
 public:
  static const BuiltinResolver Instance;
  const IMessagePackFormatterBase* GetFormatter(const FormatterTypeKey& key) const override;
  using IFormatterResolver::GetFormatter;

 private:
  FormatterSlots slots_;
};

// Lists (std::vector) of any served type, then everything BuiltinResolver serves.
class StandardResolver final : public IFormatterResolver {
 public:
  static const StandardResolver Instance;
  const IMessagePackFormatterBase* GetFormatter(const FormatterTypeKey& key) const override;
  using IFormatterResolver::GetFormatter;

 private:
  FormatterSlots slots_;
};

// Asks its resolvers in order; the first that serves a type serves it. Answers are cached per type.
class CompositeResolver final : public IFormatterResolver {
 public:
  explicit CompositeResolver(std::vector<const IFormatterResolver*> resolvers);
  const IMessagePackFormatterBase* GetFormatter(const FormatterTypeKey& key) const override;
  using IFormatterResolver::GetFormatter;

 private:
  static constexpr std::size_t kCache = 256;
  std::vector<const IFormatterResolver*> resolvers_;
  mutable std::atomic<const IMessagePackFormatterBase*> cache_[kCache] = {};
  mutable std::atomic<bool> known_[kCache] = {};
};

class MessagePackSerializerOptions {
 public:
  explicit MessagePackSerializerOptions(const IFormatterResolver& resolver, int maximumObjectGraphDepth = 500)
      : resolver_(&resolver), maximumObjectGraphDepth_(maximumObjectGraphDepth) {}

  // The serializer's own resolvers only.
  static const MessagePackSerializerOptions& Standard();

  const IFormatterResolver& Resolver() const { return *resolver_; }
  int MaximumObjectGraphDepth() const { return maximumObjectGraphDepth_; }
  MessagePackSerializerOptions WithResolver(const IFormatterResolver& resolver) const {
    return MessagePackSerializerOptions(resolver, maximumObjectGraphDepth_);
  }

 private:
  const IFormatterResolver* resolver_;
  int maximumObjectGraphDepth_;
};

template <class T>
const IMessagePackFormatter<T>& IFormatterResolver::GetFormatterWithVerify() const {
  const IMessagePackFormatter<T>* formatter = GetFormatter<T>();
  if (!formatter) {
    throw MessagePackSerializationException(std::string("no MessagePack formatter is registered for ") +
                                            typeid(T).name());
  }
  return *formatter;
}

// ---- formatters of the serializer's own resolvers ----

template <class T>
class PrimitiveFormatter final : public IMessagePackFormatter<T> {
 public:
  void Serialize(MessagePackWriter& writer, const T* value, const MessagePackSerializerOptions&) const override {
    if (!value) {
      writer.WriteNil();
    } else if constexpr (std::is_same_v<T, std::string>) {
      writer.Write(std::string_view(*value));
    } else if constexpr (std::is_same_v<T, bool>) {
      writer.Write(*value);
    } else if constexpr (std::is_enum_v<T>) {
      writer.Write(static_cast<std::int64_t>(*value));
    } else {
      writer.Write(static_cast<std::int64_t>(*value));
    }
  }
  std::optional<T> Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions&) const override {
    if constexpr (std::is_same_v<T, std::string>) {
      return reader.ReadString();
    } else if constexpr (std::is_same_v<T, bool>) {
      return reader.ReadBoolean();
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
      return reader.ReadInt32();
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
      return reader.ReadInt64();
    } else {
      return static_cast<T>(reader.ReadInt32());
    }
  }
};

// A list of T: array header, then each element through the formatter the options give for T.
// A nil element (an absent record) is dropped on reading.
template <class T>
class ListFormatter final : public IMessagePackFormatter<std::vector<T>> {
 public:
  void Serialize(MessagePackWriter& writer, const std::vector<T>* value,
                 const MessagePackSerializerOptions& options) const override;
  std::optional<std::vector<T>> Deserialize(MessagePackReader& reader,
                                            const MessagePackSerializerOptions& options) const override;
};
template <class T>
using ArrayFormatter = ListFormatter<T>;

template <class T>
void ListFormatter<T>::Serialize(MessagePackWriter& writer, const std::vector<T>* value,
                                 const MessagePackSerializerOptions& options) const {
  if (!value) {
    writer.WriteNil();
    return;
  }
  writer.WriteArrayHeader(static_cast<std::uint32_t>(value->size()));
  if (value->empty()) return;
  const IMessagePackFormatter<T>& element = options.Resolver().template GetFormatterWithVerify<T>();
  for (const T& item : *value) element.Serialize(writer, &item, options);
}

template <class T>
std::optional<std::vector<T>> ListFormatter<T>::Deserialize(MessagePackReader& reader,
                                                            const MessagePackSerializerOptions& options) const {
  if (reader.TryReadNil()) return std::nullopt;
  reader.DepthStep();
  const std::uint32_t count = reader.ReadArrayHeader();
  std::vector<T> items;
  items.reserve(count);
  if (count > 0) {
    const IMessagePackFormatter<T>& element = options.Resolver().template GetFormatterWithVerify<T>();
    for (std::uint32_t i = 0; i < count; ++i) {
      std::optional<T> item = element.Deserialize(reader, options);
      if (item) items.push_back(std::move(*item));
    }
  }
  reader.DepthUnstep();
  return items;
}

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
constexpr bool kBuiltin = std::is_same_v<T, std::string> || std::is_same_v<T, bool> ||
                          std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> || std::is_enum_v<T>;

template <class T>
std::unique_ptr<IMessagePackFormatterBase> MakePrimitive() {
  return std::make_unique<PrimitiveFormatter<T>>();
}
template <class T>
std::unique_ptr<IMessagePackFormatterBase> MakeList() {
  return std::make_unique<ListFormatter<typename T::value_type>>();
}

}  // namespace detail

template <class T>
const FormatterTypeKey& TypeKeyOf() {
  static const FormatterTypeKey key{
      &typeid(T), NextFormatterTypeId(),
      detail::IsVector<T>::value ? &detail::MakeList<std::conditional_t<detail::IsVector<T>::value, T, std::vector<int>>>
                                 : nullptr,
      detail::kBuiltin<T> ? &detail::MakePrimitive<std::conditional_t<detail::kBuiltin<T>, T, int>> : nullptr};
  return key;
}

}  // namespace qev
