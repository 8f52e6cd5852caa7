/*
 * Pins down how plain structs are turned into JSON text and back. The structs list their fields
 * through macros, and two pairs of functions work on the same types: ToJson and FromJson pass over
 * maps and free-form values, while SerializeObject and DeserializeObject handle them too. Tests
 * compare exact text when writing; when reading they look at which members change, which keep
 * their defaults, and which input is refused with a reason.
 */
#include "engine/json/json.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Travels as its number. The gap between 0 and 3 shows that the value is written and not the
// position in the list.
enum class Kind { None = 0, Star = 3 };

struct Item {
  int id = 0;
  std::string label = "x";
  // The order of names here is the order in which they are written.
  ENGINE_JSON_FIELDS(id, label)
};

// Most defaults differ from zero, so a member that was left alone can be told from one that was
// overwritten with an empty value.
struct Record {
  int level = 1;
  std::string name = "first";
  bool done = false;
  float area = 0.5f;
  double ratio = 2.0;
  Kind kind = Kind::Star;
  std::int64_t big = 0;
  std::vector<Item> items;
  std::vector<int> numbers;
  std::optional<std::string> note;
  ENGINE_JSON_FIELDS(level, name, done, area, ratio, kind, big, items, numbers, note)
};

struct Base {
  int unlock = 2;
  ENGINE_JSON_FIELDS(unlock)
};
struct Derived : Base {
  std::string stage = "s";
  // The fields of the base come first, so a Derived starts with "unlock".
  ENGINE_JSON_FIELDS_WITH_BASE(Base, stage)
};

// The two maps differ in order: std::map sorts its keys, while ordered_map keeps them as inserted.
struct Mapped {
  std::map<std::string, int> counts;
  nlohmann::ordered_map<std::string, engine::json::Json> any;
  std::optional<Item> item;
  ENGINE_JSON_FIELDS(counts, any, item)
};

TEST(PlainRecordJson, WritesEveryFieldInDeclaredOrderCompactly) {
  Record r;
  r.items = {Item{7, "a"}, Item{}};
  r.numbers = {1, -2};
  EXPECT_EQ(engine::json::ToJson(r),
            R"({"level":1,"name":"first","done":false,"area":0.5,"ratio":2.0,"kind":3,"big":0,)"
            R"("items":[{"id":7,"label":"a"},{"id":0,"label":"x"}],"numbers":[1,-2],"note":null})");
  EXPECT_EQ(engine::json::ToJson(Derived{}), R"({"unlock":2,"stage":"s"})");
}

TEST(PlainRecordJson, PrettyFormIndentsByFour) {
  EXPECT_EQ(engine::json::ToJson(Item{1, "a"}, true), "{\n    \"id\": 1,\n    \"label\": \"a\"\n}");
}

TEST(PlainRecordJson, InvalidUtf8IsReplacedNotThrown) {
  // The byte FF cannot occur in UTF-8. It is replaced by EF BF BD, the encoding of the replacement
  // character U+FFFD.
  EXPECT_EQ(engine::json::ToJson(Item{1, "a\xff"}), "{\"id\":1,\"label\":\"a\xef\xbf\xbd\"}");
}

TEST(PlainRecordJson, ReadsKnownMembersKeepsDefaultsIgnoresOthers) {
  std::string error;
  // "Level" with a capital is passed over like any unknown name. The value of "big" is 2^53 + 1,
  // which a double cannot hold, so it survives only if it is read as an integer all the way.
  auto r = engine::json::FromJson<Record>(
      R"({"name":"second","Level":9,"unknown":{"deep":[1,2]},"items":[{"id":3}],"kind":0,"note":"n","big":9007199254740993})",
      &error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->name, "second");
  EXPECT_EQ(r->level, 1);  // member names match with their exact case
  ASSERT_EQ(r->items.size(), 1u);
  EXPECT_EQ(r->items[0].id, 3);
  EXPECT_EQ(r->items[0].label, "x");
  EXPECT_EQ(r->kind, Kind::None);
  EXPECT_EQ(r->note, "n");
  EXPECT_EQ(r->big, 9007199254740993);
  EXPECT_FLOAT_EQ(r->area, 0.5f);

  auto d = engine::json::FromJson<Derived>(R"({"unlock":5,"stage":"t"})");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->unlock, 5);
  EXPECT_EQ(d->stage, "t");
}

TEST(PlainRecordJson, NullKeepsDefaultAndClearsOptional) {
  auto r = engine::json::FromJson<Record>(R"({"name":null,"note":null})");
  ASSERT_TRUE(r);
  // A null for a field that cannot be empty counts as not given, and the default stays.
  EXPECT_EQ(r->name, "first");
  EXPECT_FALSE(r->note);
}

TEST(PlainRecordJson, RejectsBadInputAndLeavesTargetUntouched) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // 3000000000 is above the int limit of 2147483647 and must be refused, not wrapped. Nested
  // errors name the path, so a bad id inside the list is reported as items[].id.
  const Case cases[] = {
      {"", "parse"},
      {"[1,2]", "not an object"},
      {"\"text\"", "not an object"},
      {R"({"level":"one"})", "'level'"},
      {R"({"level":3000000000})", "'level'"},
      {R"({"level":1.5})", "'level'"},
      {R"({"done":1})", "'done'"},
      {R"({"name":5})", "'name'"},
      {R"({"items":{}})", "'items'"},
      {R"({"items":[{"id":"x"}]})", "'items[].id'"},
      {R"({"level":1)", "parse"},
  };
  for (const auto& c : cases) {
    Record r;
    // 42 is neither the default nor a value in the inputs, so both a partial write and a reset to
    // defaults would be noticed.
    r.level = 42;
    std::string error;
    EXPECT_FALSE(engine::json::FromJson(c.text, r, &error)) << c.text;
    EXPECT_EQ(r.level, 42) << c.text;
    EXPECT_FALSE(error.empty()) << c.text;
    // For text that does not parse it is enough that some error is given; the parser's wording is
    // not fixed here.
    if (std::string(c.reason) != "parse") {
      EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
  }
}

