/*
 * Checks which lines of a game controller mapping file are taken, and that taking them turns a
 * stick SDL cannot place into a game controller. The first test is pure text work on
 * controllerMappingLines and needs no SDL device. The fixture tests attach a virtual stick, write
 * a mapping under that stick's own GUID into a private folder, load it and ask
 * SDL_IsGameController for the result. The SDL subsystem and the environment variable belong to
 * the whole process, so each fixture test gives them back in TearDown.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "frontend/window/ControllerMappings.h"
#include "support/ProcessState.h"

namespace frontend {
namespace {

const char* const kGuid = "03000000de280000ff11000001000000";

// Runs every line alone first, then all of them joined as one file, so a bad line must neither
// stop the reading nor spoil its neighbours. Here 4 lines are taken and 8 count as ignored; the
// comment and the empty line are in neither number.
TEST(ControllerMappings, OnlyMappingsForThisPlatformAreTaken) {
  const std::string good = std::string(kGuid) + ",Steam pad,a:b0,b:b1,leftx:a0,platform:Linux,";
  const std::string anyPlatform = std::string(kGuid) + ",Plain pad,a:b0,b:b1";
  struct Case {
    std::string line;
    bool taken;
  };
  const Case cases[] = {
      {good, true},
      {anyPlatform, true},
      {"  " + anyPlatform + "\r", true},
      {"xinput,XInput pad,a:b0", true},
      {"# " + good, false},
      {"", false},
      {std::string(kGuid) + ",Mac pad,a:b0,platform:Mac OS X,", false},
      {std::string(kGuid) + ",No fields,", false},
      {std::string(kGuid) + ",,a:b0", false},
      {"0300000,Short guid,a:b0", false},
      {"zz000000de280000ff11000001000000,Not hex,a:b0", false},
      {std::string(kGuid) + ",Broken field,a b0", false},
      {std::string(kGuid) + ",Long," + std::string(2000, 'a') + ":b0", false},
      {"garbage", false},
  };
  std::string file;
  std::vector<std::string> expected;
  std::size_t bad = 0;
  for (const Case& c : cases) {
    file += c.line + "\n";
    std::size_t ignored = 0;
    const std::vector<std::string> one = controllerMappingLines(c.line, "Linux", &ignored);
    // The message is cut to 80 characters because one case is over 2000 long.
    EXPECT_EQ(one.size(), c.taken ? 1u : 0u) << c.line.substr(0, 80);
    if (c.taken) {
      // at(0) throws when the line was wrongly refused, which ends the test before front() and
      // back() could touch a missing element.
      expected.push_back(one.at(0));
      EXPECT_NE(one[0].front(), ' ');
      EXPECT_NE(one[0].back(), '\r');
    }
    // A mapping for another platform is not excused here: the Mac line counts as ignored just like
    // a malformed one.
    const bool blankOrComment = c.line.empty() || c.line[0] == '#';
    if (!c.taken && !blankOrComment) ++bad;
  }
  std::size_t ignored = 0;
  EXPECT_EQ(controllerMappingLines(file, "Linux", &ignored), expected);
  EXPECT_EQ(ignored, bad);
}

// A stick SDL does not know as a game controller becomes one through a mapping file, from
// the data folder or named by SDL_GAMECONTROLLERCONFIG, and a bad line in it is passed by.
class ControllerMappingFileTest : public ::testing::Test {
 protected:
  // GTEST_SKIP returns from here, but TearDown still runs; started_ then stays false and keeps it
  // from quitting a subsystem that was not started.
  void SetUp() override {
    test::resetProcessState();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      GTEST_SKIP() << "no game controller support: " << SDL_GetError();
    started_ = true;
    // The process id and the test name keep tests running side by side out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("skyway-mappings-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  // The stick is detached while the joystick subsystem is still up. The variable is cleared here
  // because it would otherwise reach later tests in the same process.
  void TearDown() override {
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    std::filesystem::remove_all(folder_);
    unsetenv("SDL_GAMECONTROLLERCONFIG");
  }
  /// A plain stick (no game controller type), and its GUID as mapping files write it.
  std::string plugInStick() {
    SDL_VirtualJoystickDesc stick{};
    stick.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // With a game controller type SDL would map the stick by itself, and the tests could not tell
    // whether the file did it.
    stick.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    stick.naxes = 2;
    stick.nbuttons = 4;
    stick.vendor_id = 0x1234;
    stick.product_id = 0x5678;
    stick.name = "Odd stick";
    device_ = SDL_JoystickAttachVirtualEx(&stick);
    // An empty string tells the caller that attaching failed; the tests assert on it and print
    // SDL_GetError.
    if (device_ < 0) return {};
    // A GUID is 32 hex digits, plus the terminating zero.
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device_), guid, sizeof guid);
    return guid;
  }
  // The stream is a temporary, so the file is flushed and closed when the statement ends and can
  // be read straight away.
  void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }

  std::filesystem::path folder_;
  int device_ = -1;
  bool started_ = false;
};

TEST_F(ControllerMappingFileTest, TheDataFolderFileMapsAStick) {
  const std::string guid = plugInStick();
  ASSERT_FALSE(guid.empty()) << SDL_GetError();
  ASSERT_FALSE(SDL_IsGameController(device_)) << "the stick is already mapped";
  // One comment, one good mapping for the running platform, one line with an empty field and one
  // that is no mapping: hence 1 mapping and 2 ignored lines in the log.
  write(folder_ / "gamecontrollerdb.txt",
        "# mappings for the test\n" + guid +
            ",Odd stick,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:" + SDL_GetPlatform() +
            ",\n" + guid + ",Bad line,a:b0,,nonsense\nnot a mapping at all\n");
  // Drops earlier log lines, so the search below sees what this call wrote.
  engine::Log::takeRecent();
  addPlayerControllerMappings(folder_);
  EXPECT_TRUE(SDL_IsGameController(device_));
  bool said = false;
  for (const std::string& line : engine::Log::takeRecent())
    said = said || (line.find("controller mappings: 1 from") != std::string::npos &&
                    line.find("2 lines ignored") != std::string::npos);
  EXPECT_TRUE(said);
}

TEST_F(ControllerMappingFileTest, TheFileTheVariableNamesMapsAStick) {
  const std::string guid = plugInStick();
  ASSERT_FALSE(guid.empty()) << SDL_GetError();
  const std::filesystem::path file = folder_ / "my-pads.txt";
  write(file, guid + ",Odd stick,a:b0,b:b1,leftx:a0,lefty:a1\n");
  setenv("SDL_GAMECONTROLLERCONFIG", file.c_str(), 1);
  // The folder does not exist, so the mapping can have come only through the variable.
  addPlayerControllerMappings(folder_ / "no-such-folder");
  EXPECT_TRUE(SDL_IsGameController(device_));
}

TEST_F(ControllerMappingFileTest, AFileTooLargeIsReadOnlyUpToItsBound) {
  const std::string guid = plugInStick();
  ASSERT_FALSE(guid.empty()) << SDL_GetError();
  // The mapping sits past the bound, behind comment lines: it is never read.
  const std::filesystem::path file = folder_ / "gamecontrollerdb.txt";
  {
    std::ofstream out(file, std::ios::binary);
    const std::string comment = "# " + std::string(98, '-') + "\n";
    // Each comment line is 101 bytes, and the loop ends once more than kMaxMappingFileBytes are
    // written, so the mapping starts past the bound whatever its value. The enclosing block closes
    // the stream before the file is read.
    for (std::size_t written = 0; written <= kMaxMappingFileBytes; written += comment.size())
      out << comment;
    out << guid << ",Odd stick,a:b0,b:b1,leftx:a0,lefty:a1\n";
  }
  // True means the file could be read, even though no mapping came of it; a missing file gives
  // false.
  EXPECT_TRUE(addControllerMappings(file));
  EXPECT_FALSE(SDL_IsGameController(device_));
  EXPECT_FALSE(addControllerMappings(folder_ / "missing.txt"));
}

}  // namespace
}  // namespace frontend
