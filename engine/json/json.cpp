#include "engine/json/json.h"

#include <vector>

#include "engine/json/member_index.h"

namespace engine::json::detail {

void Fail(const Path& path, std::string_view what) {
  std::vector<std::string_view> names;
  for (const Path* p = &path; p; p = p->parent) {
    if (!p->name.empty()) names.push_back(p->name);
  }
  std::string where;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!where.empty() && *it != "[]") where += '.';
    where.append(*it);
  }
  if (where.empty()) where = "(top)";
  throw Error("JSON member '" + where + "': " + std::string(what));
}

namespace {

// Builds the document from the parser's events. An object's members are set through an index
// (MemberIndex), so a wide object costs time linear in its width; a repeated name keeps its first
// place and takes its later value, as the ordered map would.
class DocumentBuilder {
 public:
  Json TakeDocument() { return std::move(document_); }

  bool null() { return Add(Json(nullptr)); }
  bool boolean(bool value) { return Add(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return Add(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return Add(Json(value)); }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return Add(Json(value)); }
  bool string(Json::string_t& value) { return Add(Json(std::move(value))); }
  bool binary(Json::binary_t& value) { return Add(Json::binary(std::move(value))); }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool key(Json::string_t& name) {
    open_.back().name = std::move(name);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) { throw Error(e.what()); }

 private:
  struct Container {
    Json value;
    std::string name;   // the member whose value comes next (objects)
    MemberIndex index;  // objects
  };

  bool Open(Json value) {
    if (open_.size() >= static_cast<std::size_t>(kMaximumDepth)) {
      throw Error("JSON text nests deeper than " + std::to_string(kMaximumDepth));
    }
    open_.push_back(Container{std::move(value), {}, {}});
    return true;
  }
  bool Close() {
    Json value = std::move(open_.back().value);
    open_.pop_back();
    return Add(std::move(value));
  }
  bool Add(Json value) {
    if (open_.empty()) {
      document_ = std::move(value);
      return true;
    }
    Container& top = open_.back();
    if (top.value.is_array()) {
      top.value.get_ref<Json::array_t&>().push_back(std::move(value));
      return true;
    }
    top.index.Set(top.value, std::move(top.name), std::move(value));
    return true;
  }

  Json document_;
  std::vector<Container> open_;
};

}  // namespace

}  // namespace engine::json::detail

namespace engine::json {

Json Parse(std::string_view text) {
  detail::DocumentBuilder builder;
  Json::sax_parse(text.begin(), text.end(), &builder);
  return builder.TakeDocument();
}

}  // namespace engine::json
