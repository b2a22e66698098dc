/*
 * Checks what the log writes to its file and what it keeps in memory: repeated lines are folded,
 * files rotate at a size limit, writing stops when disk space is short, and recent lines can be
 * switched off. The log's state is static and shared by the whole process, so the fixture saves
 * the limits, and puts them back after closing the file. Tests close the file before reading it
 * back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/ProcessState.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;
using engine::Log;

namespace {

/// The file's lines without their time stamps.
std::vector<std::string> linesOf(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  // Cuts up to and including the first space. A line without one is kept whole, because npos + 1
  // wraps round to 0.
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find(' ') + 1));
  return lines;
}

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    kept = Log::limits();
  }
  void TearDown() override {
    // The file is closed here, while the scratch folder still exists; the folder goes later, with
    // the fixture's members.
    Log::closeFile();
    Log::setLimits(kept);
    test::resetProcessState();
  }
  testing_support::ScratchFolder scratch{"skyway-log"};
  // Built from scratch, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  fs::path file = scratch.path() / "skyway.log";
  Log::Limits kept;
};

}  // namespace

TEST_F(LogFile, ALineThatComesAgainAndAgainIsWrittenOnceAndCounted) {
  ASSERT_TRUE(Log::openFile(file));
  Log::info("start");
  // The first of the thousand is written and the other 999 are only counted. The count reaches the
  // file when a different line arrives, and after that line the same text is written out anew.
  for (int i = 0; i < 1000; ++i) Log::info("NOS : 80");
  Log::error("something else");
  Log::info("NOS : 80");
  Log::closeFile();
  EXPECT_EQ(linesOf(file), (std::vector<std::string>{"info: start", "info: NOS : 80",
                                                     "info: (the line above came 999 more times)",
                                                     "error: something else", "info: NOS : 80"}));
  // The console still sees every line.
  EXPECT_EQ(Log::takeRecent().size(), 1003u);
}

TEST_F(LogFile, ALongRunRotatesIntoAFewBoundedFiles) {
  Log::Limits limits;
  limits.fileBytes = 2000;
  limits.keptFiles = 2;
  limits.diskReserveBytes = 0;
  Log::setLimits(limits);
  ASSERT_TRUE(Log::openFile(file));
  // At about 22 bytes a line without the stamp, 500 lines need more than 10000 bytes. Three files
  // of 2000 cannot hold them, so the oldest lines must be dropped and no ".3" may appear.
  for (int i = 0; i < 500; ++i) Log::info("line number " + std::to_string(i));
  Log::closeFile();
  for (const fs::path& f : {file, fs::path(file.string() + ".1"), fs::path(file.string() + ".2")}) {
    ASSERT_TRUE(fs::exists(f)) << f;
    EXPECT_LE(fs::file_size(f), limits.fileBytes) << f;
  }
  EXPECT_FALSE(fs::exists(file.string() + ".3"));
  std::vector<std::string> newest = linesOf(file);
  ASSERT_FALSE(newest.empty());
  EXPECT_EQ(newest.back(), "info: line number 499");

  // A file already past the size when the game starts is rotated before it is written to.
  std::ofstream(file, std::ios::app) << std::string(3000, 'x') << '\n';
  ASSERT_TRUE(Log::openFile(file));
  Log::info("fresh");
  Log::closeFile();
  EXPECT_EQ(linesOf(file), std::vector<std::string>{"info: fresh"});
}

TEST_F(LogFile, ANearlyFullDiskStopsTheLogFirst) {
  Log::Limits limits;
  limits.diskReserveBytes = UINTMAX_MAX / 2;  // more than any disk has free
  Log::setLimits(limits);
  ASSERT_TRUE(Log::openFile(file));
  for (int i = 0; i < 200; ++i) Log::info("line number " + std::to_string(i));
  Log::closeFile();
  std::vector<std::string> lines = linesOf(file);
  // The notice itself is the only line that gets through, and it is written once, not for each of
  // the 200 calls.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("the disk is nearly full"), std::string::npos) << lines[0];

  // The stop does not outlast the file: opening it again with no reserve makes the log write once
  // more.
  limits.diskReserveBytes = 0;
  Log::setLimits(limits);
  ASSERT_TRUE(Log::openFile(file));
  Log::info("room again");
  Log::closeFile();
  EXPECT_EQ(linesOf(file).back(), "info: room again");
}

TEST_F(LogFile, ARunWithNoConsoleKeepsNoLinesInMemory) {
  ASSERT_TRUE(Log::openFile(file));
  Log::keepRecent(false);
  for (int i = 0; i < 100; ++i) Log::info("line " + std::to_string(i));
  EXPECT_TRUE(Log::takeRecent().empty());
  Log::keepRecent(true);
  Log::info("kept");
  // Only the line logged after switching back on is there; the hundred before it are not recovered
  // from anywhere.
  EXPECT_EQ(Log::takeRecent(), std::vector<std::string>{"info: kept"});
  Log::closeFile();
  EXPECT_EQ(linesOf(file).size(), 101u);  // the file has them all the same
}