TEST(PlainRecordJson, IntegralFloatIsAcceptedForIntegers) {
  // 4.0 has no fraction and is taken as 4, whereas 1.5 is refused in the table above.
  auto r = engine::json::FromJson<Record>(R"({"level":4.0})");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->level, 4);
}

TEST(ObjectMapperJson, MapsKeepTheirOrderAndAnyValuesPassThrough) {
  Mapped m;
  m.counts = {{"b", 2}, {"a", 1}};
  m.any["z"] = "text";
  m.any["y"] = 3;
  m.any["x"] = true;
  // counts was filled as b, a and comes out sorted; any comes out as z, y, x, the order of
  // insertion.
  EXPECT_EQ(engine::json::SerializeObject(m), R"({"counts":{"a":1,"b":2},"any":{"z":"text","y":3,"x":true},"item":null})");

  auto back = engine::json::DeserializeObject<Mapped>(R"({"any":{"q":[1],"p":null},"counts":{"k":5},"item":{"id":2}})");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->counts.at("k"), 5);
  // The null under "p" is a value of its own here and stays as an entry, so there are two.
  ASSERT_EQ(back->any.size(), 2u);
  EXPECT_EQ(back->any.begin()->first, "q");
  ASSERT_TRUE(back->item);
  EXPECT_EQ(back->item->id, 2);
}

TEST(PlainRecordJson, PassesOverMapsAndAnyValues) {
  Mapped m;
  m.counts = {{"a", 1}};
  m.any["z"] = 1;
  m.item = Item{};
  EXPECT_EQ(engine::json::ToJson(m), R"({"item":{"id":0,"label":"x"}})");
  auto back = engine::json::FromJson<Mapped>(R"({"counts":{"k":5},"any":{"q":1},"item":{"id":4}})");
  ASSERT_TRUE(back);
  // The text does hold counts and any, but this pair of functions leaves both maps as they were
  // and still succeeds.
  EXPECT_TRUE(back->counts.empty());
  EXPECT_TRUE(back->any.empty());
  EXPECT_EQ(back->item->id, 4);
}

TEST(ObjectMapperJson, DeepDocumentsAreRefused) {
  // A reader that calls itself for each level could run out of stack on 100000 nested arrays. The
  // depth limit turns that into an ordinary error, and four levels still pass.
  const std::string deep = R"({"any":{"a":)" + std::string(100000, '[') + std::string(100000, ']') + "}}";
  std::string error;
  EXPECT_FALSE(engine::json::DeserializeObject<Mapped>(deep, &error));
  EXPECT_NE(error.find("nests deeper"), std::string::npos) << error;
  EXPECT_TRUE(engine::json::DeserializeObject<Mapped>(R"({"any":{"a":[[[[1]]]]}})"));
}

// Members are taken without the insertion-ordered map's search per member: an answer of one very wide
// object reads in a blink (the quadratic form took tens of seconds here).
TEST(ObjectMapperJson, WideObjectsReadInOrderAndRepeatedNamesKeepTheirFirstPlace) {
  std::string wide = R"({"counts":{)";
  // Builds "m0":0,"m1":1 and so on; the test on i leaves out the comma before the first member.
  for (int i = 0; i < 200000; ++i) wide += (i ? ",\"m" : "\"m") + std::to_string(i) + "\":" + std::to_string(i);
  wide += R"(},"any":{"z":1,"y":2}})";
  auto read = engine::json::DeserializeObject<Mapped>(wide);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->counts.size(), 200000u);
  EXPECT_EQ(read->counts.at("m199999"), 199999);
  EXPECT_EQ(read->any.begin()->first, "z");

  // Narrow and wide objects alike: a repeated name keeps its first place and takes its last value.
  for (int width : {3, 40}) {
    SCOPED_TRACE(width);
    std::string text = R"({"any":{"dup":0)";
    for (int i = 0; i < width; ++i) text += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
    // For a width of 3 the text has six members but four different names: dup, k0, k1, k2. The
    // repeats at the end change the values of dup and k0, yet k2 must remain last.
    text += R"(,"dup":"last","k0":"again"}})";
    auto back = engine::json::DeserializeObject<Mapped>(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->any.size(), static_cast<size_t>(width) + 1);
    EXPECT_EQ(back->any.begin()->first, "dup");
    EXPECT_EQ(back->any.begin()->second, "last");
    EXPECT_EQ((back->any.begin() + 1)->first, "k0");
    EXPECT_EQ((back->any.begin() + 1)->second, "again");
    EXPECT_EQ((back->any.end() - 1)->first, "k" + std::to_string(width - 1));
  }
}

TEST(ObjectMapperJson, WrongShapesFail) {
  // An array in place of a map, and then a text where the map holds integers.
  EXPECT_FALSE(engine::json::DeserializeObject<Mapped>(R"({"counts":[1]})"));
  EXPECT_FALSE(engine::json::DeserializeObject<Mapped>(R"({"counts":{"k":"v"}})"));
}

}  // namespace
