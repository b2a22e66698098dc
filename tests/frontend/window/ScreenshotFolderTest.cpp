// Where the screenshot key puts its pictures: the pictures folder read from the user's
// user-dirs.dirs without running anything of it, the folder fallbacks, names with the time
// and a counter that never write over a file, and a failed write that leaves nothing behind
// and says so.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "frontend/window/ScreenshotFolder.h"

namespace fs = std::filesystem;
using namespace frontend::screenshot_folder;

namespace {

// picturesFromUserDirs works on the file's text and a home path alone, so these cases touch no
// disk. Only a double-quoted value that is absolute or starts with $HOME/ is taken; everything a
// shell would have to evaluate is refused rather than expanded.
TEST(ScreenshotFolder, ReadsThePicturesFolderFromUserDirsLikeTheDesktopDoes) {
  const fs::path home = "/home/ann";
  struct Case {
    const char* what;
    // A std::string and not a C string, because the garbage row holds a zero byte. Its length of 9
    // is given explicitly, or the text would end after two bytes.
    std::string text;
    // nullopt means that the file names no usable folder, which leaves the choice to the fallbacks
    // in choose.
    std::optional<fs::path> pictures;
  };
  const Case cases[] = {
      {"the usual line", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", home / "Pictures"},
      {"a translated name with a space", "XDG_PICTURES_DIR=\"$HOME/Mes images\"\n",
       home / "Mes images"},
      {"an absolute folder", "XDG_PICTURES_DIR=\"/data/shots\"", fs::path("/data/shots")},
      {"among the other folders, after comments",
       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "  XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_VIDEOS_DIR=\"$HOME/Videos\"\n",
       home / "Bilder"},
      {"the last line wins, as when the file is sourced",
       "XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/New\"\n", home / "New"},
      {"escaped quote and dollar taken as text", "XDG_PICTURES_DIR=\"$HOME/a \\\"b\\\" \\$c\"\n",
       home / "a \"b\" $c"},
      {"a trailing slash and dots tidied", "XDG_PICTURES_DIR=\"$HOME/./Pics/\"\n", home / "Pics"},
      {"CRLF line ends", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\r\n", home / "Pictures"},
      {"the home folder itself: the folder is turned off", "XDG_PICTURES_DIR=\"$HOME/\"\n",
       std::nullopt},
      {"no pictures line", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", std::nullopt},
      {"empty file", "", std::nullopt},
      {"a commented-out line", "#XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", std::nullopt},
      {"unquoted", "XDG_PICTURES_DIR=$HOME/Pictures\n", std::nullopt},
      {"single quotes", "XDG_PICTURES_DIR='$HOME/Pictures'\n", std::nullopt},
      {"quote never closed", "XDG_PICTURES_DIR=\"$HOME/Pictures\n", std::nullopt},
      {"a command to run", "XDG_PICTURES_DIR=\"$(rm -rf ~)\"\n", std::nullopt},
      {"backticks", "XDG_PICTURES_DIR=\"`id`\"\n", std::nullopt},
      {"another variable", "XDG_PICTURES_DIR=\"$USER/Pictures\"\n", std::nullopt},
      {"$HOME not at the start", "XDG_PICTURES_DIR=\"/x/$HOME\"\n", std::nullopt},
      {"$HOMEWORK is not $HOME", "XDG_PICTURES_DIR=\"$HOMEWORK/p\"\n", std::nullopt},
      {"a relative folder", "XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},
      {"text after the value", "XDG_PICTURES_DIR=\"$HOME/P\"; rm x\n", std::nullopt},
      {"a longer key", "XDG_PICTURES_DIRS=\"$HOME/P\"\n", std::nullopt},
      {"garbage bytes", std::string("\xff\xfe\0XDG\x01=\"", 9), std::nullopt},
      {"a bad line does not hide a good one before it",
       "XDG_PICTURES_DIR=\"$HOME/Good\"\nXDG_PICTURES_DIR=\"$(bad)\"\n", home / "Good"},
  };
  for (const Case& c : cases) EXPECT_EQ(picturesFromUserDirs(c.text, home), c.pictures) << c.what;
  // With an empty home, $HOME/P must not turn into /P at the root of the disk, so the line counts
  // as unusable.
  EXPECT_EQ(picturesFromUserDirs("XDG_PICTURES_DIR=\"$HOME/P\"\n", ""), std::nullopt)
      << "$HOME with no home known";
}

class ScreenshotFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "skyway-shots-XXXXXX").string();
    // mkdtemp replaces the X's in place and returns null on failure, hence the writable string.
    // `root` is set only afterwards, from the finished name.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    root = pattern;
    home = root / "home";
    fs::create_directories(home / ".config");
    places.home = home;
    // The data folder exists but its "screenshots" subfolder does not, and configHome stays empty,
    // which stands for XDG_CONFIG_HOME not being set.
    places.dataDir = root / "data";
    fs::create_directories(places.dataDir);
  }
  void TearDown() override { fs::remove_all(root); }
  void userDirs(const fs::path& config, const std::string& text) {
    // An ofstream creates a file but not the folders above it, so the config folder has to be
    // there first.
    fs::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << text;
  }

  fs::path root, home;
  Places places;
};

TEST_F(ScreenshotFolders, FallBackFromTheUserDirsFolderToPicturesToTheDataFolder) {
  struct Case {
    const char* what;
    const char* userDirs;  // nullptr: no file
    bool configHomeSet, makeNamed, makePictures;
    const char* expected;  // relative to the temporary root
  };
  // Both fallbacks need a row with the better choice absent. In the rows where the file is
  // garbage, ~/Shots is made too, so a result of home/Pictures comes from the file being refused
  // and not from a missing folder.
  const Case cases[] = {
      {"the named folder", "XDG_PICTURES_DIR=\"$HOME/Shots\"", false, true, true, "home/Shots"},
      {"named under XDG_CONFIG_HOME", "XDG_PICTURES_DIR=\"$HOME/Shots\"", true, true, true,
       "home/Shots"},
      {"named but missing: ~/Pictures", "XDG_PICTURES_DIR=\"$HOME/Shots\"", false, false, true,
       "home/Pictures"},
      {"named but missing, no ~/Pictures: the data folder", "XDG_PICTURES_DIR=\"$HOME/Shots\"",
       false, false, false, "data/screenshots"},
      {"no file: ~/Pictures", nullptr, false, false, true, "home/Pictures"},
      {"no file, no ~/Pictures", nullptr, false, false, false, "data/screenshots"},
      {"garbage file: ~/Pictures", "XDG_PICTURES_DIR=\"$(touch /tmp/x)\"", false, true, true,
       "home/Pictures"},
      {"turned off: ~/Pictures", "XDG_PICTURES_DIR=\"$HOME/\"", false, false, true,
       "home/Pictures"},
  };
  for (const Case& c : cases) {
    // Every row starts from an empty home, or a Shots or Pictures folder made for an earlier row
    // would satisfy a later one that expects it to be missing.
    fs::remove_all(home);
    fs::create_directories(home / ".config");
    const fs::path config = c.configHomeSet ? root / "config" : home / ".config";
    fs::remove_all(root / "config");
    // When the variable is set, the file is written only under root/config and home/.config stays
    // empty. Reaching home/Shots then proves that configHome was consulted, since ~/Pictures
    // exists as well and would have been the answer otherwise.
    places.configHome = c.configHomeSet ? config : fs::path();
    if (c.userDirs) userDirs(config, c.userDirs);
    if (c.makeNamed) fs::create_directories(home / "Shots");
    if (c.makePictures) fs::create_directories(home / "Pictures");
    EXPECT_EQ(choose(places), root / c.expected) << c.what;
  }
  // A relative XDG_CONFIG_HOME is ignored, as the XDG rules say.
  userDirs(home / ".config", "XDG_PICTURES_DIR=\"$HOME/Shots\"");
  fs::create_directories(home / "Shots");
  places.configHome = "relative/config";
  // The last row left ~/Pictures in place, so home/Shots can only come from the file in
  // home/.config: the relative path was passed over, and the default config folder was used
  // instead of giving up on the file.
  EXPECT_EQ(choose(places), home / "Shots");
}

TEST_F(ScreenshotFolders, NamesCarryTheTimeAndACounterAndNeverWriteOverAFile) {
  // One moment serves all the names below, so they can differ by the counter alone, and the clock
  // ticking over cannot upset the test.
  const auto when = std::chrono::system_clock::now();
  const std::string first = fileName(when, 1);
  EXPECT_EQ(first.rfind("skyway-", 0), 0u) << first;
  // Only the length is compared, with a sample date of the same shape, as the real time differs on
  // each run.
  EXPECT_EQ(first.size(), std::string("skyway-2027-01-02_17-45-03.png").size()) << first;
  // Counter 1 adds nothing to the name. From 2 on the number goes before the extension, so the
  // four characters of ".png" are cut off and put back after "-2".
  EXPECT_EQ(fileName(when, 2), first.substr(0, first.size() - 4) + "-2.png");

  const fs::path folder = root / "shots";
  fs::create_directories(folder);
  // A file of the player's with the first name is kept as it is.
  std::ofstream(folder / first) << "mine";
  std::string why;
  const fs::path a = freshFile(folder, when, &why);
  // freshFile creates the file it returns, which reserves the name. Name 1 is the player's, the
  // first call takes 2, and the second call with the same time finds 2 in use and moves on to 3.
  const fs::path b = freshFile(folder, when, &why);
  EXPECT_EQ(a, folder / fileName(when, 2)) << why;
  EXPECT_EQ(b, folder / fileName(when, 3)) << why;
  EXPECT_TRUE(fs::exists(a));
  std::ifstream kept(folder / first);
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "mine");

  // A folder that takes no file says so.
  EXPECT_TRUE(freshFile(root / "missing", when, &why).empty());
  // Failure is an empty path with the reason in `why`; the missing folder is not created here.
  EXPECT_NE(why.find("cannot write in"), std::string::npos) << why;
}

TEST_F(ScreenshotFolders, SavingWritesIntoTheFreshFileOrLeavesNothingAndSaysWhy) {
  // No pictures folder: the data folder's own is made for it.
  const auto when = std::chrono::system_clock::now();
  fs::path written;
  // save picks the folder, reserves a fresh name in it and hands that path to the writer, whose
  // answer decides the result. `written` records the path the writer was given, to compare with
  // the one reported.
  Saved saved = save(places, when, [&](const fs::path& file, std::string*) {
    written = file;
    std::ofstream(file, std::ios::binary) << "png";
    return true;
  });
  EXPECT_TRUE(saved.ok);
  EXPECT_EQ(saved.file, written);
  EXPECT_EQ(saved.file.parent_path(), places.dataDir / "screenshots");
  EXPECT_EQ(saved.message, "Screenshot saved to " + saved.file.string());

  // The disk refuses the picture: no file is left, and the player is told why.
  const auto before = std::distance(fs::directory_iterator(places.dataDir / "screenshots"),
                                    fs::directory_iterator());
  saved = save(places, when, [](const fs::path& file, std::string* why) {
    // The writer fails after putting some bytes down, the harder case: the file exists and has
    // content, and save still has to remove it.
    std::ofstream(file, std::ios::binary) << "half";
    *why = "No space left on device";
    return false;
  });
  EXPECT_FALSE(saved.ok);
  EXPECT_EQ(saved.message, "Screenshot not saved: No space left on device");
  // The count is back to what it was, so the half-written file is gone and the picture from the
  // first save is still there. The second save used the same time and had to take another name.
  EXPECT_EQ(std::distance(fs::directory_iterator(places.dataDir / "screenshots"),
                          fs::directory_iterator()),
            before);

  // A pictures folder that cannot be written to (read-only) is not silently skipped.
  if (geteuid() != 0) {
    // Root may write whatever the permission bits say, so this part runs only for an ordinary
    // user.
    fs::create_directories(home / "Pictures");
    // Read and execute let the folder be found and entered, so it is still the one chosen; only
    // creating a file in it fails.
    fs::permissions(home / "Pictures", fs::perms::owner_read | fs::perms::owner_exec);
    bool called = false;
    saved = save(places, when, [&](const fs::path&, std::string*) { return called = true; });
    // Write permission comes back before the checks, so that TearDown can delete anything a
    // failing run left inside.
    fs::permissions(home / "Pictures", fs::perms::owner_all);
    EXPECT_FALSE(saved.ok);
    // The name is reserved before the writer runs, so when that fails no picture is produced at
    // all, and the reason from freshFile reaches the message.
    EXPECT_FALSE(called);
    EXPECT_NE(saved.message.find("cannot write in"), std::string::npos) << saved.message;
  }
}

}  // namespace
