// The writer's output against streams spelled out by hand from the format's record layouts.
#include <gtest/gtest.h>

#include "engine/serial/graph_io.h"
#include "engine/serial/record.h"
#include "tests/engine/serial/stream_bytes.h"

namespace engine::serial {
namespace {

using testing::Bytes;

// Compares the writer's output byte for byte with streams assembled through the Bytes builder.
// Graphs reach the writer by two routes, built by hand for WriteGraph or derived from a record by
// Serialize. The expected streams fix the numbering as well as the layout: the root is 1, the
// library 2, and later objects take ids in the order they are first referred to. Referenced
// objects follow after the one that names them, while strings are written in place at first use.
constexpr std::string_view kLib = "Lib";

enum class Kind : std::int32_t { A = 0, B = 7 };
// Gives the enum its stored type name, as an enum has no room for a static kSerialType member.
constexpr TypeName SerialEnumType(Kind) { return {"Kind", kLib}; }

// The default values are the very ones spelled out in kPointStream, so changing a default or the
// member order here means changing that stream and PointLayout too.
struct Point {
  std::int32_t x = 5;
  bool ok = true;
  float f = 1.5f;
  std::string label = "hi";
  // Left empty to show that it is still declared as a string member and is written as a null
  // record.
  std::optional<std::string> none;
  static constexpr TypeName kSerialType{"Point", kLib};
  static void SerialMembers(auto& m, auto& self) {
    m("x", self.x);
    m("ok", self.ok);
    m("f", self.f);
    m("label", self.label);
    m("none", self.none);
  }
};

// Pairs a string with an enum, the two member kinds whose second occurrence in a list is written
// in a shorter form.
struct Item {
  std::string name;
  Kind kind = Kind::A;
  static constexpr TypeName kSerialType{"Item", kLib};
  static void SerialMembers(auto& m, auto& self) {
    m("name", self.name);
    m("kind", self.kind);
  }
};

struct Bag {
  std::vector<Item> items;
  std::int32_t n = 0;
  static constexpr TypeName kSerialType{"Bag", kLib};
  static void SerialMembers(auto& m, auto& self) {
    m("items", self.items);
    m("n", self.n);
  }
};

struct Numbers {
  std::vector<std::int32_t> values;
  std::vector<std::string> words;
  static constexpr TypeName kSerialType{"Numbers", kLib};
  static void SerialMembers(auto& m, auto& self) {
    m("values", self.values);
    m("words", self.words);
  }
};

// Primitive values stand inline in member order. The string takes id 3, following the object and
// the library, while the null takes no id. The builder is a temporary, so its bytes are copied
// into a vector here; binding a reference to them would dangle.
const std::vector<std::uint8_t> kPointStream = Bytes()
    .header(1)
    .library(2, "Lib")
    .u8(5).i32(1).str("Point").i32(5)                     // class with members and types, id 1
    .str("x").str("ok").str("f").str("label").str("none")
    .u8s({0, 0, 0, 1, 1})                                 // primitive x3, string x2
    .u8s({8, 1, 11})                                      // Int32, Boolean, Single
    .i32(2)                                               // library
    .i32(5).u8(1).f32(1.5f)
    .string(3, "hi")
    .null()
    .end();

// Describes Point by hand, without SerialMembers. Names and types pair up by position, and their
// order must equal that of Point::SerialMembers for both routes to give the same bytes.
std::shared_ptr<const ClassLayout> PointLayout() {
  auto layout = std::make_shared<ClassLayout>();
  layout->name = "Point";
  layout->library = "Lib";
  layout->memberNames = {"x", "ok", "f", "label", "none"};
  layout->memberTypes = {TypeSpec::Of(PrimitiveType::Int32), TypeSpec::Of(PrimitiveType::Boolean),
                         TypeSpec::Of(PrimitiveType::Single), TypeSpec::String(), TypeSpec::String()};
  return layout;
}

TEST(StreamWriter, PrimitivesAndStringsOfOneClass) {
  Graph graph;
  ClassObject& point = graph.NewClass(PointLayout());
  point.Set("x", Value::Int32(5));
  point.Set("ok", Value::Bool(true));
  point.Set("f", Value::Single(1.5f));
  // The member none is never set; an unset string member is written as null, just like the
  // record's empty optional.
  point.Set("label", Value::String("hi"));
  graph.root = Value::Ref(point);

  WriteResult fromGraph = WriteGraph(graph);
  ASSERT_TRUE(fromGraph.ok()) << fromGraph.error;
  EXPECT_EQ(fromGraph.bytes, kPointStream);

  // A default record must give the identical stream, which ties the record layer to the graph
  // built by hand above.
  WriteResult fromRecord = Serialize(Point{});
  EXPECT_EQ(fromRecord.bytes, kPointStream);
}

TEST(StreamWriter, ListOfRecordsWithEnumsSharedStringsAndSpareCapacity) {
  Bag bag;
  // Equal names make the second one a reference to string 7. The kinds differ, so the two enum
  // objects share metadata but hold 7 and 0.
  bag.items = {Item{"a", Kind::B}, Item{"a", Kind::A}};
  bag.n = 2;
  const std::string list = "System.Collections.Generic.List`1[[Item, Lib]]";
  // Ids in the expected stream: 3 is the list, 4 its array, 5 and 6 the items, 7 the string. The
  // enums continue the same count with the sign turned, -8 and -9. The short records name an id of
  // their own and then the object whose metadata they reuse: 6 reuses 5, and -9 reuses -8.
  const std::vector<std::uint8_t> expected = Bytes()
      .header(1)
      .library(2, "Lib")
      .u8(5).i32(1).str("Bag").i32(2).str("items").str("n")
      .u8s({3, 0}).str(list).u8(8).i32(2)
      .ref(3).i32(2)
      // the list: a system class, no library of its own
      .u8(4).i32(3).str(list).i32(3).str("_items").str("_size").str("_version")
      .u8s({4, 0, 0}).str("Item[]").i32(2).u8s({8, 8})
      .ref(4).i32(2).i32(2)
      // its array: single, rank 1, capacity 4, of class Item
      .u8(7).i32(4).u8(0).i32(1).i32(4).u8(4).str("Item").i32(2)
      .ref(5).ref(6).u8s({13, 2})                          // two nulls of spare capacity
      // first item in full; its enum inline as a value type with a negative id
      .u8(5).i32(5).str("Item").i32(2).str("name").str("kind").u8s({1, 4}).str("Kind").i32(2).i32(2)
      .string(7, "a")
      .u8(5).i32(-8).str("Kind").i32(1).str("value__").u8(0).u8(8).i32(2).i32(7)
      // second item and its enum reuse the metadata; the equal string is a reference
      .u8(1).i32(6).i32(5)
      .ref(7)
      .u8(1).i32(-9).i32(-8).i32(0)
      .end();
  WriteResult result = Serialize(bag);
  EXPECT_EQ(result.bytes, expected);
}

TEST(StreamWriter, PrimitiveAndStringListsUseTheSingleArrayRecords) {
  Numbers numbers;
  // Five values need eight slots, so three zeros follow them; a primitive array has no null to
  // fill spare slots with.
  numbers.values = {1, 2, 3, 4, 5};
  // One string in four slots leaves three empty, written as a single run of nulls with its count.
  numbers.words = {"x"};
  // The element type's library appears only inside this name. The stream still has one library
  // record, the one for Lib.
  const std::string intList =
      "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
  const std::string stringList =
      "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
  // Both lists come first, as 3 and 4, and then their arrays, as 5 and 6. Objects are thus written
  // in the order they were referred to and not nested, so the string inside the second array gets
  // id 7.
  const std::vector<std::uint8_t> expected = Bytes()
      .header(1)
      .library(2, "Lib")
      .u8(5).i32(1).str("Numbers").i32(2).str("values").str("words").u8s({3, 3}).str(intList).str(stringList).i32(2)
      .ref(3).ref(4)
      .u8(4).i32(3).str(intList).i32(3).str("_items").str("_size").str("_version").u8s({7, 0, 0}).u8s({8, 8, 8})
      .ref(5).i32(5).i32(5)
      .u8(4).i32(4).str(stringList).i32(3).str("_items").str("_size").str("_version").u8s({6, 0, 0}).u8s({8, 8})
      .ref(6).i32(1).i32(1)
      .u8(15).i32(5).i32(8).u8(8).i32(1).i32(2).i32(3).i32(4).i32(5).i32(0).i32(0).i32(0)  // spare slots are zero
      .u8(17).i32(6).i32(4).string(7, "x").u8s({13, 3})
      .end();
  EXPECT_EQ(Serialize(numbers).bytes, expected);
}

TEST(StreamWriter, SharedObjectsAreWrittenOnceAndCyclesByReference) {
  auto pair = std::make_shared<ClassLayout>();
  pair->name = "Pair";
  pair->library = "Lib";
  pair->memberNames = {"left", "right", "self"};
  // The types follow the names by position: two Box references, then an Object member that may
  // hold a value of a type not known from the layout.
  pair->memberTypes = {TypeSpec::Class("Box", "Lib"), TypeSpec::Class("Box", "Lib"), TypeSpec::Object()};
  auto box = std::make_shared<ClassLayout>();
  box->name = "Box";
  box->library = "Lib";
  box->memberNames = {"v", "owner"};
  box->memberTypes = {TypeSpec::Of(PrimitiveType::Int32), TypeSpec::Class("Pair", "Lib")};

  Graph graph;
  ClassObject& root = graph.NewClass(pair);
  // Adding the second object must not invalidate root, which is filled in further down.
  ClassObject& shared = graph.NewClass(box);
  shared.Set("v", Value::Int32(9));
  // Closes a loop from the box back to the root. The root is already written by then, so owner
  // becomes a plain reference to id 1.
  shared.Set("owner", Value::Ref(root));
  root.Set("left", Value::Ref(shared));
  // The same object as left: both members refer to id 3 and the Box body appears once.
  root.Set("right", Value::Ref(shared));
  // Object declares no primitive type, so the value has to carry its own type code in front of the
  // 3.
  root.Set("self", Value::Int32(3));
  graph.root = Value::Ref(root);

  const std::vector<std::uint8_t> expected = Bytes()
      .header(1)
      .library(2, "Lib")
      .u8(5).i32(1).str("Pair").i32(3).str("left").str("right").str("self").u8s({4, 4, 2})
      .str("Box").i32(2).str("Box").i32(2).i32(2)
      .ref(3).ref(3).u8s({8, 8}).i32(3)                    // a boxed Int32 in an Object member
      .u8(5).i32(3).str("Box").i32(2).str("v").str("owner").u8s({0, 4}).u8(8).str("Pair").i32(2).i32(2)
      .i32(9).ref(1)
      .end();
  WriteResult result = WriteGraph(graph);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.bytes, expected);
}

TEST(StreamWriter, RefusesAGraphThatDoesNotMatchItsDeclaredTypes) {
  Graph graph;
  ClassObject& point = graph.NewClass(PointLayout());
  // The layout declares x as Int32, so a string there contradicts the type the stream would
  // announce.
  point.Set("x", Value::String("five"));
  graph.root = Value::Ref(point);
  WriteResult result = WriteGraph(graph);
  EXPECT_FALSE(result.ok());
  // A failed write hands back no bytes, so a partial stream cannot be mistaken for a finished one.
  EXPECT_TRUE(result.bytes.empty());

  // Without a root there is nothing to start from, and this too is an error, not an empty stream.
  Graph empty;
  EXPECT_FALSE(WriteGraph(empty).ok());
}

}  // namespace
}  // namespace engine::serial
