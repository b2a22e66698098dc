#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/Application.h"
#include "engine/services/Store.h"
#include "promo/sdk/SdkFiles.h"

namespace {

// The stored folder prefix comes from a scene field and the store; whatever it holds, a
// packaged SDK file is read from inside the packaged folder.
TEST(SdkFilesTest, PackagedPathStaysInsideThePackagedFolder) {
  engine::Log::setEchoToStandardError(false);
  engine::Application::setPaths("/packaged", "/data");
  struct Case {
    const char* stored;
    const char* expected;
  };
  const Case cases[] = {
      {"", "/packaged/UserDetails.xml"},           {"Racer", "/packaged/RacerUserDetails.xml"},
      {"../../etc/", "/packaged/UserDetails.xml"}, {"..\\x", "/packaged/UserDetails.xml"},
      {"/abs", "/packaged/UserDetails.xml"},
  };
  for (const Case& c : cases) {
    engine::Store::resetMemory();
    engine::Store::setString("GameId", c.stored);
    EXPECT_EQ(sdkfiles::packagedPath("UserDetails.xml"), c.expected) << c.stored;
  }
  engine::Store::resetMemory();
}

}  // namespace
