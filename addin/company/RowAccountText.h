#pragma once

#include <string>
#include <string_view>

// The account text of a report row: a colon-separated full name whose segments
// read number, "·", name for numbered accounts ("4000 · Sales:4010 · Retail").
namespace sumora::company {

// The separator between an account's number and its name in row texts (U+00B7).
inline constexpr std::string_view kNumberSeparator = "\xC2\xB7";
// The label ending of the row that shows a parent account's own postings.
inline constexpr std::string_view kOtherSuffix = " - Other";

// The number of the last segment ("4010" above), trimmed; empty when that
// segment carries none.
std::string AccountNumberOfRowText(std::string_view rowText);

// The full name without numbers ("Sales:Retail" above): each segment's last
// "·"-piece, trimmed.
std::string PlainFullNameOfRowText(std::string_view rowText);

}  // namespace sumora::company
