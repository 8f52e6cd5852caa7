/*
 * Maps a requested type to its formatter in two steps: Entry gives the type a number, and a switch
 * on that number picks the formatter. The resolvers go through a per-type cache that calls the
 * helper's factory, so lookups share one object per type. RegisterSdkResolvers puts both tables,
 * ahead of the general resolvers, into the serializer's default options.
 */
#include "sdk/resolvers/generated_resolver.h"

#include <mutex>
#include <vector>

#include "sdk/messagepack/message_pack_serializer.h"
#include "sdk/resolvers/generated_formatters.h"

namespace qev {

const GeneratedResolver GeneratedResolver::Instance;
const GeneratedResolverExtend GeneratedResolverExtend::Instance;

// These numbers are the case labels of two switches, the factory and
// GeneratedResolver::GetFormatter; a new type needs a line in all three places.
int GeneratedResolverGetFormatterHelper::Entry(const std::type_info& type) {
  if (type == typeid(std::vector<Parameter>)) return 0;
  if (type == typeid(EventItem)) return 1;
  if (type == typeid(LoginInfo)) return 2;
  if (type == typeid(LoginResponse)) return 3;
  if (type == typeid(Parameter)) return 4;
  if (type == typeid(MailBoxItem)) return 5;
  if (type == typeid(std::vector<MailBoxItem>)) return 6;
  return -1;
}

// Makes a new object on each call; the sharing comes from CachedFormatter, which calls this once
// per type.
std::unique_ptr<IMessagePackFormatterBase> GeneratedResolverGetFormatterHelper::GetFormatter(const std::type_info& type) {
  switch (Entry(type)) {
    case 0: return std::make_unique<ListFormatter<Parameter>>();
    case 1: return std::make_unique<generated::EventItemFormatter>();
    case 2: return std::make_unique<generated::LoginInfoFormatter>();
    case 3: return std::make_unique<generated::LoginResponseFormatter>();
    case 4: return std::make_unique<generated::ParameterFormatter>();
    case 5: return std::make_unique<generated::MailBoxItemFormatter>();
    case 6: return std::make_unique<ArrayFormatter<MailBoxItem>>();
    default: return nullptr;
  }
}

int GeneratedResolverExtendGetFormatterHelper::Entry(const std::type_info& type) {
  return type == typeid(std::vector<EventItem>) ? 0 : -1;
}

std::unique_ptr<IMessagePackFormatterBase> GeneratedResolverExtendGetFormatterHelper::GetFormatter(
    const std::type_info& type) {
  if (Entry(type) == 0) return std::make_unique<ListFormatter<EventItem>>();
  return nullptr;
}

// Turns the runtime key into a compile-time type: MailBoxItem gives 5, and case 5 names the
// template whose static cache holds that formatter. Null means the type is not in this table.
const IMessagePackFormatterBase* GeneratedResolver::GetFormatter(const FormatterTypeKey& key) const {
  switch (GeneratedResolverGetFormatterHelper::Entry(*key.type)) {
    case 0: return GetFormatter<std::vector<Parameter>>();
    case 1: return GetFormatter<EventItem>();
    case 2: return GetFormatter<LoginInfo>();
    case 3: return GetFormatter<LoginResponse>();
    case 4: return GetFormatter<Parameter>();
    case 5: return GetFormatter<MailBoxItem>();
    case 6: return GetFormatter<std::vector<MailBoxItem>>();
    default: return nullptr;
  }
}

const IMessagePackFormatterBase* GeneratedResolverExtend::GetFormatter(const FormatterTypeKey& key) const {
  if (GeneratedResolverExtendGetFormatterHelper::Entry(*key.type) == 0) return GetFormatter<std::vector<EventItem>>();
  return nullptr;
}

const CompositeResolver& SdkCompositeResolver() {
  // Built on the first call and shared afterwards; C++ makes the initialization of a local static
  // safe against concurrent first calls.
  static const CompositeResolver composite({&GeneratedResolver::Instance, &GeneratedResolverExtend::Instance,
                                            &StandardResolver::Instance, &BuiltinResolver::Instance});
  return composite;
}

void RegisterSdkResolvers() {
  static std::once_flag once;
  // Concurrent callers wait until the options are set, and if the setup throws, the next call
  // tries again.
  std::call_once(once, [] {
    MessagePackSerializer::SetDefaultOptions(MessagePackSerializerOptions::Standard().WithResolver(SdkCompositeResolver()));
  });
}

}  // namespace qev
