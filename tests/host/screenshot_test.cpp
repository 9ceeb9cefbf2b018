// F12's screenshot files: named by date and time, never one over another.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "host/window/screenshot.h"
#include "render/png.h"

namespace {

namespace fs = std::filesystem;

TEST(Screenshot, NameHoldsTheLocalDateAndTime) {
  std::tm t{};
  // `tm_year` counts from 1900 and `tm_mon` from 0, so 126 and 11 stand for December 2026.
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 20;
  t.tm_hour = 5;
  t.tm_min = 15;
  t.tm_sec = 2;
  EXPECT_EQ(host::screenshot_name(t), "drel-20261220-051502.png");
  EXPECT_EQ(host::screenshot_name(t, 2), "drel-20261220-051502-2.png");
}

TEST(Screenshot, TwoInOneSecondMakeTwoFilesInTheCurrentFolder) {
  // The process id keeps runs at the same time apart; a folder left by an earlier process with the
  // same id is removed first.
  const fs::path dir = fs::temp_directory_path() / ("drel_shot_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path before = fs::current_path();
  // `save_screenshot` takes no folder, so the current one is changed for the whole process. It is
  // put back before the first assertion that could leave the test early.
  fs::current_path(dir);
  render::Frame frame;
  frame.rgb[0] = 0xAA;
  // One fixed time for both calls makes the second meet the first one's name, whatever the clock
  // says.
  const std::time_t now = 1797743702;
  std::string why;
  const std::string first = host::save_screenshot(frame, now, &why);
  const std::string second = host::save_screenshot(frame, now, &why);
  fs::current_path(before);
  ASSERT_FALSE(first.empty()) << why;
  ASSERT_FALSE(second.empty()) << why;
  EXPECT_NE(first, second);
  EXPECT_EQ(second.substr(second.size() - 6), "-2.png");
  render::Frame read;
  ASSERT_TRUE(render::read_png((dir / second).string(), read, &why)) << why;
  EXPECT_TRUE(read.rgb == frame.rgb);
  // Nothing else is left in the folder (no temporary file).
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
  fs::remove_all(dir);
}

TEST(Screenshot, AFolderThatCannotBeWrittenIsReported) {
  const fs::path before = fs::current_path();
  // Even root cannot create a regular file in /proc, so the failure does not depend on who runs
  // the test.
  fs::current_path("/proc");
  std::string why;
  const std::string name = host::save_screenshot(render::Frame{}, 0, &why);
  fs::current_path(before);
  EXPECT_EQ(name, "");
  EXPECT_FALSE(why.empty());
}

TEST(Screenshot, ANameThatAnythingHasIsPassedOver) {
  // A dangling symbolic link, a FIFO and a folder planted at the first names of this second.
  const fs::path dir = fs::temp_directory_path() / ("drel_shot_taken_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::time_t now = 1797743702;
  std::tm local{};
  // The names are built from local time, so the planted ones match in any time zone.
  localtime_r(&now, &local);
  // A check that follows links would take this name for free, and writing through the link would
  // create `elsewhere.png`, which is looked for below.
  fs::create_symlink(dir / "elsewhere.png", dir / host::screenshot_name(local, 1));
  ASSERT_EQ(mkfifo((dir / host::screenshot_name(local, 2)).c_str(), 0600), 0);
  fs::create_directory(dir / host::screenshot_name(local, 3));
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  std::string why;
  const std::string name = host::save_screenshot(render::Frame{}, now, &why);
  fs::current_path(before);
  EXPECT_EQ(name, host::screenshot_name(local, 4)) << why;
  EXPECT_TRUE(fs::is_regular_file(dir / name));
  EXPECT_FALSE(fs::exists(dir / "elsewhere.png"));
  EXPECT_TRUE(fs::is_fifo(dir / host::screenshot_name(local, 2)));
  EXPECT_TRUE(fs::is_directory(dir / host::screenshot_name(local, 3)));
  // Three planted entries and the one new screenshot, with no temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 4);
  fs::remove_all(dir);
}

}  // namespace
