/*
 * Parses a binary object stream into a Graph in one forward pass. After the header, ReadAll takes
 * records until the message end, and nested records recurse through Slot, ObjectRecord and the
 * class or array readers, which create objects in the graph and fill their slots. Objects,
 * strings, libraries and class layouts are kept in tables by id. References may point forward, so
 * they are queued and resolved after the last record. Each step returns false on failure, and the
 * first error is the one reported.
 */
#include <cstring>
#include <limits>
#include <unordered_map>

#include "engine/serial/graph_io.h"

namespace engine::serial {
namespace {

// Good for a single Read: position, budget and tables are not reset. It keeps a pointer to the
// bytes and a reference to the graph, so both must outlive it.
class GraphReader {
 public:
  GraphReader(std::span<const std::uint8_t> bytes, const ReadLimits& limits, Graph& graph)
      : data_(bytes.data()), size_(bytes.size()), limits_(limits), budget_(limits.maxValues), graph_(graph) {}

  // Returns the error, empty on success.
  std::string Read(std::size_t& consumed) {
    // consumed is written only on success; on failure the text carries the byte position noted by
    // Fail.
    if (ReadAll()) {
      consumed = pos_;
      return {};
    }
    return error_ + " (at byte " + std::to_string(errorAt_) + ")";
  }

 private:
  // What an object id stands for: a graph object, or a string when object is null.
  struct Target {
    Object* object = nullptr;
    std::shared_ptr<const std::string> text;
  };

  // Returns false so that callers can fail and return in one statement. Only the first message and
  // its position are kept, so failures reported further up the call chain cannot hide the cause.
  bool Fail(std::string message) {
    if (error_.empty()) {
      error_ = std::move(message);
      errorAt_ = pos_;
    }
    return false;
  }

  // Cannot wrap, because each read checks the bounds before moving pos_.
  std::size_t Remaining() const { return size_ - pos_; }

  bool U8(std::uint8_t& v) {
    if (pos_ >= size_) return Fail("truncated stream");
    v = data_[pos_++];
    return true;
  }

  template <class U>
  bool Fixed(U& v) {
    if (Remaining() < sizeof(U)) return Fail("truncated stream");
    // Copying bytes avoids an unaligned load, since fields follow each other in the stream without
    // padding.
    std::memcpy(&v, data_ + pos_, sizeof(U));
    pos_ += sizeof(U);
    return true;
  }

  bool I32(std::int32_t& v) { return Fixed(v); }

  // Rejects negatives here so that callers can cast the result to size_t without getting a huge
  // number.
  bool Count(std::int32_t& v, const char* what) {
    if (!I32(v)) return false;
    if (v < 0) return Fail(std::string("negative ") + what);
    return true;
  }

  // Reads a length in groups of 7 bits, lowest first, where the top bit means that more follow;
  // then the bytes of the text. 0x96 0x01 gives 0x16 + (1 << 7) = 150.
  bool Lps(std::string& out) {
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
      std::uint8_t b = 0;
      if (!U8(b)) return false;
      if (i == 4) {
        // Four groups fill 28 bits, so the fifth byte may add only three more; this keeps the
        // length within 31 bits and ends the loop.
        if (b > 0x07) return Fail("string length out of range");
        length |= static_cast<std::uint32_t>(b) << 28;
        break;
      }
      length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    // Checked before the assignment, so a false length cannot cause a large allocation.
    if (length > Remaining()) return Fail("string runs past the end of the stream");
    out.assign(reinterpret_cast<const char*>(data_ + pos_), length);
    pos_ += length;
    return true;
  }

  // Charges one shared budget for class members and array elements alike, so many small objects
  // are limited just as one large one is. Comparing before subtracting keeps budget_ from
  // wrapping.
  bool Take(std::size_t count) {
    if (count > budget_) return Fail("object graph exceeds the value limit");
    budget_ -= count;
    return true;
  }

  // Strings, classes and arrays share one id space; a second definition fails instead of replacing
  // the first, which keeps references unambiguous.
  bool Register(std::int32_t id, Target target) {
    if (id == 0) return Fail("object id 0");
    if (!objects_.try_emplace(id, std::move(target)).second) return Fail("object id " + std::to_string(id) + " defined twice");
    return true;
  }

  bool ReadHeader() {
    std::uint8_t type = 0;
    if (!U8(type)) return false;
    if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) return Fail("no stream header");
    std::int32_t headerId = 0, major = 0, minor = 0;
    // The root id is only remembered here, as its object has not been read yet; ReadAll looks it
    // up at the end. headerId is read to move past it and is not checked.
    if (!I32(rootId_) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
    if (major != 1 || minor != 0) return Fail("unsupported stream version");
    return true;
  }

