// The reader on hand-written streams: the layouts other writers produce, and broken input.
#include <gtest/gtest.h>

#include <functional>

#include "engine/serial/graph_io.h"
#include "tests/engine/serial/stream_bytes.h"

namespace engine::serial {
namespace {

using testing::Bytes;

// Serves in the streams below both as the declared type of a member and as the name of the list's
// own record.
const std::string kBoxList = "System.Collections.Generic.List`1[[Box, Lib]]";

// Gives -1000 when the value is no class, lacks the member or holds no integer there. No stream
// here stores that number, so a failed lookup shows up as a plain mismatch instead of a crash.
std::int64_t IntMember(const Value& v, std::string_view name) {
  const ClassObject* object = v.AsClass();
  if (!object) return -1000;
  const Value* member = object->Find(name);
  return member && member->AsInteger() ? *member->AsInteger() : -1000;
}

// A failed read is recorded but does not end the test, because a function that returns a value
// cannot use ASSERT. Callers that look into the graph therefore check the root for null first.
ReadResult MustRead(const std::vector<std::uint8_t>& bytes) {
  ReadResult result = ReadGraph(bytes);
  EXPECT_TRUE(result.ok()) << result.error;
  return result;
}

TEST(StreamReader, ReferencesBothWaysLibrariesInsideRecordsAndMetadataById) {
  // Object 1 is the root, as the header says. Its "left" slot points ahead to object 3, which
  // comes after the root and borrows the layout of object 4, the inline Box in the "right" slot.
  // The reader therefore has to keep the open reference until object 3 has been read, and has to
  // remember layouts by object id.
  const std::vector<std::uint8_t> bytes = Bytes()
      .header(1)
      .library(2, "Lib")
      .u8(5).i32(1).str("Pair").i32(4).str("left").str("right").str("name").str("again")
      .u8s({4, 4, 1, 1}).str("Box").i32(2).str("Box").i32(2).i32(2)
      .ref(3)                                                        // forward: defined at the top level below
      .library(5, "Other")                                           // a library in a member slot
      .u8(5).i32(4).str("Box").i32(1).str("v").u8(0).u8(8).i32(5).i32(1)  // an inline object
      .string(6, "n")
      .ref(6)                                                        // backward, to the string
      .u8(1).i32(3).i32(4).i32(2)                                    // metadata of object 4
      .end()
      .data();
  ReadResult read = MustRead(bytes);
  const ClassObject* root = read.graph.root.AsClass();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->layout().name, "Pair");
  EXPECT_EQ(root->layout().library, "Lib");
  // Object 3 brings its own value 2, while its layout, library included, comes from object 4. So
  // the library is "Other", although the member was declared with library 2, "Lib".
  EXPECT_EQ(IntMember(*root->Find("left"), "v"), 2);
  EXPECT_EQ(root->Find("left")->AsClass()->layout().library, "Other");
  EXPECT_EQ(IntMember(*root->Find("right"), "v"), 1);
  // The string is defined inside the first slot and then named by id from the second; both members
  // must give the same text.
  EXPECT_EQ(*root->Find("name")->AsString(), "n");
  EXPECT_EQ(*root->Find("again")->AsString(), "n");
  // Nothing follows the end record, so the reader must have used up the whole stream.
  EXPECT_EQ(read.consumed, bytes.size());
}

TEST(StreamReader, ListWithNullRunsAndSpareCapacity) {
  // The list says that 2 items are in use, but its array has room for 300. Those slots are filled
  // by an inline object, a reference, a run of ten nulls and a run of 288: 1 + 1 + 10 + 288 = 300.
  // The referenced object 6 follows the array and reuses the layout of object 5.
  const std::vector<std::uint8_t> bytes = Bytes()
      .header(1)
      .library(2, "Lib")
      .u8(5).i32(1).str("Holder").i32(1).str("list").u8(3).str(kBoxList).i32(2)
      .ref(3)
      .u8(4).i32(3).str(kBoxList).i32(3).str("_items").str("_size").str("_version").u8s({4, 0, 0}).str("Box[]").i32(2).u8s({8, 8})
      .ref(4).i32(2).i32(9)
      .u8(7).i32(4).u8(0).i32(1).i32(300).u8(4).str("Box").i32(2)
      .u8(5).i32(5).str("Box").i32(1).str("v").u8(0).u8(8).i32(2).i32(7)  // an element inline
      .ref(6)
      .u8s({13, 10})                                                  // ten nulls
      .u8(14).i32(288)                                                // and 288 more
      .u8(1).i32(6).i32(5).i32(8)
      .end()
      .data();
  ReadResult read = MustRead(bytes);
  const ClassObject* root = read.graph.root.AsClass();
  ASSERT_NE(root, nullptr);
  // Gives the items in use as told by the list's size, 2, and not the spare room behind them.
  const auto items = ListItems(*root->Find("list"));
  ASSERT_TRUE(items.has_value());
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ(IntMember((*items)[0], "v"), 7);
  EXPECT_EQ(IntMember((*items)[1], "v"), 8);
  // The array itself keeps its full length, with the null runs spread out into single elements.
  EXPECT_EQ(root->Find("list")->AsClass()->Find("_items")->AsArray()->elements().size(), 300u);
}

TEST(StreamReader, UntypedMembersAndSingleArrayRecords) {
  // The root record names its members but gives no types, so each value has to say for itself what
  // it is: a primitive with its own kind, a string, or a reference. Arrays 4 and 5 come later at
  // the top level, one of plain floats and one whose elements are records of their own.
  const std::vector<std::uint8_t> bytes = Bytes()
      .header(1)
      .library(2, "Lib")
      .u8(3).i32(1).str("Loose").i32(4).str("a").str("b").str("c").str("d").i32(2)  // class with members, no types
      .u8s({8, 8}).i32(42)                                                          // a typed primitive
      .string(3, "s")
      .ref(4)
      .ref(5)
      .u8(15).i32(4).i32(3).u8(11).f32(0.5f).f32(1.5f).f32(2.5f)
      .u8(16).i32(5).i32(3).u8s({8, 1, 1}).null().string(6, "t")
      .end()
      .u8s({0xDE, 0xAD})                                                            // trailing bytes stay unread
      .data();
  ReadResult read = MustRead(bytes);
  const ClassObject* root = read.graph.root.AsClass();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Find("a")->AsInteger(), 42);
  EXPECT_EQ(*root->Find("b")->AsString(), "s");
  const ArrayObject* floats = root->Find("c")->AsArray();
  ASSERT_NE(floats, nullptr);
  ASSERT_EQ(floats->elements().size(), 3u);
  // 2.5 has an exact float form, so the comparison needs no tolerance.
  EXPECT_EQ(floats->elements()[2].AsNumber(), 2.5);
  const ArrayObject* objects = root->Find("d")->AsArray();
  ASSERT_NE(objects, nullptr);
  EXPECT_EQ(objects->elements()[0].AsBool(), true);
  EXPECT_TRUE(objects->elements()[1].isNull());
  EXPECT_EQ(*objects->elements()[2].AsString(), "t");
  // The two bytes after the end record are not an error; consumed tells the caller where the graph
  // stopped.
  EXPECT_EQ(read.consumed, bytes.size() - 2);
}

