/*
 * Exercises 2D point queries, raycasts and trigger callbacks through the engine's public calls.
 * Queries are answered at once from the current state of the colliders, while enter calls arrive
 * during Engine::Step, so the trigger tests step the engine before they look. Listeners on
 * different objects append to one vector held by the fixture, which makes the order of calls
 * between objects visible. Tests clear that vector between phases, so each comparison covers just
 * the calls since the last clear.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine {
namespace {

using testing::EngineTest;

// Records the trigger calls its object hears, as "enter:<other object>" / "exit:<other object>".
class TriggerLog : public Component {
 public:
  // Not owned, and dereferenced without a check, so it has to be set before the first step that
  // can bring a contact.
  std::vector<std::string>* calls = nullptr;
  bool throwOnEnter = false;
  void OnTriggerEnter2D(Collider2D* other) override {
    // The listener's own name comes first: "wall enter:pencil" means that the wall was told about
    // the pencil. The entry is written before the throw, so a failing handler still leaves its
    // trace.
    calls->push_back(gameObject()->name() + " enter:" + other->gameObject()->name());
    if (throwOnEnter) throw std::runtime_error("boom");
  }
  void OnTriggerExit2D(Collider2D* other) override { calls->push_back(gameObject()->name() + " exit:" + other->gameObject()->name()); }
};

class Physics2DTest : public EngineTest {
 protected:
  // Builds an object with one collider of type C, already a trigger; a test that needs a solid
  // collider has to switch that off. Sizes stay at their defaults unless the test sets them.
  template <class C>
  C* Make(const std::string& name, Vector3 position, const std::string& tag = "Untagged") {
    GameObject* go = GameObject::Create(name);
    go->SetTag(tag);
    go->transform()->SetPosition(position);
    auto* c = go->AddComponent<C>();
    c->SetIsTrigger(true);
    return c;
  }
  // Takes any component, since the log goes on the object that carries it.
  void Listen(Component* c) { c->gameObject()->AddComponent<TriggerLog>()->calls = &calls; }
  std::vector<std::string> calls;
};

TEST_F(Physics2DTest, PointQueryOnEachShape) {
  auto* box = Make<BoxCollider2D>("box", {10, 0, 0});
  box->SetSize({2, 1});
  // The offset moves the 2 x 1 box to x 10..12 and y -0.5..0.5, so {12, 0.5} is its corner and
  // {9.9, 0} lies just outside.
  box->SetOffset({1, 0});
  auto* turned = Make<BoxCollider2D>("turned", {20, 0, 0});
  turned->SetSize({2, 2});
  // The half diagonal of a 2 x 2 square is about 1.414, so after the turn a point 1.4 above the
  // centre is inside, while {0.9, 0.9} from the centre, inside before the turn, is not.
  turned->transform()->SetLocalEulerAngles({0, 0, 45});
  auto* circle = Make<CircleCollider2D>("circle", {30, 0, 0});
  circle->SetRadius(1);
  circle->transform()->SetLocalScale({1, 2, 1});  // the larger scale counts
  auto* ell = Make<PolygonCollider2D>("ell", {40, 0, 0});
  ell->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});  // concave

  struct Case {
    Vector2 point;
    const char* hit;
  } cases[] = {
      {{11, 0}, "box"},        {{12, 0.5f}, "box"},  // on the outline
      {{9.9f, 0}, nullptr},    {{11, 0.6f}, nullptr},
      {{20, 1.4f}, "turned"},  {{20.9f, 0.9f}, nullptr},  // corner cut away by the turn
      {{30, 1.9f}, "circle"},  {{31.5f, 1.5f}, nullptr},
      {{40.5f, 1.5f}, "ell"},  {{41.5f, 0.5f}, "ell"},
      {{41.5f, 1.5f}, nullptr},  // the notch
  };
  // Each point is asked three ways: a ray of length zero must find what OverlapPoint finds,
  // whether its direction is zero or up.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
    Collider2D* found = Physics2D::OverlapPoint(c.point);
    EXPECT_EQ(found ? found->gameObject()->name() : "none", c.hit ? c.hit : "none");
    RaycastHit2D hit = Physics2D::Raycast(c.point, Vector2::zero(), 0);
    EXPECT_EQ(hit.collider, found);
    EXPECT_EQ(Physics2D::Raycast(c.point, Vector2::up(), 0).collider, found);
  }
}

TEST_F(Physics2DTest, OverlapsResolveByDepthThenNewest) {
  auto* wall = Make<BoxCollider2D>("wall", {0, 0, 0}, "Wall");
  auto* hint = Make<CircleCollider2D>("hint", {0, 0, 0}, "Hint");
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), hint);  // created later
  // Asked again with nothing changed: a repeated query must not alter the answer.
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), hint);
  wall->transform()->SetPosition({0, 0, -1});       // nearer the camera
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), wall);
  // The full list follows the same precedence as the single query, so the wall leads although it
  // was created first.
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}), (std::vector<Collider2D*>{wall, hint}));

  // Disabling a collider and deactivating its object both count for the next query, with no engine
  // step between.
  wall->SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), hint);
  hint->gameObject()->SetActive(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, Vector2::zero(), 0));
}

TEST_F(Physics2DTest, RayMeetsTheFirstColliderAlongIt) {
  auto* near = Make<BoxCollider2D>("near", {0, 5, 0});
  Make<CircleCollider2D>("far", {0, 10, 0});
  // The direction has length 2, yet distance is in world units: the box's lower edge is at 5 - 0.5
  // = 4.5, and the fraction is 4.5 / 20 = 0.225.
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {0, 2}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, near);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.fraction, 4.5f / 20, 1e-4f);
  EXPECT_NEAR(hit.point.y, 4.5f, 1e-4f);
  // A ray of length 4 stops short of the edge at 4.5.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 4));
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, -1}).collider, nullptr);
  EXPECT_EQ(Physics2D::Raycast({0, 5}, {1, 0}, 3).distance, 0.0f);  // starts inside
}

TEST_F(Physics2DTest, MovingBodyEntersAndLeavesATriggerOnTheFixedStep) {
  auto* wall = Make<BoxCollider2D>("wall", {0, 0, 0}, "Wall");
  wall->SetSize({2, 2});
  auto* pencil = Make<CircleCollider2D>("pencil", {-5, 0, 0}, "Line");
  pencil->SetRadius(0.5f);
  pencil->gameObject()->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  Listen(wall);
  Listen(pencil);

  Engine::StepFrames(3, 0.02f);
  EXPECT_TRUE(calls.empty());
  // The circle now reaches x = -1.4 + 0.5 = -0.9, past the wall's edge at -1.
  pencil->transform()->SetPosition({-1.4f, 0, 0});  // touching
  EXPECT_TRUE(calls.empty());                       // not before the fixed step
  Engine::Step(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"wall enter:pencil", "pencil enter:wall"}));
  calls.clear();
  pencil->transform()->SetPosition({0.5f, 0, 0});
  Engine::StepFrames(3, 0.02f);
  EXPECT_TRUE(calls.empty());  // still inside: no second enter
  pencil->transform()->SetPosition({3, 0, 0});
  Engine::Step(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"wall exit:pencil", "pencil exit:wall"}));
}

TEST_F(Physics2DTest, ContactsNeedABodyAndATrigger) {
  // The boxes overlap through the whole test, so only the body and the trigger flags decide
  // whether a call comes.
  auto* a = Make<BoxCollider2D>("a", {0, 0, 0});
  auto* b = Make<BoxCollider2D>("b", {0.5f, 0, 0});
  Listen(a);
  Engine::Step(0.02f);
  EXPECT_TRUE(calls.empty());  // no body
  a->SetIsTrigger(false);
  b->SetIsTrigger(false);
  b->gameObject()->AddComponent<Rigidbody2D>();
  Engine::Step(0.02f);
  EXPECT_TRUE(calls.empty());  // no trigger
  // One trigger in the pair is enough: a stays solid and still hears the call.
  b->SetIsTrigger(true);
  Engine::Step(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a enter:b"}));
}

TEST_F(Physics2DTest, ABodyOnAParentCountsAndHearsItsChildren) {
  auto* wall = Make<BoxCollider2D>("wall", {0, 0, 0});
  GameObject* body = GameObject::Create("body");
  body->AddComponent<Rigidbody2D>()->SetIsKinematic(true);
  // This object has no collider of its own; it hears calls for the collider on its child.
  body->AddComponent<TriggerLog>()->calls = &calls;
  auto* part = Make<CircleCollider2D>("part", {5, 0, 0});
  part->transform()->SetParent(body->transform());
  Listen(part);
  Engine::Step(0.02f);
  EXPECT_TRUE(calls.empty());
  body->transform()->SetPosition({-5, 0, 0});  // the part comes to the origin
  Engine::Step(0.02f);
  // The collider's own object is told before the object holding the body.
  EXPECT_EQ(calls, (std::vector<std::string>{"part enter:wall", "body enter:wall"}));
  (void)wall;
}

TEST_F(Physics2DTest, SwitchingOffOrDestroyingEndsTheContact) {
  auto* wall = Make<BoxCollider2D>("wall", {0, 0, 0});
  auto* pencil = Make<CircleCollider2D>("pencil", {0, 0, 0});
  pencil->gameObject()->AddComponent<Rigidbody2D>();
  Listen(wall);
  Listen(pencil);
  Engine::Step(0.02f);
  ASSERT_EQ(calls.size(), 2u);
  calls.clear();

  pencil->SetEnabled(false);  // at once, not at the next step
  EXPECT_EQ(calls, (std::vector<std::string>{"wall exit:pencil", "pencil exit:wall"}));
  calls.clear();
  pencil->SetEnabled(true);
  // The pair still overlaps, so switching the collider back on counts as a new contact and both
  // sides hear an enter.
  Engine::Step(0.02f);
  EXPECT_EQ(calls.size(), 2u);
  calls.clear();

  Object::Destroy(pencil->gameObject());
  Engine::Step(0.02f);
  // The destroyed object hears nothing itself; the surviving side still gets its exit.
  EXPECT_EQ(calls, (std::vector<std::string>{"wall exit:pencil"}));
  calls.clear();
  // The ended contact must be forgotten, or the exit would be repeated on later steps.
  Engine::StepFrames(3, 0.02f);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), wall);
}

TEST_F(Physics2DTest, AFailingHandlerIsLoggedAndTheOtherSideStillHears) {
  auto* wall = Make<BoxCollider2D>("wall", {0, 0, 0});
  auto* pencil = Make<CircleCollider2D>("pencil", {0, 0, 0});
  pencil->gameObject()->AddComponent<Rigidbody2D>();
  Listen(wall);
  Listen(pencil);
  // The wall is the side told first, so an exception that escaped its handler would keep the
  // pencil's call from being made.
  wall->GetComponent<TriggerLog>()->throwOnEnter = true;
  // Has to exist before the step in which the handler throws.
  LogCapture log;
  Engine::Step(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"wall enter:pencil", "pencil enter:wall"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "OnTriggerEnter2D"));
}

}  // namespace
}  // namespace engine
