#include "engine/backends/scripted_input.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/log.h"
#include "engine/render2d/camera.h"

namespace engine {
namespace {

using nlohmann::json;

const std::vector<std::pair<std::string, KeyCode>>& KeyNames() {
  static const std::vector<std::pair<std::string, KeyCode>> names = [] {
    std::vector<std::pair<std::string, KeyCode>> n{
        {"Backspace", KeyCode::Backspace},     {"Tab", KeyCode::Tab},
        {"Return", KeyCode::Return},           {"Escape", KeyCode::Escape},
        {"Space", KeyCode::Space},             {"Delete", KeyCode::Delete},
        {"KeypadEnter", KeyCode::KeypadEnter}, {"UpArrow", KeyCode::UpArrow},
        {"DownArrow", KeyCode::DownArrow},     {"RightArrow", KeyCode::RightArrow},
        {"LeftArrow", KeyCode::LeftArrow},     {"Home", KeyCode::Home},
        {"End", KeyCode::End},                 {"RightShift", KeyCode::RightShift},
        {"LeftShift", KeyCode::LeftShift},     {"RightControl", KeyCode::RightControl},
        {"LeftControl", KeyCode::LeftControl}, {"RightAlt", KeyCode::RightAlt},
        {"LeftAlt", KeyCode::LeftAlt},
    };
    for (int i = 0; i < 10; ++i) n.emplace_back("Alpha" + std::to_string(i), static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i));
    for (int i = 0; i < 26; ++i) n.emplace_back(std::string(1, static_cast<char>('A' + i)), static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i));
    for (int i = 0; i < 12; ++i) n.emplace_back("F" + std::to_string(i + 1), static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i));
    return n;
  }();
  return names;
}

bool ReadPoint(const json& value, Vector2& out) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return false;
  const double x = value[0].get<double>(), y = value[1].get<double>();
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  out = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

}  // namespace

KeyCode ScriptedInput::KeyByName(std::string_view name) {
  for (const auto& [n, key] : KeyNames()) {
    if (n == name) return key;
  }
  return KeyCode::None;
}

std::optional<ScriptedInput> ScriptedInput::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the input script " + file.string();
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = "cannot read the input script " + file.string();
    return std::nullopt;
  }
  auto script = Parse(text.str(), error);
  if (!script) error = file.string() + ": " + error;
  return script;
}

std::optional<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string& error) {
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    error = "the script must be a JSON object with \"events\"";
    return std::nullopt;
  }
  ScriptedInput script;
  if (auto it = doc.find("pointer"); it != doc.end()) {
    if (*it == "touch") script.pointer_ = InputScript::Pointer::Touch;
    else if (*it == "mouse") script.pointer_ = InputScript::Pointer::Mouse;
    else {
      error = "\"pointer\" must be \"touch\" or \"mouse\"";
      return std::nullopt;
    }
  }
  auto events = doc.find("events");
  if (events == doc.end() || !events->is_array()) {
    error = "\"events\" must be a list";
    return std::nullopt;
  }
  for (size_t i = 0; i < events->size(); ++i) {
    const json& e = (*events)[i];
    const std::string where = "events[" + std::to_string(i) + "]: ";
    auto fail = [&](const std::string& why) {
      error = where + why;
      return std::nullopt;
    };
    if (!e.is_object()) return fail("an event must be an object");
    Event ev;
    const bool hasFrame = e.contains("frame"), hasTime = e.contains("time");
    if (hasFrame == hasTime) return fail("give either \"frame\" or \"time\"");
    if (hasFrame) {
      if (!e["frame"].is_number_integer() || e["frame"].get<long long>() < 1 || e["frame"].get<long long>() > 100000000)
        return fail("\"frame\" must be a whole number from 1");
      ev.frame = static_cast<int>(e["frame"].get<long long>());
    } else {
      if (!e["time"].is_number() || !std::isfinite(e["time"].get<double>()) || e["time"].get<double>() < 0)
        return fail("\"time\" must be a number of seconds, 0 or more");
      ev.time = e["time"].get<double>();
    }
    int actions = 0;
    if (auto it = e.find("stroke"); it != e.end()) {
      ++actions;
      ev.kind = Event::Kind::Stroke;
      if (!it->is_array() || it->empty()) return fail("\"stroke\" must be a list of [x, y] points");
      for (const json& p : *it) {
        Vector2 point;
        if (!ReadPoint(p, point)) return fail("\"stroke\" must be a list of [x, y] points");
        ev.points.push_back(point);
      }
    }
    if (auto it = e.find("tap"); it != e.end()) {
      ++actions;
      ev.kind = Event::Kind::Tap;
      Vector2 point;
      if (!ReadPoint(*it, point)) return fail("\"tap\" must be an [x, y] point");
      ev.points.push_back(point);
    }
    if (auto it = e.find("key"); it != e.end()) {
      ++actions;
      ev.kind = Event::Kind::Key;
      if (!it->is_string()) return fail("\"key\" must be a key name");
      ev.key = KeyByName(it->get<std::string>());
      if (ev.key == KeyCode::None) return fail("unknown key \"" + it->get<std::string>() + "\"");
    }
    if (auto it = e.find("text"); it != e.end()) {
      ++actions;
      ev.kind = Event::Kind::Text;
      if (!it->is_string()) return fail("\"text\" must be a string");
      ev.text = it->get<std::string>();
    }
    if (actions != 1) return fail("give one of \"stroke\", \"tap\", \"key\" or \"text\"");
    if (auto it = e.find("space"); it != e.end()) {
      if (*it == "world") ev.world = true;
      else if (*it != "screen") return fail("\"space\" must be \"screen\" or \"world\"");
    }
    script.events_.push_back(std::move(ev));
  }
  return script;
}

void ScriptedInput::BeforeFrame(int frame, double time) {
  if (!started_) {
    started_ = true;
    InputScript::SetPointer(pointer_);
  }
  for (size_t i = 0; i < events_.size(); ++i) {
    Event& e = events_[i];
    if (e.sent) continue;
    if ((e.frame && *e.frame <= frame) || (e.time && *e.time <= time + 1e-9)) Send(i);
  }
}

void ScriptedInput::Send(size_t index) {
  Event& e = events_[index];
  e.sent = true;
  std::vector<Vector2> points = e.points;
  if (e.world) {
    Camera* camera = Camera::main();
    if (!camera) {
      Debug::LogError("[Input] no main camera for the world points of scripted event " + std::to_string(index));
      return;
    }
    for (Vector2& p : points) p = camera->WorldToScreenPoint(Vector3{p.x, p.y, 0});
  }
  switch (e.kind) {
    case Event::Kind::Stroke:
      InputScript::Stroke(points);
      break;
    case Event::Kind::Tap:
      InputScript::Tap(points.front());
      break;
    case Event::Kind::Key:
      InputScript::KeyPress(e.key);
      break;
    case Event::Kind::Text:
      InputScript::Type(e.text);
      break;
  }
}

bool ScriptedInput::finished() const {
  for (const Event& e : events_) {
    if (!e.sent) return false;
  }
  return InputScript::done();
}

}  // namespace engine
