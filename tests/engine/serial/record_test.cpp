// Typed records: round trips of a saved-game shaped graph, matching by member name, defaults,
// conversions and the failures a wrong stream gives.
#include <gtest/gtest.h>

#include "engine/serial/graph_io.h"
#include "engine/serial/record.h"

namespace engine::serial {
namespace {

// Drives the record layer in both directions with C++ structs that list their members once in
// SerialMembers. Serialize turns a record into bytes and Deserialize brings it back for a field by
// field comparison. ReadGraph stops halfway, at the untyped object graph, so a test can inspect
// the stored shapes or bend them. FromGraph then loads a graph, hand-built or altered, into a
// record that already holds its defaults, and reports failure as text, with an empty string
// meaning success.
constexpr std::string_view kLib = "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

enum class Unlock : std::int32_t { None = 0, Star = 4, All = 9999 };
// An enum cannot hold a static kSerialType member as the records do, so an overload supplies its
// type name. The argument serves to select the overload and its value is unused.
constexpr TypeName SerialEnumType(Unlock) { return {"Unlock", kLib}; }

// Has no kSerialType, because it is stored as part of Stage and not as an object of its own. The
// nondefault initial values, Star and 1, let a test tell a kept default from a zeroed field.
struct Item {
  std::optional<std::string> name;
  std::string id;
  std::int32_t index = 0;
  Unlock unlock = Unlock::Star;
  std::int32_t price = 1;
  bool unlocked = false;
  // Since self is a deduced reference, the same list can bind to a const record, a mutable one or
  // a derived Stage. The strings are the names stored in the stream, so renaming one breaks the
  // match with streams already written.
  static void SerialMembers(auto& m, auto& self) {
    m("name", self.name);
    m("id", self.id);
    m("index", self.index);
    m("unlock", self.unlock);
    m("price", self.price);
    m("unlocked", self.unlocked);
  }
  // Stage's defaulted comparison also compares its Item base, so it needs this operator to exist.
  bool operator==(const Item&) const = default;
};

struct Stage : Item {
  std::int32_t level = 0;
  float minArea = 0;
  float maxArea = 1;
  std::int32_t failCount = -1;
  static constexpr TypeName kSerialType{"Stage", kLib};
  static void SerialMembers(auto& m, auto& self) {
    // Passing the derived self puts the inherited members into the same flat list, ahead of
    // Stage's own, so a stream has one Stage object and no nested Item.
    Item::SerialMembers(m, self);
    m("level", self.level);
    m("minArea", self.minArea);
    m("maxArea", self.maxArea);
    m("failCount", self.failCount);
  }
  bool operator==(const Stage&) const = default;
};

struct User {
  bool removedAds = false;
  static constexpr TypeName kSerialType{"User", kLib};
  static void SerialMembers(auto& m, auto& self) { m("removedAds", self.removedAds); }
  bool operator==(const User&) const = default;
};

// Combines the member shapes the round trip must cover: a nested record, an optional one, lists of
// records, strings and 16-bit numbers, and wide scalars.
struct Save {
  User user;
  std::vector<Stage> stages;
  std::int32_t typeMap = -1;
  std::int64_t big = 0;
  double ratio = 0;
  std::optional<User> spare;
  std::vector<std::string> tags;
  std::vector<std::uint16_t> small;
  static constexpr TypeName kSerialType{"Save", kLib};
  static void SerialMembers(auto& m, auto& self) {
    m("user", self.user);
    m("stages", self.stages);
    m("typeMap", self.typeMap);
    m("big", self.big);
    m("ratio", self.ratio);
    m("spare", self.spare);
    m("tags", self.tags);
    m("small", self.small);
  }
  bool operator==(const Save&) const = default;
};

// Builds records that differ by position, so swapped or repeated elements show up in a comparison.
// For i = 4 the stage is Level_5 with index 4, level 5, minArea 1.0 and failCount 1.
Save Sample(int stages) {
  Save save;
  save.user.removedAds = true;
  for (int i = 0; i < stages; ++i) {
    Stage s;
    s.name = "Level_" + std::to_string(i + 1);
    // The name and id are equal text in two members, so both must come back even if the stream
    // stores the text once.
    s.id = *s.name;
    s.index = i;
    s.level = i + 1;
    s.unlocked = true;
    s.unlock = i == 0 ? Unlock::All : Unlock::Star;
    s.minArea = 0.25f * static_cast<float>(i);
    s.failCount = i % 3;
    save.stages.push_back(s);
  }
  // 2^40 has its low 32 bits all zero, so cutting it to 32 bits would give 0 and fail the
  // comparison.
  save.big = std::int64_t{1} << 40;
  // 0.1 has no exact binary form, so a detour through float would change the double and be
  // noticed.
  save.ratio = 0.1;
  // An optional holding a default User differs from an empty optional, so presence itself has to
  // survive.
  save.spare = User{false};
  // The empty string must stay an element and not turn into a missing one, and the repeated "a"
  // must come back twice.
  save.tags = {"a", "", "a"};
  // 65535 is the largest uint16_t and would read as -1 if treated as signed.
  save.small = {1, 65535};
  return save;
}

TEST(SerialRecord, RoundTripsASavedGame) {
  // Zero gives an empty list. Five records sit in an array of eight slots, as the next test shows,
  // so the three spare slots must not come back as stages.
  for (int stages : {0, 1, 4, 5, 33}) {
    const Save save = Sample(stages);
    WriteResult written = Serialize(save);
    ASSERT_TRUE(written.ok());
    LoadResult<Save> back = Deserialize<Save>(written.bytes);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(*back.value, save) << stages << " stages";
  }
}

TEST(SerialRecord, TheGenericGraphSeesTheRuntimesListAndEnumShapes) {
  WriteResult written = Serialize(Sample(5));
  ReadResult read = ReadGraph(written.bytes);
  ASSERT_TRUE(read.ok()) << read.error;
  const ClassObject* root = read.graph.root.AsClass();
  ASSERT_NE(root, nullptr);
  // A vector is stored as an object of the runtime's list class, which holds an array in _items
  // and the number of used slots in _size.
  const ClassObject* list = root->Find("stages")->AsClass();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->layout().name, "System.Collections.Generic.List`1[[Stage, " + std::string(kLib) + "]]");
  EXPECT_TRUE(list->layout().isSystem());
  // Five stages plus three spare slots. The array length is a capacity, so the element count has
  // to be taken from _size.
  EXPECT_EQ(list->Find("_items")->AsArray()->elements().size(), 8u);
  EXPECT_EQ(list->Find("_size")->AsInteger(), 5);
  const ClassObject* first = (*ListItems(*root->Find("stages")))[0].AsClass();
  // An enum member is not a bare number in the graph but a value type object whose single member,
  // value__, holds the number. Stage 0 was given Unlock::All, hence 9999.
  const ClassObject* unlock = first->Find("unlock")->AsClass();
  ASSERT_NE(unlock, nullptr);
  EXPECT_TRUE(unlock->layout().valueType);
  EXPECT_EQ(unlock->Find("value__")->AsInteger(), 9999);
}

// A stream as another build could have written it: members in another order, one extra, some
// missing, and numbers of other widths.
Graph OtherBuildsSave() {
  auto stage = std::make_shared<ClassLayout>();
  stage->name = "Stage";
  // Differs from kLib on purpose: loading this graph succeeds, so the class is matched by its name
  // and not by its library.
  stage->library = "Old, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  // Names and types are parallel lists, so entry i of memberTypes describes entry i of
  // memberNames.
  stage->memberNames = {"extra", "level", "id", "minArea"};
  stage->memberTypes = {TypeSpec::String(), TypeSpec::Of(PrimitiveType::Int16), TypeSpec::String(),
                        TypeSpec::Of(PrimitiveType::Double)};
  auto save = std::make_shared<ClassLayout>();
  save->name = "Save";
  save->library = stage->library;
  save->memberNames = {"stages", "big", "user"};
  // Here big is declared with 32 bits although Save holds 64, and user is declared but never given
  // a value below.
  save->memberTypes = {TypeSpec::SystemClass("List"), TypeSpec::Of(PrimitiveType::Int32), TypeSpec::Class("User", stage->library)};

  Graph graph;
  // The reference is used again after more objects have been added, so this relies on NewClass
  // references staying valid while the graph grows.
  ClassObject& root = graph.NewClass(save);
  ClassObject& s = graph.NewClass(stage);
  s.Set("extra", Value::String("ignored"));
  s.Set("level", Value::Int16(7));
  // A null for a plain std::string member, which cannot express null, has to load as an empty
  // string.
  s.Set("id", Value::Null());
  s.Set("minArea", Value::Double(0.5));
  ClassObject& list = NewList(graph, TypeSpec::Class("Stage", stage->library), {Value::Ref(s), Value::Null()});
  root.Set("stages", Value::Ref(list));
  root.Set("big", Value::Int32(-3));
  graph.root = Value::Ref(root);
  return graph;
}

TEST(SerialRecord, MatchesMembersByNameAndKeepsDefaultsOfMissingOnes) {
  Save save;
  // The graph is a temporary that is gone by the next statement, so save must own whatever it took
  // from it.
  ASSERT_EQ(FromGraph(OtherBuildsSave(), save), "");
  ASSERT_EQ(save.stages.size(), 2u);
  const Stage& s = save.stages[0];
  EXPECT_EQ(s.level, 7);
  // 0.5 is exact in both double and float, so narrowing loses nothing and an exact comparison
  // holds.
  EXPECT_EQ(s.minArea, 0.5f);
  EXPECT_EQ(s.id, "");
  EXPECT_EQ(s.unlock, Unlock::Star);
  EXPECT_EQ(s.price, 1);
  EXPECT_EQ(s.maxArea, 1.0f);
  EXPECT_EQ(s.failCount, -1);
  EXPECT_EQ(save.stages[1], Stage{});  // a null element is a default record
  EXPECT_EQ(save.big, -3);
  EXPECT_EQ(save.typeMap, -1);
  EXPECT_FALSE(save.user.removedAds);
}

TEST(SerialRecord, WrongStreamsFailWithTheMemberNamed) {
  struct Case {
    const char* name;
    // Edits a fresh graph in place, so a case breaks one thing and leaves the rest loadable.
    std::function<void(Graph&)> spoil;
    // Text that must occur somewhere in the error. Nested failures read from the outside in: 2^40
    // in level, a 32-bit field, is reported under stages of Save, then level of Stage.
    const char* error;
  };
  const std::vector<Case> cases = {
      {"other root class",
       [](Graph& g) {
         auto other = std::make_shared<ClassLayout>(ClassLayout{"Other", "L", {}, {}, false});
         g.root = Value::Ref(g.NewClass(other));
       },
       "the root is a Other, not a Save"},
      {"root string", [](Graph& g) { g.root = Value::String("x"); }, "not an object"},
      {"string for a number", [](Graph& g) { g.root.AsClass()->Set("big", Value::String("3")); }, "member big of Save: expected an integer"},
      {"number out of range",
       [](Graph& g) { (*ListItems(*g.root.AsClass()->Find("stages")))[0].AsClass()->Set("level", Value::Int64(std::int64_t{1} << 40)); },
       "member stages of Save: member level of Stage: value out of range"},
      {"number for a string",
       [](Graph& g) { (*ListItems(*g.root.AsClass()->Find("stages")))[0].AsClass()->Set("id", Value::Int32(1)); },
       "member id of Stage: expected a string"},
      {"string for a record", [](Graph& g) { g.root.AsClass()->Set("user", Value::String("u")); }, "member user of Save: expected an object"},
      {"number for a list", [](Graph& g) { g.root.AsClass()->Set("stages", Value::Int32(1)); }, "member stages of Save: expected a list"},
  };
  for (const Case& c : cases) {
    Graph graph = OtherBuildsSave();
    c.spoil(graph);
    Save save;
    // The second FromGraph call runs only when the check fails, to put the actual error in the
    // report.
    EXPECT_NE(FromGraph(graph, save).find(c.error), std::string::npos) << c.name << ": " << FromGraph(graph, save);
  }
}

// A record that contains a list of itself, the simplest shape in which a stream can form a loop.
struct Node {
  std::int32_t v = 0;
  std::vector<Node> children;
  static constexpr TypeName kSerialType{"Node", kLib};
  static void SerialMembers(auto& m, auto& self) {
    m("v", self.v);
    m("children", self.children);
  }
};

TEST(SerialRecord, ACycleInTheStreamIsAnErrorNotARecursionWithoutEnd) {
  Node tree{1, {Node{2, {}}}};
  // The serialized bytes are a temporary, so the graph must not refer to them once ReadGraph
  // returns.
  ReadResult read = ReadGraph(Serialize(tree).bytes);
  ASSERT_TRUE(read.ok()) << read.error;
  // Let the child's list hold the root.
  ClassObject* root = read.graph.root.AsClass();
  const Value& child = (*ListItems(*root->Find("children")))[0];
  // The child now shares the root's list, and that list's element is the child itself. Following
  // children therefore goes child, list, child without end.
  child.AsClass()->Set("children", *root->Find("children"));
  Node back;
  // Records hold their children by value, so a loop would unfold forever. A depth limit turns it
  // into an error.
  EXPECT_NE(FromGraph(read.graph, back).find("nest too deeply"), std::string::npos);
}

TEST(SerialRecord, BrokenBytesGiveNoValue) {
  WriteResult written = Serialize(Sample(3));
  // Half the bytes cut the stream off long before its end record.
  written.bytes.resize(written.bytes.size() / 2);
  LoadResult<Save> back = Deserialize<Save>(written.bytes);
  EXPECT_FALSE(back.ok());
  // A failed load leaves the optional empty, so a caller cannot pick up a partly filled record.
  EXPECT_FALSE(back.value.has_value());
}

}  // namespace
}  // namespace engine::serial