// A valid stream for the corruption cases below: root with a string, an inline enum-like value
// type, a reference to a list and an array with a null run.
std::vector<std::uint8_t> ValidStream() {
  // Objects 5, 6 and 7 are each referenced before they are defined, and the inline value has a
  // negative id. The array of 4 is one reference and a run of 3 nulls, and the list counts 1 item
  // in use. A change here also affects the limits test, which relies on how much this stream
  // holds.
  return Bytes()
      .header(1)
      .library(2, "Lib")
      .u8(5).i32(1).str("Root").i32(3).str("s").str("e").str("list").u8s({1, 4, 3}).str("E").i32(2).str(kBoxList).i32(2)
      .string(3, "text")
      .u8(5).i32(-4).str("E").i32(1).str("value__").u8(0).u8(8).i32(2).i32(4)
      .ref(5)
      .u8(4).i32(5).str(kBoxList).i32(3).str("_items").str("_size").str("_version").u8s({4, 0, 0}).str("Box[]").i32(2).u8s({8, 8})
      .ref(6).i32(1).i32(1)
      .u8(7).i32(6).u8(0).i32(1).i32(4).u8(4).str("Box").i32(2).ref(7).u8s({13, 3})
      .u8(5).i32(7).str("Box").i32(1).str("v").u8(0).u8(8).i32(2).i32(3)
      .end()
      .data();
}

