#include <gtest/gtest.h>

#include <unordered_set>

#include "base/Text.h"

namespace sumora::base {
namespace {

TEST(Text, CaseFoldingTouchesAsciiOnly) {
  EXPECT_TRUE(EqualsIgnoreCase("Sales: Retail", "SALES: retail"));
  EXPECT_FALSE(EqualsIgnoreCase("\xC3\xA9", "\xC3\x89"));  // é, É
  std::unordered_set<std::string, CaseInsensitiveHash, CaseInsensitiveEqual> set = {"Checking"};
  EXPECT_TRUE(set.contains(std::string_view("CHECKING")));
  EXPECT_EQ(Trim(" \t a b \t"), "a b");
  EXPECT_EQ(ReplaceAll("PTPT3H", "PT", ""), "3H");
}

}  // namespace
}  // namespace sumora::base
