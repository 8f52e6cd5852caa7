/*
 * Hands the button's four handles to a field visitor under their member names.
 */
#include "game/screens/button_country.h"

#include "engine/core/fields.h"
#include "engine/core/registry.h"

ENGINE_COMPONENT(ButtonCountry);

void ButtonCountry::VisitFields(engine::FieldVisitor& v) {
  v("btn", btn);
  v("img", img);
  v("imgFlag", imgFlag);
  v("text", text);
}
