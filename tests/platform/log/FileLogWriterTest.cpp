/*
 * Exercises FileLogWriter against real files in a temporary folder. Lines are appended after any
 * existing content, and each is stamped with date and time to the millisecond and tagged info or
 * ERROR. Two writers on one path must together keep all 200 lines. Writing with no file set, or to
 * a path below a plain file, throws AppError.
 */
#include "platform/log/FileLogWriter.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "base/AppError.h"
#include "base/Files.h"
#include "tests/support/TempFolder.h"

namespace sumora::log {
namespace {

// Splits on newlines; a last line without a newline still counts, and a trailing newline adds no
// empty entry.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(FileLogWriter, AppendsStampedEntriesWithAVisibleErrorMark) {
  test::TempFolder folder;
  auto path = (folder.path() / "Sumora.log").string();
  base::WriteFileAtomically(path, "earlier entry\n");
  FileLogWriter writer;
  writer.SetLogFile(path);
  writer.WriteLine(false, "Got objects");
  writer.WriteLine(true, "Startup error:  boom");
  auto lines = Lines(base::ReadWholeFile(path));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "earlier entry");
  // The stamp may sit anywhere in the line, while the tag and message are checked as the line's
  // end.
  std::regex stamp(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )");
  EXPECT_TRUE(std::regex_search(lines[1], stamp));
  EXPECT_TRUE(lines[1].ends_with("[info ] Got objects")) << lines[1];
  EXPECT_TRUE(lines[2].ends_with("[ERROR] Startup error:  boom")) << lines[2];
}

TEST(FileLogWriter, TwoWritersOnOneFileLoseNoLines) {
  test::TempFolder folder;
  auto path = (folder.path() / "Sumora.log").string();
  FileLogWriter first, second;
  first.SetLogFile(path);
  second.SetLogFile(path);
  for (int i = 0; i < 100; ++i) {
    first.WriteLine(false, "first " + std::to_string(i));
    second.WriteLine(false, "second " + std::to_string(i));
  }
  EXPECT_EQ(Lines(base::ReadWholeFile(path)).size(), 200u);
}

TEST(FileLogWriter, AnUnwritableFileIsAnError) {
  test::TempFolder folder;
  FileLogWriter writer;
  EXPECT_THROW(writer.WriteLine(false, "no file set"), base::AppError);
  base::WriteFileAtomically(folder.path() / "plain-file", "");
  writer.SetLogFile((folder.path() / "plain-file" / "Sumora.log").string());
  EXPECT_THROW(writer.WriteLine(false, "x"), base::AppError);
}

}  // namespace
}  // namespace sumora::log