  bool ReadLibrary() {
    std::int32_t id = 0;
    std::string name;
    if (!I32(id) || !Lps(name)) return false;
    if (!libraries_.try_emplace(id, std::move(name)).second) return Fail("library id defined twice");
    return true;
  }

  // A library must be defined before the record that names it, unlike objects, which may be
  // referred to ahead of their definition.
  bool LibraryName(std::int32_t id, std::string& out) {
    auto it = libraries_.find(id);
    if (it == libraries_.end()) return Fail("unknown library id " + std::to_string(id));
    out = it->second;
    return true;
  }

  bool PrimitiveCode(PrimitiveType& out) {
    std::uint8_t code = 0;
    if (!U8(code)) return false;
    if (!IsValidPrimitive(code)) return Fail("bad primitive type " + std::to_string(code));
    out = static_cast<PrimitiveType>(code);
    return true;
  }

  // Reads the extra data that follows a type code. Kinds that fall to the default have none and
  // consume no bytes.
  bool TypeInfo(BinaryType kind, TypeSpec& out) {
    out.kind = kind;
    switch (kind) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        return PrimitiveCode(out.primitive);
      case BinaryType::SystemClass:
        return Lps(out.className);
      case BinaryType::Class: {
        std::int32_t library = 0;
        return Lps(out.className) && I32(library) && LibraryName(library, out.library);
      }
      default:
        return true;
    }
  }

  bool BinaryTypeCode(BinaryType& out) {
    std::uint8_t code = 0;
    if (!U8(code)) return false;
    if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) return Fail("bad member type " + std::to_string(code));
    out = static_cast<BinaryType>(code);
    return true;
  }

