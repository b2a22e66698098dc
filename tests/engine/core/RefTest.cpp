// References read their target only while something still owns it, however they were copied
// or converted.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
namespace {

class Held : public Component {};

TEST(RefTest, EveryCopyReadsTheTargetUntilItsLastOwnerLetsGo) {
  auto owner = std::make_shared<Held>();
  Ref<Held> direct(owner);
  // A copy of its own, not a reference: the copy's hold on the target is what is tested.
  Ref<Held> copied = direct;  // NOLINT(performance-unnecessary-copy-initialization)
  Ref<Component> converted(direct);
  Ref<Component> convertedCopy;
  convertedCopy = converted;
  EXPECT_EQ(direct.get(), owner.get());
  EXPECT_EQ(copied.get(), owner.get());
  EXPECT_EQ(converted.get(), static_cast<Component*>(owner.get()));
  EXPECT_EQ(convertedCopy.get(), static_cast<Component*>(owner.get()));
  EXPECT_TRUE(converted == owner.get());

  owner.reset();
  EXPECT_EQ(direct.get(), nullptr);
  EXPECT_EQ(copied.get(), nullptr);
  EXPECT_EQ(converted.get(), nullptr);
  EXPECT_EQ(convertedCopy.get(), nullptr);
  EXPECT_FALSE(static_cast<bool>(converted));
  EXPECT_THROW(converted->enabled(), NullReferenceError);
}

TEST(RefTest, UnsetReferencesReadAsNone) {
  Ref<Held> none;
  Ref<Held> fromNull(nullptr);
  Ref<Held> fromEmpty{std::shared_ptr<Held>()};
  Ref<Component> convertedNone(none);
  for (const Ref<Held>* r : {&none, &fromNull, &fromEmpty}) {
    EXPECT_EQ(r->get(), nullptr);
    EXPECT_THROW((*r)->enabled(), NullReferenceError);
  }
  EXPECT_EQ(convertedNone.get(), nullptr);
}

}  // namespace
}  // namespace engine
