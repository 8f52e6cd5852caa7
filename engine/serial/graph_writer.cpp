/*
 * Turns an in-memory object graph into a binary object stream. Write gives the root an id and a
 * place in a queue, then drains the queue; IdOf queues an object on first sight, while the slot
 * that led to it holds only a reference. Unboxed value types are the exception and are written in
 * place. The first error stops the work, and WriteGraph then drops the bytes already produced.
 */
#include <deque>
#include <limits>
#include <unordered_map>

#include "engine/serial/graph_io.h"
#include "engine/serial/stream_writer.h"

namespace engine::serial {
namespace {

// Counts inline value types below a queued object, which starts at 0: depth 64 is still written
// and 65 fails. Without the limit a value type that held itself in an unboxed slot would recurse
// without end.
constexpr int kMaxInlineDepth = 64;

class GraphWriter {
 public:
  explicit GraphWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  std::string Write(const Graph& graph) {
    const Value& root = graph.root;
    if (root.kind() == Value::Kind::String) {
      const std::int32_t id = out_.NextId();
      out_.Header(id);
      out_.ObjectString(id, *root.AsString());
      out_.MessageEnd();
      return {};
    }
    const Object* object = root.AsObject();
    if (!object) return "the root is neither an object nor a string";
    const std::int32_t rootId = IdOf(*object);
    out_.Header(rootId);
    while (!queue_.empty() && error_.empty()) {
      auto [next, id] = queue_.front();
      queue_.pop_front();
      WriteObject(*next, id, 0);
    }
    if (!error_.empty()) return error_;
    out_.MessageEnd();
    return {};
  }

 private:
  std::int32_t IdOf(const Object& object) {
    // Keyed by address: an object reached twice, or through a cycle, keeps its first id and is
    // queued once. The 0 is a placeholder, replaced at once, so that no id is drawn for an object
    // already known.
    auto [it, added] = ids_.try_emplace(&object, 0);
    if (added) {
      it->second = out_.NextId();
      queue_.emplace_back(&object, it->second);
    }
    return it->second;
  }

  void Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
  }

  void WriteObject(const Object& object, std::int32_t id, int depth) {
    if (depth > kMaxInlineDepth) return Fail("value types nest too deeply");
    if (object.kind() == Object::Kind::Class) {
      WriteClass(static_cast<const ClassObject&>(object), id, depth);
    } else {
      WriteArray(static_cast<const ArrayObject&>(object), id, depth);
    }
  }

  void WriteClass(const ClassObject& object, std::int32_t id, int depth) {
    const ClassLayout& layout = object.layout();
    // The loop below indexes memberTypes and memberNames together, so a layout without a type for
    // each name must be refused before the record is begun.
    if (layout.memberTypes.size() != layout.memberNames.size()) return Fail("class " + layout.name + " lacks member types");
    out_.ClassRecord(id, layout);
    auto values = object.values();
    for (std::size_t i = 0; i < values.size() && error_.empty(); ++i) {
      WriteSlot(layout.memberTypes[i], values[i], depth, layout.memberNames[i]);
    }
  }

  void WriteSlot(const TypeSpec& declared, const Value& value, int depth, std::string_view where) {
    if (declared.kind == BinaryType::Primitive) {
      // A primitive slot stores the value with no kind beside it, so the value must match the
      // declared kind exactly; an Int32 is not widened for an Int64 slot. A null fails here too.
      if (value.kind() != Value::Kind::Primitive || value.primitiveType() != declared.primitive) {
        return Fail("member " + std::string(where) + " must hold a " + std::string(PrimitiveTypeName(declared.primitive)));
      }
      out_.Primitive(value.primitiveType(), value.bits(), value.AsString());
      return;
    }
    switch (value.kind()) {
      case Value::Kind::Null:
        out_.Null();
        return;
      case Value::Kind::String:
        out_.StringValue(*value.AsString());
        return;
      case Value::Kind::Primitive:
        if (declared.kind != BinaryType::Object) return Fail("member " + std::string(where) + " holds a primitive");
        out_.MemberPrimitiveTyped(value.primitiveType(), value.bits(), value.AsString());
        return;
      case Value::Kind::Object:
        break;
    }
    const Object& object = *value.AsObject();
    const ClassObject* inlineClass = value.AsClass();
    const bool boxed = declared.kind == BinaryType::Object || declared.kind == BinaryType::ObjectArray;
    if (inlineClass && inlineClass->layout().valueType && !boxed) {
      // An inline value type takes a fresh id, negated, and is not entered in ids_, so an object
      // met in two such slots is written out twice.
      const std::int32_t id = -out_.NextId();
      WriteObject(object, id, depth + 1);
      return;
    }
    out_.Reference(IdOf(object));
  }

  void WriteArray(const ArrayObject& array, std::int32_t id, int depth) {
    const TypeSpec& element = array.elementType();
    auto elements = array.elements();
    if (elements.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return Fail("array too long");
    const auto length = static_cast<std::int32_t>(elements.size());
    const bool single = array.lengths().size() == 1 && array.shape() == BinaryArrayType::Single;
    if (single && element.kind == BinaryType::Primitive) {
      out_.ArraySinglePrimitive(id, length, element.primitive);
      for (const Value& v : elements) {
        if (v.kind() != Value::Kind::Primitive || v.primitiveType() != element.primitive) return Fail("array element of the wrong kind");
        out_.Primitive(v.primitiveType(), v.bits(), v.AsString());
      }
      return;
    }
    if (single && element.kind == BinaryType::String) {
      out_.ArraySingleString(id, length);
    } else if (single && element.kind == BinaryType::Object) {
      out_.ArraySingleObject(id, length);
    } else {
      out_.BinaryArray(id, array.shape(), array.lengths(), array.lowerBounds(), element);
    }
    // Runs of nulls are gathered and handed over in one call before the next written element. For
    // a, null, null, b the calls are Nulls(0), a, Nulls(2), b and a last Nulls(0). A null among
    // primitives is not counted; it goes to WriteSlot, which rejects it.
    std::size_t nulls = 0;
    for (const Value& v : elements) {
      if (v.isNull() && element.kind != BinaryType::Primitive) {
        ++nulls;
        continue;
      }
      out_.Nulls(nulls);
      nulls = 0;
      WriteSlot(element, v, depth, "array element");
      if (!error_.empty()) return;
    }
    out_.Nulls(nulls);
  }

  StreamWriter out_;
  std::unordered_map<const Object*, std::int32_t> ids_;
  std::deque<std::pair<const Object*, std::int32_t>> queue_;
  std::string error_;
};

}  // namespace

WriteResult WriteGraph(const Graph& graph) {
  WriteResult result;
  GraphWriter writer(result.bytes);
  result.error = writer.Write(graph);
  if (!result.ok()) result.bytes.clear();
  return result;
}

}  // namespace engine::serial