  // Reads a bare value with no record code and widens it to the 64-bit form Value::Raw expects:
  // signed types are sign-extended, the others zero-extended.
  bool Primitive(PrimitiveType type, Value& out) {
    std::uint64_t bits = 0;
    switch (type) {
      case PrimitiveType::Boolean: {
        std::uint8_t b = 0;
        if (!U8(b)) return false;
        // Any nonzero byte becomes 1.
        bits = b != 0;
        break;
      }
      case PrimitiveType::Char:
        if (!Utf8Char(bits)) return false;
        break;
      case PrimitiveType::Decimal: {
        std::string text;
        if (!Lps(text)) return false;
        out = Value::Decimal(std::move(text));
        return true;
      }
      case PrimitiveType::Byte: {
        std::uint8_t v = 0;
        if (!U8(v)) return false;
        bits = v;
        break;
      }
      case PrimitiveType::SByte: {
        std::int8_t v = 0;
        if (!Fixed(v)) return false;
        bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
        break;
      }
      case PrimitiveType::Int16: {
        std::int16_t v = 0;
        if (!Fixed(v)) return false;
        bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
        break;
      }
      case PrimitiveType::UInt16: {
        std::uint16_t v = 0;
        if (!Fixed(v)) return false;
        bits = v;
        break;
      }
      case PrimitiveType::Int32: {
        std::int32_t v = 0;
        if (!Fixed(v)) return false;
        bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(v));
        break;
      }
      case PrimitiveType::UInt32:
      // Kept as its 32-bit pattern, which is the form Value::Single stores too.
      case PrimitiveType::Single: {
        std::uint32_t v = 0;
        if (!Fixed(v)) return false;
        bits = v;
        break;
      }
      case PrimitiveType::Int64:
      case PrimitiveType::UInt64:
      case PrimitiveType::Double:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime:
        if (!Fixed(bits)) return false;
        break;
      default:
        return Fail("bad primitive type");
    }
    out = Value::Raw(type, bits);
    return true;
  }

  // The lead byte tells how many continuation bytes follow, each adding 6 bits: 0xC3 0xA9 gives (3
  // << 6) | 0x29 = 0xE9. A stray continuation byte as lead is refused.
  bool Utf8Char(std::uint64_t& out) {
    std::uint8_t lead = 0;
    if (!U8(lead)) return false;
    int extra = 0;
    std::uint32_t cp = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      cp = lead & 0x07;
    } else {
      return Fail("bad UTF-8 in a char");
    }
    for (int i = 0; i < extra; ++i) {
      std::uint8_t b = 0;
      if (!U8(b)) return false;
      if ((b & 0xC0) != 0x80) return Fail("bad UTF-8 in a char");
      cp = (cp << 6) | (b & 0x3F);
    }
    out = cp;
    return true;
  }

  // Keeps the address of the slot, which holds because objects live on the heap and their value
  // vectors are not resized after construction. It returns true so that it can end a condition
  // chain.
  bool Defer(Value& slot, std::int32_t id) {
    fixups_.emplace_back(&slot, id);
    return true;
  }

  // One member or element that is not of a primitive type. `nullRun` receives the length of a
  // run of nulls where runs are allowed (array elements), and is null elsewhere.
  bool Slot(Value& slot, int depth, std::size_t* nullRun) {
    // Loops because library records may come before the record that fills the slot; they are taken
    // in and the next code is read.
    for (;;) {
      std::uint8_t code = 0;
      if (!U8(code)) return false;
      switch (static_cast<RecordType>(code)) {
        case RecordType::BinaryLibrary:
          if (!ReadLibrary()) return false;
          continue;
        case RecordType::ObjectNull:
          slot = Value::Null();
          return true;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          if (!nullRun) return Fail("null run outside an array");
          std::int32_t count = 0;
          if (code == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)) {
            std::uint8_t small = 0;
            if (!U8(small)) return false;
            count = small;
          } else if (!Count(count, "null count")) {
            return false;
          }
          // Elements takes a run of 0 to mean that a single slot was filled, so an empty run must
          // not get through.
          if (count == 0) return Fail("empty null run");
          *nullRun = static_cast<std::size_t>(count);
          slot = Value::Null();
          return true;
        }
        case RecordType::MemberReference: {
          std::int32_t id = 0;
          return I32(id) && Defer(slot, id);
        }
        case RecordType::MemberPrimitiveTyped: {
          PrimitiveType type{};
          return PrimitiveCode(type) && Primitive(type, slot);
        }
        case RecordType::BinaryObjectString:
          return ObjectString(slot);
        default: {
          Object* object = nullptr;
          // This is where depth grows: one level for each class or array stored inline in another.
          if (!ObjectRecord(code, depth + 1, object)) return false;
          slot = Value::Ref(*object);
          return true;
        }
      }
    }
  }

  bool ObjectString(Value& slot) {
    std::int32_t id = 0;
    std::string text;
    if (!I32(id) || !Lps(text)) return false;
    auto handle = std::make_shared<const std::string>(std::move(text));
    // Registered before the handle is moved into the slot, so the table and the slot share one
    // text.
    if (!Register(id, Target{nullptr, handle})) return false;
    slot = Value::String(std::move(handle));
    return true;
  }

  // Members declared primitive are stored as bare values; for the rest a record code comes first.
  // Null runs are not accepted among members.
  bool Member(const TypeSpec& type, Value& slot, int depth) {
    if (type.kind == BinaryType::Primitive) return Primitive(type.primitive, slot);
    return Slot(slot, depth, nullptr);
  }

  bool ClassValues(ClassObject& object, int depth) {
    const ClassLayout& layout = object.layout();
    auto values = object.values();
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (!Member(layout.memberTypes[i], values[i], depth)) return false;
    }
    return true;
  }

  // Either defines a new class layout or, for ClassWithId, reuses the one first stored under
  // another object's id. Both ways then create the object and read its values.
  bool ClassRecord(RecordType type, int depth, Object*& out) {
    std::int32_t id = 0;
    std::shared_ptr<const ClassLayout> layout;
    if (type == RecordType::ClassWithId) {
      std::int32_t metadataId = 0;
      if (!I32(id) || !I32(metadataId)) return false;
      auto it = layouts_.find(metadataId);
      if (it == layouts_.end()) return Fail("class refers to unknown metadata " + std::to_string(metadataId));
      layout = it->second;
    } else {
      auto made = std::make_shared<ClassLayout>();
      std::int32_t count = 0;
      if (!I32(id) || !Lps(made->name) || !Count(count, "member count")) return false;
      // Each name takes at least its one length byte, so a larger count cannot be valid; checking
      // first bounds the resize below.
      if (static_cast<std::size_t>(count) > Remaining()) return Fail("member count runs past the end of the stream");
      made->memberNames.resize(static_cast<std::size_t>(count));
      for (std::string& name : made->memberNames) {
        if (!Lps(name)) return false;
      }
      // Records without types leave these at the default Object kind, so each member is then read
      // through Slot.
      made->memberTypes.resize(made->memberNames.size());
      const bool typed = type == RecordType::ClassWithMembersAndTypes || type == RecordType::SystemClassWithMembersAndTypes;
      if (typed) {
        // The stream holds all the type codes first and then all the extra data, hence two passes.
        for (TypeSpec& memberType : made->memberTypes) {
          if (!BinaryTypeCode(memberType.kind)) return false;
        }
        for (TypeSpec& memberType : made->memberTypes) {
          if (!TypeInfo(memberType.kind, memberType)) return false;
        }
      }
      if (type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers) {
        std::int32_t library = 0;
        if (!I32(library) || !LibraryName(library, made->library)) return false;
      }
      // A negative id marks an instance of a value type, and the layout remembers that.
      made->valueType = id < 0;
      layout = made;
      // Stored before the values are read, so that an object nested in this one can already reuse
      // the layout.
      if (!layouts_.try_emplace(id, layout).second) return Fail("class metadata id defined twice");
    }
    if (!Take(layout->memberNames.size())) return false;
    // Every value takes at least one byte. A short ClassWithId record can name a layout with many
    // members, so this is checked again before the slots are allocated.
    if (layout->memberNames.size() > Remaining()) return Fail("class values run past the end of the stream");
    ClassObject& object = graph_.NewClass(layout);
    // The id is taken before the members are read, so a nested record cannot claim the same one.
    if (!Register(id, Target{&object, nullptr})) return false;
    out = &object;
    return ClassValues(object, depth);
  }

  // Slots start out null, so a run of nulls only needs to move the index. With 10 slots, a run of
  // 5 at index 3 continues at index 8.
  bool Elements(ArrayObject& array, int depth) {
    const TypeSpec& element = array.elementType();
    auto slots = array.elements();
    if (element.kind == BinaryType::Primitive) {
      const int size = PrimitiveSize(element.primitive);
      if (slots.size() > Remaining() / static_cast<std::size_t>(size > 0 ? size : 1)) {
        return Fail("array runs past the end of the stream");
      }
      for (Value& slot : slots) {
        if (!Primitive(element.primitive, slot)) return false;
      }
      return true;
    }
    for (std::size_t i = 0; i < slots.size();) {
      std::size_t run = 0;
      if (!Slot(slots[i], depth, &run)) return false;
      if (run == 0) {
        ++i;
        continue;
      }
      // The run counts the slot at i as well, so it may equal but not exceed what is left from i.
      if (run > slots.size() - i) return Fail("null run past the end of the array");
      i += run;
    }
    return true;
  }

  bool NewArray(std::int32_t id, TypeSpec element, std::vector<std::int32_t> lengths, std::vector<std::int32_t> lower,
                BinaryArrayType shape, int depth, Object*& out) {
    std::size_t total = 1;
    for (std::int32_t n : lengths) {
      // Dividing the limit avoids overflow in the product. With a limit of 1048576 and lengths
      // {2048, 1024}, the second step compares 2048 with 1024 and fails. The test for 0 guards the
      // division.
      if (n != 0 && total > limits_.maxValues / static_cast<std::size_t>(n)) return Fail("object graph exceeds the value limit");
      total *= static_cast<std::size_t>(n);
    }
    if (!Take(total)) return false;
    if (element.kind == BinaryType::Primitive) {
      const int size = PrimitiveSize(element.primitive);
      // Checked before allocation. Where PrimitiveSize gives nothing positive, one byte per
      // element is taken as the least. Other element kinds are held by the budget alone, as a null
      // run can cover many elements in a few bytes.
      if (total > Remaining() / static_cast<std::size_t>(size > 0 ? size : 1)) return Fail("array runs past the end of the stream");
    }
    ArrayObject& array = graph_.NewArray(std::move(element), std::move(lengths), std::move(lower), shape);
    if (!Register(id, Target{&array, nullptr})) return false;
    out = &array;
    return Elements(array, depth);
  }

  bool BinaryArrayRecord(int depth, Object*& out) {
    std::int32_t id = 0, rank = 0;
    std::uint8_t shapeCode = 0;
    if (!I32(id) || !U8(shapeCode) || !I32(rank)) return false;
    if (shapeCode > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) return Fail("bad array shape");
    if (rank < 1 || rank > 32) return Fail("bad array rank");
    const auto shape = static_cast<BinaryArrayType>(shapeCode);
    std::vector<std::int32_t> lengths(static_cast<std::size_t>(rank));
    for (std::int32_t& n : lengths) {
      if (!Count(n, "array length")) return false;
    }
    // Of the shapes without lower bounds, only the rectangular one may have more than one
    // dimension.
    const bool single = shape == BinaryArrayType::Single || shape == BinaryArrayType::Jagged;
    if (single && rank != 1) return Fail("bad array rank");
    std::vector<std::int32_t> lower;
    if (shape == BinaryArrayType::SingleOffset || shape == BinaryArrayType::JaggedOffset ||
        shape == BinaryArrayType::RectangularOffset) {
      // Only the offset shapes store lower bounds, one per dimension. They may be negative, so
      // they are read without the check used for lengths.
      lower.assign(lengths.size(), 0);
      for (std::int32_t& n : lower) {
        if (!I32(n)) return false;
      }
    }
    TypeSpec element;
    if (!BinaryTypeCode(element.kind) || !TypeInfo(element.kind, element)) return false;
    return NewArray(id, std::move(element), std::move(lengths), std::move(lower), shape, depth, out);
  }

  bool SingleArrayRecord(RecordType type, int depth, Object*& out) {
    std::int32_t id = 0, length = 0;
    if (!I32(id) || !Count(length, "array length")) return false;
    TypeSpec element;
    if (type == RecordType::ArraySinglePrimitive) {
      element.kind = BinaryType::Primitive;
      if (!PrimitiveCode(element.primitive)) return false;
    } else {
      element.kind = type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
    }
    return NewArray(id, std::move(element), {length}, {}, BinaryArrayType::Single, depth, out);
  }

  bool ObjectRecord(std::uint8_t code, int depth, Object*& out) {
    // Nesting is recursion here, so this limit also bounds the use of the call stack. Top-level
    // records have depth 0, and a depth equal to the limit is still allowed.
    if (depth > limits_.maxDepth) return Fail("records nest too deeply");
    switch (static_cast<RecordType>(code)) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
        return ClassRecord(static_cast<RecordType>(code), depth, out);
      case RecordType::BinaryArray:
        return BinaryArrayRecord(depth, out);
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString:
        return SingleArrayRecord(static_cast<RecordType>(code), depth, out);
      default:
        return Fail("unexpected record type " + std::to_string(code));
    }
  }

  // The tables and the graph are filled up to the message end; only then are references and the
  // root resolved, since the objects they name may come anywhere in the stream.
  bool ReadAll() {
    if (!ReadHeader()) return false;
    for (;;) {
      std::uint8_t code = 0;
      if (!U8(code)) return false;
      const auto type = static_cast<RecordType>(code);
      if (type == RecordType::MessageEnd) break;
      if (type == RecordType::BinaryLibrary) {
        if (!ReadLibrary()) return false;
        continue;
      }
      if (type == RecordType::BinaryObjectString) {
        // A top-level string belongs to no slot; it is reached through its id, so only the
        // registration matters.
        Value ignored;
        if (!ObjectString(ignored)) return false;
        continue;
      }
      Object* object = nullptr;
      if (!ObjectRecord(code, 0, object)) return false;
    }
    // An id may name a string or an object, and objects that refer to each other work because all
    // of them exist by now.
    for (auto& [slot, id] : fixups_) {
      auto it = objects_.find(id);
      if (it == objects_.end()) return Fail("reference to unknown object " + std::to_string(id));
      *slot = it->second.object ? Value::Ref(*it->second.object) : Value::String(it->second.text);
    }
    auto root = objects_.find(rootId_);
    if (root == objects_.end()) return Fail("the root object is missing");
    graph_.root = root->second.object ? Value::Ref(*root->second.object) : Value::String(root->second.text);
    return true;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  ReadLimits limits_;
  // Values that may still be created, counted down by Take.
  std::size_t budget_;
  Graph& graph_;
  std::int32_t rootId_ = 0;
  std::string error_;
  std::size_t errorAt_ = 0;
  std::unordered_map<std::int32_t, std::string> libraries_;
  // Keyed by the id of the object whose record defined the layout.
  std::unordered_map<std::int32_t, std::shared_ptr<const ClassLayout>> layouts_;
  std::unordered_map<std::int32_t, Target> objects_;
  // Slots waiting for an object, each with the id it refers to.
  std::vector<std::pair<Value*, std::int32_t>> fixups_;
};

}  // namespace

ReadResult ReadGraph(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  ReadResult result;
  GraphReader reader(bytes, limits, result.graph);
  result.error = reader.Read(result.consumed);
  // Objects read before the error are dropped, so a caller sees an empty graph with a null root.
  if (!result.ok()) result.graph = Graph();
  return result;
}

}  // namespace engine::serial
