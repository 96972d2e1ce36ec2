/*
 * Runs the two row-text functions over a table of row texts and checks the account number and the
 * plain full name each returns. SCOPED_TRACE labels each case with its row text, so a failure
 * names the row.
 */
#include <gtest/gtest.h>

#include "addin/company/RowAccountText.h"

namespace sumora::company {
namespace {

TEST(RowAccountText, NumberAndPlainFullName) {
  struct Case {
    const char* rowText;
    const char* number;
    const char* plainName;
  };
  // The cases cover a leading-blank row, a row with no number on its last segment, a bare name,
  // empty text and a trailing colon.
  const Case cases[] = {
      {"4000 \xC2\xB7 Sales:4010 \xC2\xB7 Retail", "4010", "Sales:Retail"},
      {"4000 \xC2\xB7 Sales", "4000", "Sales"},
      {"4000 \xC2\xB7 Sales:Misc", "", "Sales:Misc"},
      {"Fees:Late", "", "Fees:Late"},
      {"Fees", "", "Fees"},
      {"", "", ""},
      {" 12 \xC2\xB7 A \xC2\xB7 B ", "12", "B"},
      {"Parent:", "", "Parent:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rowText);
    EXPECT_EQ(AccountNumberOfRowText(c.rowText), c.number);
    EXPECT_EQ(PlainFullNameOfRowText(c.rowText), c.plainName);
  }
}

}  // namespace
}  // namespace sumora::company
