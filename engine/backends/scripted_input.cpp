/*
 * Turns a JSON script into a checked list of events, then hands the due ones to InputScript or to
 * the engine's reachability as frames go by. Parse rejects a malformed event before anything
 * plays, so Send can rely on each event having one action and the data for it. BeforeFrame is to
 * be called once per frame with rising frame numbers and times; it marks events as sent, and a tap
 * on a name is looked up in the scene only at that moment. The first name that cannot be resolved
 * sets error_, which stops the rest of the script. Events are queued rather than played here, so
 * finished() also asks InputScript whether its queue has run out.
 */
#include "engine/backends/scripted_input.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render2d/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

using nlohmann::json;

// Built once, on the first call, and shared by later lookups. The names are matched exactly, so
// "escape" is not "Escape".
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
    // The three loops count up from the first code of each run, so they need Alpha0 to Alpha9, A
    // to Z and F1 to F12 to be consecutive in KeyCode. For i = 4 they add "Alpha4", "E" and "F5".
    for (int i = 0; i < 10; ++i) n.emplace_back("Alpha" + std::to_string(i), static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i));
    for (int i = 0; i < 26; ++i) n.emplace_back(std::string(1, static_cast<char>('A' + i)), static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i));
    for (int i = 0; i < 12; ++i) n.emplace_back("F" + std::to_string(i + 1), static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i));
    return n;
  }();
  return names;
}

// Accepts exactly two finite numbers and leaves `out` untouched on failure, so each caller can
// word its own message.
bool ReadPoint(const json& value, Vector2& out) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return false;
  const double x = value[0].get<double>(), y = value[1].get<double>();
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  out = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

}  // namespace

// A linear search, run while parsing and not per frame. None doubles as "not found", which Parse
// turns into an error.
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
  // An empty file leaves the text empty, and Parse then reports it as not JSON.
  text << in.rdbuf();
  if (in.bad()) {
    error = "cannot read the input script " + file.string();
    return std::nullopt;
  }
  auto script = Parse(text.str(), error);
  // Parse knows only the position inside the script, so the file name is put in front here.
  if (!script) error = file.string() + ": " + error;
  return script;
}

std::optional<ScriptedInput> ScriptedInput::Parse(std::string_view text, std::string& error) {
  // With exceptions switched off, a syntax error comes back as a discarded value, which has to be
  // tested before any other use of doc.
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
    // Comparing a JSON value of another type with a string gives false, so "pointer": 1 ends in
    // the error branch too.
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
    // Returns nullopt so that a check can set the message and leave Parse in one statement. The
    // index counts from 0: the second event is reported as events[1].
    auto fail = [&](const std::string& why) {
      error = where + why;
      return std::nullopt;
    };
    if (!e.is_object()) return fail("an event must be an object");
    Event ev;
    const bool hasFrame = e.contains("frame"), hasTime = e.contains("time");
    // Equal flags mean that both or neither were given, and an event needs exactly one way to fall
    // due.
    if (hasFrame == hasTime) return fail("give either \"frame\" or \"time\"");
    if (hasFrame) {
      // A number written with a fraction, such as 30.0, is not an integer to the JSON library and
      // is refused. The upper bound keeps the cast to int in range.
      if (!e["frame"].is_number_integer() || e["frame"].get<long long>() < 1 || e["frame"].get<long long>() > 100000000)
        return fail("\"frame\" must be a whole number from 1");
      ev.frame = static_cast<int>(e["frame"].get<long long>());
    } else {
      if (!e["time"].is_number() || !std::isfinite(e["time"].get<double>()) || e["time"].get<double>() < 0)
        return fail("\"time\" must be a number of seconds, 0 or more");
      ev.time = e["time"].get<double>();
    }
    // Each action found is counted, and kind is overwritten by the later ones; that does no harm
    // because any count but 1 is rejected below.
    int actions = 0;
    if (auto it = e.find("stroke"); it != e.end()) {
      ++actions;
      ev.kind = Event::Kind::Stroke;
      // An empty stroke is refused here, so Send never passes on a stroke without points.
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
      // A string fills target and leaves points empty; a point does the reverse. Send tells the
      // two sorts of tap apart by target alone.
      if (it->is_string()) {
        ev.target = it->get<std::string>();
        if (ev.target.empty()) return fail("\"tap\" must name an object");
      } else {
        Vector2 point;
        if (!ReadPoint(*it, point)) return fail("\"tap\" must be an [x, y] point or an object's name");
        ev.points.push_back(point);
      }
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
    if (auto it = e.find("network"); it != e.end()) {
      ++actions;
      ev.kind = Event::Kind::Network;
      if (!it->is_boolean()) return fail("\"network\" must be true or false");
      ev.network = it->get<bool>();
    }
    if (actions != 1) return fail("give one of \"stroke\", \"tap\", \"key\", \"text\" or \"network\"");
    // Read for every kind of event, but it matters only for points written in the script: a tap by
    // name gets a screen point from the lookup, whatever the space.
    if (auto it = e.find("space"); it != e.end()) {
      if (*it == "world") ev.world = true;
      else if (*it != "screen") return fail("\"space\" must be \"screen\" or \"world\"");
    }
    script.events_.push_back(std::move(ev));
  }
  return script;
}

