#pragma once
// A script of pointer strokes, taps, key presses, typed text and network loss for scripted runs,
// read from JSON and played through InputScript and the engine's reachability:
//
//   {"pointer": "touch",                       // or "mouse"; touch by default
//    "events": [
//      {"frame": 30, "stroke": [[540, 900], [700, 900], [700, 1200]]},   // screen pixels, origin lower left
//      {"time": 2.5, "stroke": [[0, 1], [1.5, 1]], "space": "world"},     // through the main camera
//      {"frame": 200, "tap": [540, 300]},
//      {"time": 3, "tap": "btnNext"},            // the centre of the active object of that name
//      {"time": 5, "tap": "Intro/btnNext"},      // a path of names tells same-named objects apart
//      {"time": 4, "key": "Escape"},
//      {"frame": 260, "text": "hello"},
//      {"time": 15, "network": false},          // reachability lost until an event gives it back
//      {"time": 20, "network": true}]}
//
// An event starts on its frame (frames count from 1) or on the first frame whose unscaled time
// reaches its time. Events play one after another: one that falls due while another plays waits
// (a network change waits until the input before it has played).
// A tap by name is resolved when it is sent; a name that matches no active object or several is
// an error (error() says which, naming the candidates) and the event is not played.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_script.h"
#include "engine/input/key_code.h"

namespace engine {

class Transform;

class ScriptedInput {
 public:
  // Nothing, with `error` saying what is wrong, when the file cannot be read or is not such a script.
  static std::optional<ScriptedInput> Load(const std::filesystem::path& file, std::string& error);
  static std::optional<ScriptedInput> Parse(std::string_view json, std::string& error);

  // Queues the events due by the frame about to run: its number and its unscaled time.
  void BeforeFrame(int frame, double time);
  // Every event queued and played.
  bool finished() const;
  // Set once an event could not be played (a tap whose name matches no active object or several).
  const std::optional<std::string>& error() const { return error_; }

  // The screen point (pixels, origin lower left) of the centre of the one active object that the
  // name or path ("Intro/btnNext") names; nothing, with `error` naming the candidates, otherwise.
  static std::optional<Vector2> ScreenPointOf(std::string_view path, std::string& error);
  // The same for an object found otherwise.
  static std::optional<Vector2> ScreenPointOf(const Transform& object, std::string& error);
  size_t eventCount() const { return events_.size(); }

  // "Escape", "Space", "A", "Alpha1", "F5", "LeftArrow", ...; KeyCode::None for other names.
  static KeyCode KeyByName(std::string_view name);

 private:
  struct Event {
    std::optional<int> frame;
    std::optional<double> time;
    enum class Kind { Stroke, Tap, Key, Text, Network } kind = Kind::Stroke;
    std::vector<Vector2> points;
    bool world = false;
    KeyCode key = KeyCode::None;
    std::string text;
    bool network = true;
    std::string target;  // a tap by name
    bool sent = false;
  };
  void Send(size_t index);

  InputScript::Pointer pointer_ = InputScript::Pointer::Touch;
  std::vector<Event> events_;
  bool started_ = false;
  std::optional<std::string> error_;
};

}  // namespace engine