TEST(StreamReader, EveryTruncationAndByteFlipFailsCleanlyOrReadsAGraph) {
  const std::vector<std::uint8_t> valid = ValidStream();
  // The untouched stream has to read well first, otherwise the failures below would prove nothing.
  ASSERT_TRUE(ReadGraph(valid).ok()) << ReadGraph(valid).error;
  for (std::size_t n = 0; n < valid.size(); ++n) {
    std::vector<std::uint8_t> prefix(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(n));
    ReadResult read = ReadGraph(prefix);
    // A prefix lacks at least the last byte of the stream, so none may pass as complete.
    EXPECT_FALSE(read.ok()) << "prefix of " << n << " bytes";
    // A failed read must not hand out the part of the graph it had already built.
    EXPECT_TRUE(read.graph.root.isNull());
  }
  for (std::size_t i = 0; i < valid.size(); ++i) {
    // The masks are combined by exclusive or: none, the lowest bit, all but the highest, the
    // highest alone and all eight bits. A mask of zero leaves the stream as it was.
    for (std::uint8_t flip : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      std::vector<std::uint8_t> bytes = valid;
      bytes[i] ^= flip;
      ReadResult read = ReadGraph(bytes);
      // A changed byte in a name or a number can still give a well-formed stream, so success is
      // allowed. What must hold then is that the reader did not count more bytes than it was
      // given.
      if (read.ok()) {
        EXPECT_LE(read.consumed, bytes.size());
      }
    }
  }
}

// One faulty stream: build writes it into an empty Bytes, and error is a piece of the message
// expected from the reader, not the whole text.
struct BrokenCase {
  const char* name;
  std::function<void(Bytes&)> build;
  const char* error;
};

