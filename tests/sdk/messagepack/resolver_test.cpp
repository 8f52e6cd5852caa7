/*
 * Checks how a type leads to its MessagePack formatter. Two tables map types to entry numbers and
 * build formatters, two resolvers cache one formatter per type on top of them, and the composite
 * resolver asks these and the standard and builtin ones. The tests follow that order and end with
 * a first use from several threads.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "sdk/messagepack/message_pack_serializer.h"
#include "sdk/resolvers/generated_formatters.h"
#include "sdk/resolvers/generated_resolver.h"

namespace qev {
namespace {

TEST(FormatterTables, EntriesAndTheirFormatters) {
  EXPECT_EQ(GeneratedResolverGetFormatterHelper::Entry(typeid(std::vector<Parameter>)), 0);
  EXPECT_EQ(GeneratedResolverGetFormatterHelper::Entry(typeid(EventItem)), 1);
  EXPECT_EQ(GeneratedResolverGetFormatterHelper::Entry(typeid(LoginInfo)), 2);
  EXPECT_EQ(GeneratedResolverGetFormatterHelper::Entry(typeid(LoginResponse)), 3);
  EXPECT_EQ(GeneratedResolverGetFormatterHelper::Entry(typeid(Parameter)), 4);
  EXPECT_EQ(GeneratedResolverGetFormatterHelper::Entry(typeid(MailBoxItem)), 5);
  EXPECT_EQ(GeneratedResolverGetFormatterHelper::Entry(typeid(std::vector<MailBoxItem>)), 6);
  // A list of events is missing from the main table, shown by -1, and has its entry in the
  // extending one. The resolver tests below rely on this split.
  EXPECT_EQ(GeneratedResolverGetFormatterHelper::Entry(typeid(std::vector<EventItem>)), -1);
  EXPECT_EQ(GeneratedResolverExtendGetFormatterHelper::Entry(typeid(std::vector<EventItem>)), 0);

  EXPECT_FALSE(GeneratedResolverGetFormatterHelper::GetFormatter(typeid(std::string)));
  EXPECT_TRUE(dynamic_cast<generated::LoginInfoFormatter*>(GeneratedResolverGetFormatterHelper::GetFormatter(typeid(LoginInfo)).get()));
  EXPECT_TRUE(dynamic_cast<ListFormatter<EventItem>*>(
      GeneratedResolverExtendGetFormatterHelper::GetFormatter(typeid(std::vector<EventItem>)).get()));
}

TEST(FormatterTables, CachesServeOneFormatterPerTypeOrNothing) {
  // Pointers are compared here, so equal means the very same formatter and not just one of the
  // same type.
  EXPECT_EQ(GeneratedResolver::GetFormatter<LoginInfo>(), GeneratedResolver::GetFormatter<LoginInfo>());
  EXPECT_EQ(GeneratedResolver::GetFormatter<std::string>(), nullptr);
  EXPECT_EQ(GeneratedResolver::GetFormatter<std::vector<EventItem>>(), nullptr);
  EXPECT_EQ(GeneratedResolverExtend::GetFormatter<LoginInfo>(), nullptr);

  const IFormatterResolver& composite = SdkCompositeResolver();
  EXPECT_EQ(composite.GetFormatter<EventItem>(), GeneratedResolver::GetFormatter<EventItem>());
  EXPECT_EQ(composite.GetFormatter<std::vector<EventItem>>(), GeneratedResolverExtend::GetFormatter<std::vector<EventItem>>());
  EXPECT_EQ(composite.GetFormatter<std::vector<std::string>>(), StandardResolver::Instance.GetFormatter<std::vector<std::string>>());
  EXPECT_EQ(composite.GetFormatter<std::int64_t>(), BuiltinResolver::Instance.GetFormatter<std::int64_t>());
  // No resolver in the chain handles double, and the result is a null pointer, not an exception.
  EXPECT_EQ(composite.GetFormatter<double>(), nullptr);
}

TEST(FormatterTables, FirstUseFromManyThreadsSeesOneFormatter) {
  RegisterSdkResolvers();
  const std::vector<EventItem> batch(12, EventItem("e"));
  std::vector<std::thread> threads;
  // Both vectors get their full size before the threads start. Each thread writes only its own
  // index, so no lock is needed, and the results are read after the join.
  std::vector<const void*> seen(8);
  std::vector<std::vector<std::uint8_t>> bodies(8);
  for (std::size_t i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      seen[i] = SdkCompositeResolver().GetFormatter<std::vector<MailBoxItem>>();
      bodies[i] = MessagePackSerializer::Serialize(batch);
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(std::set<const void*>(seen.begin(), seen.end()).size(), 1u);
  // Eight null pointers would also form a set of one, so this check is needed as well.
  EXPECT_NE(seen[0], nullptr);
  for (const auto& body : bodies) EXPECT_EQ(body, MessagePackSerializer::Serialize(batch));
}

}  // namespace
}  // namespace qev
