#pragma once
// One level of a level set: the base item record plus the level number, the answer-area bounds
// and the fail count. Saved games store it member by member; level sets list it as JSON.

#include <string>

#include "engine/core/fields.h"
#include "engine/serial/record.h"
#include "game/framework/save_data.h"

struct StageData : SaveData {
  int level = 0;
  std::string shape;
  float percentPass = 0;
  float minArea = 0;
  float maxArea = 1;
  int failCount = -1;

  static constexpr engine::serial::TypeName kSerialType{"StageData", kGameLibrary};
  static void SerialMembers(auto& m, auto& self) {
    SaveData::SerialMembers(m, self);
    m("level", self.level);
    m("shape", self.shape);
    m("percentPass", self.percentPass);
    m("minArea", self.minArea);
    m("maxArea", self.maxArea);
    m("failCount", self.failCount);
  }
  void VisitFields(engine::FieldVisitor& v) { SerialMembers(v, *this); }
};