void ScriptedInput::BeforeFrame(int frame, double time) {
  // The pointer kind is set on the first call, before any event is queued, and not again.
  if (!started_) {
    started_ = true;
    InputScript::SetPointer(pointer_);
  }
  // The whole list is scanned each frame, so events need not be sorted by time. Those due in the
  // same frame are sent in the order of the list.
  for (size_t i = 0; i < events_.size(); ++i) {
    Event& e = events_[i];
    // Once error_ is set nothing more is sent, and the events left over keep finished() false. A
    // caller waiting for the end has to look at error() as well.
    if (e.sent || error_) continue;
    // Comparing with <= still catches an event whose frame or time was stepped over. The small
    // tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to slightly less
    // than 1, yet an event at time 1 is due.
    if (!(e.frame && *e.frame <= frame) && !(e.time && *e.time <= time + 1e-9)) continue;
    // Reachability changes at once, so it waits for the input queued before it, and so do the events after it.
    if (e.kind == Event::Kind::Network && !InputScript::done()) break;
    Send(i);
  }
}

void ScriptedInput::Send(size_t index) {
  Event& e = events_[index];
  // Marked before anything can fail, so an event that cannot be played is not tried again on the
  // next frame.
  e.sent = true;
  std::vector<Vector2> points = e.points;
  if (!e.target.empty()) {
    std::string why;
    // Looked up now and not in Parse, because the object may be created, moved or activated while
    // the script runs.
    std::optional<Vector2> point = ScreenPointOf(e.target, why);
    if (!point) {
      error_ = "scripted event " + std::to_string(index) + ": " + why;
      Debug::LogError("[Input] " + *error_);
      return;
    }
    points = {*point};
  } else if (e.world) {
    // Without a main camera this event is dropped with a log line, but error_ stays unset and the
    // script goes on.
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
      // There is a point to take: Parse stored one, or the lookup above supplied it.
      InputScript::Tap(points.front());
      break;
    case Event::Kind::Key:
      InputScript::KeyPress(e.key);
      break;
    case Event::Kind::Text:
      InputScript::Type(e.text);
      break;
    case Event::Kind::Network:
      Application::SetInternetReachability(e.network ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                     : NetworkReachability::NotReachable);
      Debug::Log(std::string("[Input] scripted network ") + (e.network ? "back" : "lost"));
      break;
  }
}

