/*
 * Drives a World through scene loads, frames, activation, destruction and cloning, and checks
 * which lifecycle hooks ran and what the lookups return afterwards. The evidence comes mostly from
 * Probe, whose instances write label:hook entries into one shared journal and count updates in a
 * field. Tests therefore clear the journal just before the step they look at and compare it
 * afterwards. Hooks such as enable and disable show up straight after the call that causes them,
 * while start, update and destruction need a runFrame. The WorldOrder tests use no fixture and
 * build their own World.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "support/Probe.h"
#include "support/ProcessState.h"

using namespace engine;
using testing_support::Probe;

namespace {

// The journal and the log outlive a single test, so the process state is reset before each one.
// The first test compares the whole journal without clearing it and depends on that.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { test::resetProcessState(); }
  // The label is set only after addComponent returns, so entries written while the component is
  // being added carry Probe's default label. Clearing the journal drops them, and also drops
  // entries of probes added earlier, so add all probes before the step under test.
  Probe* addProbe(GameObject* o, const std::string& label) {
    auto* p = o->addComponent<Probe>();
    p->label = label;
    Probe::journal().clear();
    return p;
  }
  World world;
};

// A's probe names "B/C", an object that comes later in the list, so the reference can only be
// resolved once the whole scene has been built. D is switched off to show that its hooks wait.
nlohmann::json twoObjectScene() {
  return nlohmann::json::parse(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "a", "other": "B/C"}]},
    {"name": "B", "children": [
      {"name": "C", "components": [{"type": "Probe", "label": "c"}]},
      {"name": "D", "active": false, "components": [{"type": "Probe", "label": "d"}]}]}
  ]})");
}

}  // namespace

TEST_F(LifecycleTest, SceneLoadAwakesEverythingBeforeAnyEnableAndStartsBeforeFirstUpdate) {
  std::string why;
  ASSERT_TRUE(world.loadSceneFromJson(twoObjectScene(), "test", &why)) << why;
  // The inactive object D is neither awoken nor enabled.
  EXPECT_EQ(Probe::journal(),
            (std::vector<std::string>{"a:awake", "c:awake", "a:enable", "c:enable"}));
  // Start is held back until the first frame. The probe's update runs in the same frame but leaves
  // no journal entry, which is why c:start is still the last one.
  world.runFrame(1.0 / 60);
  EXPECT_EQ(Probe::journal().back(), "c:start");
  auto* a = world.findObject("A")->getComponent<Probe>();
  EXPECT_EQ(a->updates, 1);
  EXPECT_EQ(a->other.get(), world.findObject("C", false));

  // Awake was postponed for D, not skipped: the first activation runs awake and then enable, at
  // once and without a frame.
  Probe::journal().clear();
  world.findObject("D", false)->setActive(true);
  EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"d:awake", "d:enable"}));
}

TEST_F(LifecycleTest, ActivationEnablesAndDisablesTheWholeSubtree) {
  GameObject* parent = world.createObject("parent");
  GameObject* child = world.createObject("child", &parent->transform());
  Probe* p = addProbe(child, "p");
  parent->setActive(false);
  EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"p:disable"}));
  // Switching the parent off leaves the child's own flag alone. Only the state derived from the
  // parent chain changes, so the child comes back by itself when the parent does.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  world.runFrame(1.0 / 60);
  EXPECT_EQ(p->updates, 0);
  parent->setActive(true);
  world.runFrame(1.0 / 60);
  EXPECT_EQ(p->updates, 1);
  // The start entry comes after the second enable because no frame ran between adding the probe
  // and switching the parent off. There is no second awake, since that hook already ran when the
  // probe was added.
  EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"p:disable", "p:enable", "p:start"}));
}

TEST_F(LifecycleTest, StartRunsOnlyOnceTheComponentIsEnabled) {
  GameObject* o = world.createObject("o");
  Probe* p = o->addComponent<Probe>();
  p->setEnabled(false);
  // Clearing after setEnabled(false) leaves out the entries for adding and disabling, so the first
  // frame must add nothing at all. The entries expected below start with "probe" because no label
  // was set.
  Probe::journal().clear();
  world.runFrame(1.0 / 60);
  EXPECT_TRUE(Probe::journal().empty());
  p->setEnabled(true);
  world.runFrame(1.0 / 60);
  EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"probe:enable", "probe:start"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtFrameEndAndReferencesReadAsNone) {
  GameObject* target = world.createObject("target");
  GameObject* holder = world.createObject("holder");
  Probe* p = addProbe(holder, "h");
  addProbe(target, "t");
  p->other = target->ref();
  destroy(target);
  EXPECT_NE(p->other.get(), nullptr);  // still there until the frame ends
  world.runFrame(1.0 / 60);
  // The same Ref now gives null through get() but throws through the arrow. Code that may meet a
  // destroyed target has to test get() or the Ref itself first.
  EXPECT_EQ(p->other.get(), nullptr);
  EXPECT_THROW(p->other->name(), NullReferenceError);
  EXPECT_EQ(world.findObject("target", false), nullptr);
  // The journal is searched and not compared as a whole, because the frame also writes entries for
  // other hooks, such as the start of h.
  EXPECT_NE(std::find(Probe::journal().begin(), Probe::journal().end(), "t:destroy"),
            Probe::journal().end());
}

namespace {
// The reference is never set, so the arrow in update throws NullReferenceError in each frame. The
// counter behind it can only rise if that call returns, so a value of 0 proves that the callback
// was cut short.
class Thrower : public Component {
  SKYWAY_COMPONENT_DECL(Thrower)
 public:
  Ref<GameObject> missing;
  int after = 0;
  void update() override {
    missing->setActive(false);  // a broken reference: logged, the frame goes on
    ++after;
  }
};
SKYWAY_COMPONENT(Thrower, Component) {
  t.field("missing", &Thrower::missing);
}
}  // namespace

TEST_F(LifecycleTest, ABrokenReferenceIsLoggedAndCostsOnlyThatCallback) {
  GameObject* o = world.createObject("o");
  auto* thrower = o->addComponent<Thrower>();
  // This probe sits on the same object and is added after the thrower, so its update count shows
  // that the failure ends one callback and not the object's remaining ones.
  Probe* p = addProbe(o, "p");
  world.runFrame(1.0 / 60);
  EXPECT_EQ(thrower->after, 0);
  EXPECT_EQ(p->updates, 1);
  auto lines = Log::takeRecent();
  ASSERT_FALSE(lines.empty());
  // The log line names the component type, the hook and the object, which is what makes a broken
  // reference traceable.
  EXPECT_NE(lines.back().find("error: Thrower.update on 'o'"), std::string::npos) << lines.back();
}

TEST_F(LifecycleTest, FindingSearchesActiveObjectsInSceneOrderAndPathsFindInactiveOnes) {
  GameObject* a = world.createObject("same");
  a->setTag("Player");
  GameObject* b = world.createObject("same");
  b->setTag("Player");
  GameObject* hidden = world.createObject("hidden", &b->transform());
  hidden->setActive(false);
  // Both objects match the name, and the one created first wins. Once it is switched off, the
  // search moves on to the second.
  EXPECT_EQ(GameObject::find("same"), a);
  a->setActive(false);
  EXPECT_EQ(GameObject::find("same"), b);
  EXPECT_EQ(GameObject::findWithTag("Player"), b);
  EXPECT_EQ(GameObject::find("hidden"), nullptr);
  // The lookup by path from a transform does return the switched-off child that the global find
  // above passed over.
  EXPECT_EQ(b->transform().find("hidden"), &hidden->transform());
}

// A destroyed subtree leaves every tag's list, whatever tags its objects carry, and the
// objects outside it stay listed in their order.
TEST_F(LifecycleTest, DestroyingASubtreeTakesItsObjectsOutOfEveryTagsList) {
  GameObject* before = world.createObject("before");
  before->setTag("Rival");
  GameObject* doomed = world.createObject("doomed");
  doomed->setTag("Rival");
  // The tags repeat and alternate, so one subtree has to leave the same list several times. The
  // Rival list starts with five objects: before, doomed, two pieces and after. The three that
  // belong to the subtree must go, and the outer two must keep their order.
  for (const char* tag : {"Rival", "Loop", "", "Rival", "Loop"})
    world.createObject("piece", &doomed->transform())->setTag(tag);
  GameObject* after = world.createObject("after");
  after->setTag("Rival");
  GameObject* kept = world.createObject("kept");
  kept->setTag("Finish");
  world.destroy(doomed);
  world.runFrame(1.0 / 60);
  EXPECT_EQ(world.objectsTagged("Rival"), (std::vector<GameObject*>{before, after}));
  EXPECT_TRUE(world.objectsTagged("Loop").empty());
  EXPECT_EQ(world.objectsTagged("Finish"), (std::vector<GameObject*>{kept}));
  EXPECT_EQ(GameObject::findWithTag("Loop"), nullptr);
}

TEST_F(LifecycleTest, TransformsDeriveWorldValuesFromTheParentChain) {
  GameObject* parent = world.createObject("parent");
  parent->transform().setPosition({10, 0, 0});
  parent->transform().setRotation(Quaternion::euler(0, 90, 0));
  GameObject* child = world.createObject("child", &parent->transform());
  // The parent's turn of 90 degrees about y carries the child's local +z onto world +x. The offset
  // (0, 0, 1) becomes (1, 0, 0), and adding the parent's (10, 0, 0) gives x = 11 and z = 0.
  child->transform().setLocalPosition({0, 0, 1});
  Vector3 p = child->transform().position();
  EXPECT_NEAR(p.x, 11, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  child->transform().setPosition({0, 5, 0});  // keeps the parent, rewrites the local value
  EXPECT_EQ(child->transform().parent(), &parent->transform());
  EXPECT_NEAR(child->transform().position().y, 5, 1e-4);
  // Detaching keeps the world pose. The child never had a rotation of its own set, so the 90
  // degrees read below are the parent's, now written into the child's local value.
  child->transform().setParent(nullptr);
  EXPECT_NEAR(child->transform().position().y, 5, 1e-4);
  EXPECT_NEAR(child->transform().eulerAngles().y, 90, 1e-3);
}

TEST_F(LifecycleTest, CopiesAreNamedCloneAndPointInsideThemselves) {
  GameObject* original = world.createObject("Skid");
  GameObject* part = world.createObject("part", &original->transform());
  Probe* p = addProbe(original, "orig");
  GameObject* outside = world.createObject("outside");
  // One reference points into the subtree that is copied and one points out of it. The copy must
  // redirect the first to its own child and leave the second on the same outside object.
  p->other = part->ref();
  p->others = {outside->ref()};
  p->speed = 7.25f;
  GameObject* copy = world.instantiate(*original);
  EXPECT_EQ(copy->name(), "Skid(Clone)");
  Probe* cp = copy->getComponent<Probe>();
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->speed, 7.25f);
  EXPECT_EQ(cp->other.get(), &copy->transform().child(0)->gameObject());
  EXPECT_EQ(cp->others.at(0).get(), outside);
}

// The finds that want active objects only pass over a switched-off object's whole subtree;
// what they find, and in what order, is what a walk over everything filtered by
// activeInHierarchy would give.
TEST(WorldOrder, ActiveOnlyFindsSkipSwitchedOffSubtreesAndKeepTheOrder) {
  test::resetProcessState();
  engine::World world;
  // Root A (on) > A1 (off) > A11 (on) ; A > A2 (on) ; root B (off) > B1 (on) ; root C (on).
  engine::GameObject* a = world.createObject("A");
  engine::GameObject* a1 = world.createObject("A1", &a->transform());
  engine::GameObject* a11 = world.createObject("A11", &a1->transform());
  engine::GameObject* a2 = world.createObject("A2", &a->transform());
  engine::GameObject* b = world.createObject("B");
  engine::GameObject* b1 = world.createObject("B1", &b->transform());
  engine::GameObject* c = world.createObject("C");
  engine::GameObject* all[] = {a, a1, a11, a2, b, b1, c};
  for (engine::GameObject* o : all) {
    o->addComponent<Probe>();
    o->setTag("Mark");
  }
  auto names = [](const std::vector<engine::GameObject*>& objects) {
    std::string out;
    for (engine::GameObject* o : objects) out += o->name() + " ";
    return out;
  };
  // This is the yardstick: a walk over all objects, filtered afterwards. The callback returns true
  // each time so that the walk reaches the last object.
  auto activeByFilter = [&] {
    std::vector<engine::GameObject*> out;
    world.forEachObject([&](engine::GameObject& o) {
      if (o.activeInHierarchy()) out.push_back(&o);
      return true;
    });
    return out;
  };
  // Each object carries exactly one Probe, so the list of components found maps one to one onto a
  // list of objects.
  auto activeByFinds = [&] {
    std::vector<engine::GameObject*> out;
    for (engine::Component* p : world.findComponents(Probe::staticType(), true))
      out.push_back(&p->gameObject());
    return out;
  };
  struct Case {
    std::vector<engine::GameObject*> off;
    const char* active;
  };
  // Each case lists the objects switched off and the names that remain. With A1 and B off, A11 and
  // B1 go as well although their own flags are on, which leaves "A A2 C ". The last case switches
  // off all three roots, so nothing is left.
  const Case cases[] = {
      {{}, "A A1 A11 A2 B B1 C "},  {{a1, b}, "A A2 C "}, {{a}, "B B1 C "},
      {{a11, b1, c}, "A A1 A2 B "}, {{a, b, c}, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.active);
    // The cases share the same objects, so the flags left by the previous case are undone first.
    for (engine::GameObject* o : all) o->setActive(true);
    for (engine::GameObject* o : k.off) o->setActive(false);
    EXPECT_EQ(names(activeByFilter()), k.active);
    EXPECT_EQ(names(activeByFinds()), k.active);
    EXPECT_EQ(names(engine::GameObject::findGameObjectsWithTag("Mark")), k.active);
    // The single find must agree with the head of the list, and must give null when no object is
    // active, as in the last case.
    engine::Component* first = world.findComponent(Probe::staticType(), true);
    std::vector<engine::GameObject*> expected = activeByFilter();
    EXPECT_EQ(first ? &first->gameObject() : nullptr, expected.empty() ? nullptr : expected[0]);
    // The names are unique here, so a lookup can only return this very object or nothing.
    for (engine::GameObject* o : all)
      EXPECT_EQ(world.findObject(o->name(), true), o->activeInHierarchy() ? o : nullptr)
          << o->name();
  }
}

// Overlays move to the end of the scene order; objects below a root keep their place.
TEST(WorldOrder, BringRootToFrontMovesOnlyRoots) {
  engine::World world;
  engine::GameObject* a = world.createObject("A");
  engine::GameObject* b = world.createObject("B");
  engine::GameObject* child = world.createObject("Child", &a->transform());
  engine::GameObject* c = world.createObject("C");
  auto order = [&] {
    std::string names;
    world.forEachObject([&](engine::GameObject& o) {
      names += o.name() + " ";
      return true;
    });
    return names;
  };
  // The whole subtree moves with its root: Child still follows A, now at the end.
  world.bringRootToFront(a);
  EXPECT_EQ(order(), "B C A Child ");
  // Neither call may change the order: Child is not a root, and A is already last.
  world.bringRootToFront(child);
  world.bringRootToFront(a);
  EXPECT_EQ(order(), "B C A Child ");
  world.bringRootToFront(b);
  EXPECT_EQ(order(), "C A Child B ");
  EXPECT_NE(c, nullptr);
}

// A scene load lets the old scene go root by root in scene order, each subtree's hooks as a
// single destruction runs them, and afterwards no list of the world still names an old object;
// the persistent root, its child and objects made later stay findable and destroyable.
TEST_F(LifecycleTest, ASceneLoadLetsEveryOldRootGoInOrderAndForgetsThemEverywhere) {
  std::string why;
  ASSERT_TRUE(world.loadSceneFromJson(nlohmann::json::parse(R"({"objects": [
    {"name": "A", "tag": "Rival", "components": [{"type": "Probe", "label": "a"}], "children": [
      {"name": "B", "tag": "Loop", "components": [{"type": "Probe", "label": "b"}]}]},
    {"name": "C", "tag": "Rival", "components": [{"type": "Probe", "label": "c"}]}
  ]})"),
                                      "first", &why))
      << why;
  GameObject* keeper = world.createObject("keeper");
  keeper->setTag("Rival");
  // The child is never marked itself. It survives the load only because its root is persistent.
  GameObject* keeperChild = world.createObject("keeperChild", &keeper->transform());
  addProbe(keeper, "k");
  world.dontDestroyOnLoad(keeper);
  GameObject* a = world.findObject("A");
  // The ids are copied out now because the load destroys both objects and their pointers must not
  // be used afterwards. The Ref made next does not keep A alive, so it can report that A is gone.
  std::uint64_t aId = a->id(), bId = world.findObject("B")->id();
  Ref<GameObject> aRef(a->shared_from_this());
  Probe::journal().clear();

  ASSERT_TRUE(world.loadSceneFromJson(
      nlohmann::json::parse(R"({"objects": [{"name": "D", "tag": "Rival"}]})"), "second", &why))
      << why;
  // Within one root, all disables come before the first destroy, parent before child. C is touched
  // only after A's subtree is completely gone.
  EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"a:disable", "b:disable", "a:destroy",
                                                        "b:destroy", "c:disable", "c:destroy"}));
  GameObject* d = world.findObject("D");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(world.roots(), (std::vector<GameObject*>{keeper, d}));
  std::vector<GameObject*> rivals = world.objectsTagged("Rival");
  // The order inside the tag list is left open here. Both sides are sorted by address so that only
  // the membership counts.
  std::sort(rivals.begin(), rivals.end());
  std::vector<GameObject*> expected{keeper, d};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rivals, expected);
  EXPECT_TRUE(world.objectsTagged("Loop").empty());
  EXPECT_EQ(world.findObjectById(aId), nullptr);
  EXPECT_EQ(world.findObjectById(bId), nullptr);
  EXPECT_FALSE(aRef);
  EXPECT_EQ(world.findObjectById(keeperChild->id()), keeperChild);

  // What survived is still kept by the world: destroying it one by one works as before.
  GameObject* later = world.createObject("later");
  world.destroy(keeperChild);
  world.destroy(d);
  world.runFrame(1.0 / 60);
  EXPECT_EQ(world.findObject("keeperChild", false), nullptr);
  EXPECT_EQ(world.findObject("D", false), nullptr);
  EXPECT_EQ(world.findObject("later"), later);
  EXPECT_EQ(world.roots(), (std::vector<GameObject*>{keeper, later}));
  world.destroy(later);
  world.runFrame(1.0 / 60);
  EXPECT_EQ(world.roots(), (std::vector<GameObject*>{keeper}));
  EXPECT_EQ(world.objectsTagged("Rival"), (std::vector<GameObject*>{keeper}));
}
