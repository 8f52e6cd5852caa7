#pragma once
// The SDK's formatter tables. GeneratedResolver serves the wire records, the parameter list and the mail
// array; GeneratedResolverExtend serves the event list. Each formatter is made once per process, on the
// first request for its type (FormatterCache), by whichever thread asks first.

#include <memory>
#include <typeinfo>

#include "sdk/messagepack/message_pack_formatter.h"
#include "sdk/models/event_item.h"
#include "sdk/models/login_info.h"
#include "sdk/models/login_response.h"
#include "sdk/models/mail_box_item.h"
#include "sdk/models/parameter.h"

namespace qev {

class GeneratedResolverGetFormatterHelper {
 public:
  // Entry number of the type in the table (list of Parameter 0, EventItem 1, LoginInfo 2,
  // LoginResponse 3, Parameter 4, MailBoxItem 5, array of MailBoxItem 6), or -1.
  static int Entry(const std::type_info& type);
  // A new formatter for the type's entry, or null.
  static std::unique_ptr<IMessagePackFormatterBase> GetFormatter(const std::type_info& type);
};

class GeneratedResolverExtendGetFormatterHelper {
 public:
  // List of EventItem: 0; else -1.
  static int Entry(const std::type_info& type);
  static std::unique_ptr<IMessagePackFormatterBase> GetFormatter(const std::type_info& type);
};

namespace detail {

// One cached formatter per type for a table helper; a formatter that does not serve T is an error.
template <class Helper, class T>
const IMessagePackFormatter<T>* CachedFormatter() {
  static const std::unique_ptr<IMessagePackFormatterBase> made = Helper::GetFormatter(typeid(T));
  static const IMessagePackFormatter<T>* const typed = [] {
    if (!made) return static_cast<const IMessagePackFormatter<T>*>(nullptr);
    auto* cast = dynamic_cast<const IMessagePackFormatter<T>*>(made.get());
    if (!cast) throw MessagePackSerializationException(std::string("formatter table entry does not serve ") + typeid(T).name());
    return static_cast<const IMessagePackFormatter<T>*>(cast);
  }();
  return typed;
}

}  // namespace detail

class GeneratedResolver final : public IFormatterResolver {
 public:
  static const GeneratedResolver Instance;

  template <class T>
  struct FormatterCache {
    static const IMessagePackFormatter<T>* Formatter() { return detail::CachedFormatter<GeneratedResolverGetFormatterHelper, T>(); }
  };
  template <class T>
  static const IMessagePackFormatter<T>* GetFormatter() {
    return FormatterCache<T>::Formatter();
  }
  const IMessagePackFormatterBase* GetFormatter(const FormatterTypeKey& key) const override;
};

class GeneratedResolverExtend final : public IFormatterResolver {
 public:
  static const GeneratedResolverExtend Instance;

  template <class T>
  struct FormatterCache {
    static const IMessagePackFormatter<T>* Formatter() {
      return detail::CachedFormatter<GeneratedResolverExtendGetFormatterHelper, T>();
    }
  };
  template <class T>
  static const IMessagePackFormatter<T>* GetFormatter() {
    return FormatterCache<T>::Formatter();
  }
  const IMessagePackFormatterBase* GetFormatter(const FormatterTypeKey& key) const override;
};

// The SDK's composite: GeneratedResolver, GeneratedResolverExtend, then the serializer's standard and
// built-in resolvers.
const CompositeResolver& SdkCompositeResolver();

// Makes the serializer's default options the standard options with the SDK's composite resolver.
// Runs once; later calls do nothing.
void RegisterSdkResolvers();

}  // namespace qev
