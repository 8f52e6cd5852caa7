/*
 * Exercises the toggle, the input field, text measurement and nested canvas groups. The toggle and
 * input field tests build controls on a canvas, feed them scripted taps and keys that take effect
 * as frames run, and compare what the listeners recorded in the fixture's vectors. The text and
 * canvas group tests need no input or frames: they set properties and query the result at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

class Toggles : public UiTest {
 protected:
  Toggle* MakeToggle(bool on) {
    Image* img = MakeImage("toggle", canvas);
    auto* t = img->gameObject()->AddComponent<Toggle>();
    // Set before the listeners are added and without notifying, so the record starts empty
    // whatever the first state.
    t->SetIsOnWithoutNotify(on);
    t->onValueChanged().AddListener([this](bool v) { heard.push_back(std::string("a:") + (v ? "on" : "off")); });
    t->onValueChanged().AddListener([this](bool v) { heard.push_back(std::string("b:") + (v ? "on" : "off")); });
    return t;
  }
  // Each change adds two entries, one per listener, and the prefixes show which ran first.
  std::vector<std::string> heard;
};

TEST_F(Toggles, ListenersHearOnlyChangesInTheOrderAdded) {
  Toggle* t = MakeToggle(false);
  t->SetIsOn(false);
  EXPECT_TRUE(heard.empty());
  t->SetIsOn(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:on", "b:on"}));
  t->SetIsOn(true);
  EXPECT_EQ(heard.size(), 2u);
  // The state changes here but the record does not grow.
  t->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(t->isOn());
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(Toggles, ClickFlipsAndTheCheckGraphicFollows) {
  Toggle* t = MakeToggle(true);
  // The check lies over the centre as a child of the toggle, so the tap lands on it and has to
  // reach the toggle through its parent.
  Image* check = MakeImage("check", t, {0, 0}, {40, 40});
  t->graphic = check;
  TapAt(Center());
  EXPECT_FALSE(t->isOn());
  EXPECT_FALSE(check->enabled());
  EXPECT_EQ(heard, (std::vector<std::string>{"a:off", "b:off"}));
  TapAt(Center());
  EXPECT_TRUE(t->isOn());
  EXPECT_TRUE(check->enabled());

  t->SetInteractable(false);
  TapAt(Center());
  EXPECT_TRUE(t->isOn());
  // Two flips with two listeners make four entries; the tap on the disabled toggle added none.
  EXPECT_EQ(heard.size(), 4u);
}

class InputFields : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Image* box = MakeImage("field", canvas, {0, 0}, {400, 80});
    field = box->gameObject()->AddComponent<InputField>();
    label = MakeRect("label", box)->gameObject()->AddComponent<Text>();
    placeholder = MakeRect("placeholder", box)->gameObject()->AddComponent<Text>();
    // With both texts out of hit testing, a tap lands on the box that carries the field.
    label->SetRaycastTarget(false);
    placeholder->SetRaycastTarget(false);
    field->textComponent = label;
    field->placeholder = placeholder;
    field->onValueChanged().AddListener([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit().AddListener([this](const std::string& s) { ends.push_back(s); });
    // Far above the 80-unit box, so tapping it is a press outside the field.
    other = MakeButton("other", canvas, {0, 500});
  }
  InputField* field = nullptr;
  Text* label = nullptr;
  Text* placeholder = nullptr;
  CountedButton other{};
  std::vector<std::string> changes, ends;
};

TEST_F(InputFields, TypingWhileFocusedAndEndingTheEdit) {
  InputScript::Type("12");  // not focused: ignored
  Frames(1);
  EXPECT_EQ(field->text(), "");

  TapAt(Center());
  EXPECT_TRUE(field->isFocused());
  InputScript::Type("70");
  InputScript::Type("0x");
  InputScript::KeyPress(KeyCode::Backspace);
  // Enough frames for the three queued inputs. Each Type call causes one change event with the
  // whole text, not one per character, and the backspace causes a third.
  Frames(4);
  EXPECT_EQ(field->text(), "700");
  EXPECT_EQ(label->text(), "700");
  EXPECT_FALSE(placeholder->enabled());
  EXPECT_EQ(changes, (std::vector<std::string>{"70", "700x", "700"}));

  InputScript::KeyPress(KeyCode::Return);
  Frames(2);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"700"}));

  TapAt(Center());
  TapAt(Center() + Vector2{0, 500});  // pressing elsewhere ends the edit too
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(*other.clicks, 1);
  // Losing focus reports an end even though the text did not change since the last one.
  EXPECT_EQ(ends.size(), 2u);

  // The placeholder comes back for an empty text even when listeners are not told.
  field->SetTextWithoutNotify("");
  EXPECT_TRUE(placeholder->enabled());
  EXPECT_EQ(changes.size(), 3u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

class TextSize : public testing::EngineTest {};

TEST_F(TextSize, PreferredSizeCountsShownCharactersAndLines) {
  struct Case {
    const char* text;
    bool rich;
    float width, height;  // at font size 20: 10 per character, 24 per line
  };
  // Tags count only when rich text is off: 15 characters of opening tag, 2 of text and 8 of
  // closing tag make 25, so 250. A lone "<" is plain text. Width follows the longest line, so
  // "a\nbcd" is 30 wide. Characters are counted, not bytes: the UTF-8 case has 5 bytes but 3
  // characters. Empty text has no height either.
  const Case cases[] = {
      {"LEVEL 1", true, 70, 24},
      {"<color=#808080>ab</color>", true, 20, 24},
      {"<color=#808080>ab</color>", false, 250, 24},
      {"a<b", true, 30, 24},
      {"a\nbcd", true, 30, 48},
      {"\xC3\xA9t\xC3\xA9", true, 30, 24},
      {"", true, 0, 0},
  };
  GameObject* go = GameObject::CreateWith<RectTransform>("label");
  auto* text = go->AddComponent<Text>();
  text->SetFontSize(20);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    text->SetText(c.text);
    // One component serves all cases, and the second and third differ only in this flag, so
    // changing it alone must change the measured size.
    text->SetSupportRichText(c.rich);
    EXPECT_FLOAT_EQ(text->preferredWidth(), c.width);
    EXPECT_FLOAT_EQ(text->preferredHeight(), c.height);
  }
}

class CanvasGroups : public testing::EngineTest {};

TEST_F(CanvasGroups, NestedGroupsCombineUpToOneThatIgnoresItsParents) {
  GameObject* outer = GameObject::CreateWith<RectTransform>("outer");
  GameObject* middle = GameObject::CreateWith<RectTransform>("middle", outer->transform());
  GameObject* inner = GameObject::CreateWith<RectTransform>("inner", middle->transform());
  auto* a = outer->AddComponent<CanvasGroup>();
  auto* b = middle->AddComponent<CanvasGroup>();
  a->SetAlpha(0.5f);
  b->SetAlpha(0.5f);
  a->SetInteractable(false);
  // The inner object has no group itself; the alphas of its ancestors multiply, 0.5 * 0.5 = 0.25,
  // and one non-interactable ancestor is enough to refuse interaction.
  EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(inner->transform()), 0.25f);
  EXPECT_FALSE(CanvasGroup::AllowsInteraction(inner->transform()));
  // The walk up now stops at the middle group, so the outer alpha and its interaction ban no
  // longer count.
  b->SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(inner->transform()), 0.5f);
  EXPECT_TRUE(CanvasGroup::AllowsInteraction(inner->transform()));
  // A disabled group is skipped together with its ignore flag, so the outer group counts again:
  // alpha 0.5 from it alone, and no interaction.
  b->SetEnabled(false);
  EXPECT_FLOAT_EQ(CanvasGroup::GroupAlpha(inner->transform()), 0.5f);
  EXPECT_FALSE(CanvasGroup::AllowsInteraction(inner->transform()));
  // Alpha is clamped to 1 at the top.
  b->SetAlpha(7);
  EXPECT_FLOAT_EQ(b->alpha(), 1);
}

}  // namespace
}  // namespace engine