TEST(StreamReader, BrokenStreamsAreErrors) {
  // Writes only the header, which makes object 1 the root, and library 2; the record at fault is
  // added by the case itself.
  const auto rootClass = [](Bytes& b) { b.header(1).library(2, "Lib"); };
  // Counts and lengths are claims that the reader must check before trusting them. The overlong
  // length sets a bit in its fifth byte, 0x10 shifted by 28, which is 2^32 and too large for 32
  // bits. The array of 0x7FFFFFFF nulls takes a few bytes to write, so the bytes left cannot bound
  // it and the value limit has to. By contrast, 1 << 30 members or 1000 integers are refused
  // because the stream is too short to hold them.
  const std::vector<BrokenCase> cases = {
      {"no header", [](Bytes& b) { b.library(2, "Lib").end(); }, "no stream header"},
      {"other version", [](Bytes& b) { b.u8(0).i32(1).i32(-1).i32(2).i32(0).end(); }, "unsupported stream version"},
      {"overlong length",
       [&](Bytes& b) { rootClass(b); b.u8(6).i32(1).u8s({0x80, 0x80, 0x80, 0x80, 0x10}); }, "string length out of range"},
      {"string past the end", [&](Bytes& b) { rootClass(b); b.u8(6).i32(1).u8(50).u8s({'a', 'b'}); }, "past the end"},
      {"negative member count", [&](Bytes& b) { rootClass(b); b.u8(5).i32(1).str("X").i32(-1); }, "negative member count"},
      {"huge member count", [&](Bytes& b) { rootClass(b); b.u8(5).i32(1).str("X").i32(1 << 30); }, "past the end"},
      {"array beyond the value limit",
       [&](Bytes& b) { rootClass(b); b.u8(16).i32(1).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).end(); }, "value limit"},
      {"primitive array past the end", [&](Bytes& b) { rootClass(b); b.u8(15).i32(1).i32(1000).u8(8).i32(1); }, "past the end"},
      {"null run past the array", [&](Bytes& b) { rootClass(b); b.u8(16).i32(1).i32(2).u8s({13, 3}).end(); }, "null run past"},
      {"null run in a member",
       [&](Bytes& b) { rootClass(b); b.u8(5).i32(1).str("X").i32(1).str("a").u8(1).i32(2).u8s({13, 2}).end(); }, "null run outside"},
      {"unknown reference",
       [&](Bytes& b) { rootClass(b); b.u8(5).i32(1).str("X").i32(1).str("a").u8(1).i32(2).ref(99).end(); }, "unknown object 99"},
      {"id defined twice", [&](Bytes& b) { rootClass(b); b.string(1, "a").string(1, "b").end(); }, "defined twice"},
      {"unknown metadata", [&](Bytes& b) { rootClass(b); b.u8(1).i32(1).i32(42).end(); }, "unknown metadata"},
      {"unknown library", [&](Bytes& b) { rootClass(b); b.u8(5).i32(1).str("X").i32(0).i32(7).end(); }, "unknown library"},
      {"bad primitive kind",
       [&](Bytes& b) { rootClass(b); b.u8(5).i32(1).str("X").i32(1).str("a").u8(0).u8(17).i32(2).end(); }, "bad primitive"},
      {"bad member kind",
       [&](Bytes& b) { rootClass(b); b.u8(5).i32(1).str("X").i32(1).str("a").u8(9).i32(2).end(); }, "bad member type"},
      {"missing root", [&](Bytes& b) { rootClass(b); b.string(3, "a").end(); }, "root object is missing"},
      {"reference at the top", [&](Bytes& b) { rootClass(b); b.ref(1).end(); }, "unexpected record"},
      {"method call", [&](Bytes& b) { rootClass(b); b.u8(21).end(); }, "unexpected record"},
      {"no message end", [&](Bytes& b) { rootClass(b); b.string(1, "a"); }, "truncated"},
      {"nesting too deep",
       [&](Bytes& b) {
         rootClass(b);
         b.u8(5).i32(1).str("N").i32(1).str("n").u8(2).i32(2);
         // Each round puts a new object into the open member slot of the one before, with object
         // 1's layout and ids from 2 to 101. No slot is ever closed, so the depth limit has to
         // stop the reader before it reaches the end of the bytes, which would give another
         // message.
         for (int i = 0; i < 100; ++i) b.u8(1).i32(2 + i).i32(1);
       },
       "nest too deeply"},
  };
  for (const BrokenCase& c : cases) {
    Bytes bytes;
    c.build(bytes);
    // Read with the default limits, which the cases on nesting and on the value limit depend on.
    ReadResult read = ReadGraph(bytes.data());
    EXPECT_FALSE(read.ok()) << c.name;
    // Checks the reason as well as the failure, so a stream refused for some other fault does not
    // pass.
    EXPECT_NE(read.error.find(c.error), std::string::npos) << c.name << ": " << read.error;
  }
}

TEST(StreamReader, LimitsAreTheCallers) {
  const std::vector<std::uint8_t> valid = ValidStream();
  // The same stream passes or fails by the caller's numbers alone. The second line lowers just the
  // second limit, to 4; the third sets the first to 0 and leaves the second ample at 1000, so each
  // failure has a single cause.
  EXPECT_TRUE(ReadGraph(valid, ReadLimits{64, 12}).ok());
  EXPECT_FALSE(ReadGraph(valid, ReadLimits{64, 4}).ok());
  EXPECT_FALSE(ReadGraph(valid, ReadLimits{0, 1000}).ok());
}

TEST(StreamReader, WriterOutputReadsBackToTheSameStream) {
  ReadResult read = MustRead(ValidStream());
  // The writer may lay the graph out differently from the handwritten stream, so its bytes are not
  // compared with that input. Instead its output is read and written once more, and the two
  // outputs must match byte for byte.
  WriteResult again = WriteGraph(read.graph);
  ASSERT_TRUE(again.ok()) << again.error;
  ReadResult twice = MustRead(again.bytes);
  EXPECT_EQ(WriteGraph(twice.graph).bytes, again.bytes);
}

}  // namespace
}  // namespace engine::serial