namespace {

// The object's names from the root down, joined by "/".
std::string PathOf(const Transform* t) {
  std::string path = t->gameObject()->name();
  for (const Transform* p = t->parent(); p; p = p->parent()) path = p->gameObject()->name() + "/" + path;
  return path;
}

// Keeps empty parts so that the caller can refuse them: "Intro/" gives "Intro" and "", and an
// empty path gives one empty part.
std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string_view::npos ? path.size() : slash;
    parts.emplace_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

// The last name is the object's; the ones before it name ancestors, nearest last (not
// necessarily direct parents).
bool Matches(const Transform* t, const std::vector<std::string>& parts) {
  // The object's own name is compared first, which turns most objects away before any climbing.
  if (parts.empty() || t->gameObject()->name() != parts.back()) return false;
  const Transform* p = t->parent();
  // Walks the remaining names from right to left while p climbs. For "A/C" and an object at A/B/C,
  // p starts at B, passes it and stops at A. Moving p on after a match keeps one ancestor from
  // serving two names, so "A/A/C" needs two of them called A.
  for (size_t i = parts.size() - 1; i-- > 0;) {
    while (p && p->gameObject()->name() != parts[i]) p = p->parent();
    if (!p) return false;
    p = p->parent();
  }
  return true;
}

// Sorted, so the message does not depend on the order in which the objects were found.
std::string List(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

std::optional<Vector2> ScriptedInput::ScreenPointOf(std::string_view path, std::string& error) {
  const std::vector<std::string> parts = SplitPath(path);
  for (const auto& part : parts) {
    if (part.empty()) {
      error = "\"" + std::string(path) + "\" is not a path of names";
      return std::nullopt;
    }
  }
  // Inactive matches are kept apart: they never make a name ambiguous, and are listed only when no
  // active object matches.
  std::vector<Transform*> found, inactive;
  for (Transform* t : Object::FindObjectsOfType<Transform>(true)) {
    if (!Matches(t, parts)) continue;
    (t->gameObject()->activeInHierarchy() ? found : inactive).push_back(t);
  }
  if (found.size() != 1) {
    std::vector<std::string> names;
    for (Transform* t : found.empty() ? inactive : found) names.push_back(PathOf(t));
    if (found.empty()) {
      error = "no active object \"" + std::string(path) + "\"" + (names.empty() ? "" : " (inactive: " + List(names) + ")");
    } else {
      error = "\"" + std::string(path) + "\" names " + std::to_string(found.size()) + " active objects: " + List(names) +
              "; give a path such as \"Parent/" + parts.back() + "\"";
    }
    return std::nullopt;
  }
  return ScreenPointOf(*found.front(), error);
}

// Picks one of three ways to the screen: an overlay canvas, a canvas seen through the camera view,
// or the main camera for everything else, including a RectTransform outside any canvas.
std::optional<Vector2> ScriptedInput::ScreenPointOf(const Transform& object, std::string& error) {
  const Transform* t = &object;
  Vector3 world = t->position();
  Canvas* canvas = nullptr;
  if (auto* rect = dynamic_cast<const RectTransform*>(t)) {
    const Rect r = rect->worldRect();
    // The centre of the rectangle, not position(), so the point does not depend on where the pivot
    // lies.
    world = {r.x + r.width / 2, r.y + r.height / 2, world.z};
    canvas = t->gameObject()->GetComponentInParent<Canvas>();
  }
  // Canvas units are already screen pixels here, so no camera is needed.
  if (canvas && canvas->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay) return Vector2{world.x, world.y};
  if (canvas) {
    // A camera canvas lies in the view it follows.
    const CanvasCameraView view = Canvas::cameraView();
    // The orthographic size is half the view's height. With a screen 1920 high and a size of 5,
    // one unit is 192 pixels, so a point 1 unit right of the view's centre on a screen 1080 wide
    // lands at x = 540 + 192 = 732.
    const float perUnit = static_cast<float>(Screen::height()) / (2 * view.orthographicSize);
    return Vector2{static_cast<float>(Screen::width()) / 2 + (world.x - view.position.x) * perUnit,
                   static_cast<float>(Screen::height()) / 2 + (world.y - view.position.y) * perUnit};
  }
  Camera* camera = Camera::main();
  if (!camera) {
    error = "no main camera to place \"" + t->gameObject()->name() + "\" on the screen";
    return std::nullopt;
  }
  const Vector3 screen = camera->WorldToScreenPoint(world);
  return Vector2{screen.x, screen.y};
}

// Sent only means queued, so the last stroke may still be playing when every event is marked. A
// script without events depends on InputScript alone.
bool ScriptedInput::finished() const {
  for (const Event& e : events_) {
    if (!e.sent) return false;
  }
  return InputScript::done();
}

}  // namespace engine
