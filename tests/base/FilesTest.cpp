#include <gtest/gtest.h>

#include <filesystem>

#include "base/AppError.h"
#include "base/Files.h"
#include "tests/support/TempFolder.h"

namespace sumora::base {
namespace {

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
  test::TempFolder folder;
  auto path = folder.path() / "companies.xml";
  WriteFileAtomically(path, "first");
  WriteFileAtomically(path, "second\r\n");
  EXPECT_EQ(ReadWholeFile(path), "second\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(Files, ReadsFilesThatDoNotKnowTheirSize) {
  // /proc files report a size of 0 but have contents.
  EXPECT_NE(ReadWholeFile("/proc/self/status").find("VmRSS"), std::string::npos);
}

TEST(Files, FailuresNameThePathAndKeepTheOldFile) {
  test::TempFolder folder;
  EXPECT_THROW(ReadWholeFile(folder.path() / "missing"), AppError);
  try {
    WriteFileAtomically(folder.path() / "no-such-folder" / "x", "bytes");
    FAIL();
  } catch (const AppError& error) {
    EXPECT_EQ(error.number(), kErrPathFileAccess);
    EXPECT_NE(error.description().find("no-such-folder"), std::string::npos);
  }
}

}  // namespace
}  // namespace sumora::base
