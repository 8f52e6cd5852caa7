#pragma once
// Components that post a bus event from a binding set in the scene (a button or an animation
// event), with a null payload.

#include <vector>

#include "engine/core/fields.h"
#include "game/framework/event_id.h"

class RaiseEventHelper : public engine::Component {
 public:
  EventID eventID = EventID::None;

  void In_Raise();
  void VisitFields(engine::FieldVisitor& v) override { v("eventID", eventID); }
};

class RaiseEventInListHelper : public engine::Component {
 public:
  std::vector<EventID> eventList;

  // Posts eventList[index]; an index outside the list posts nothing.
  void In_Raise(int index);
  void VisitFields(engine::FieldVisitor& v) override { v("eventList", eventList); }
};
