#pragma once

#include <string>
#include <string_view>

// The host's rules for the texts of defined names and sheet names, and how a
// sheet name is written in a formula.
namespace sumora::excel::formula {

inline constexpr std::string_view kInvalidNameText = "The name that you entered is not valid.";
inline constexpr std::string_view kInvalidSheetNameText =
    "You typed an invalid name for a sheet or chart.";
inline constexpr std::string_view kSheetNameTakenText =
    "That name is already taken. Try a different one.";

// Whether the text reads as a cell reference in either style: "AB12",
// "$A$1", "R1C1", "R", "C", "RC", "R2", "C3" (any letter case).
bool LooksLikeCellReference(std::string_view text);

// The number of characters of a UTF-8 text (the host's limits count characters).
std::size_t CharacterCount(std::string_view text);

// A defined name as the host accepts it: 1 to 255 characters; the first a
// letter, an underscore or a backslash; the rest letters, digits,
// underscores, periods or backslashes (bytes of non-ASCII letters count as
// letters); not TRUE or FALSE; not reading as a cell reference.
bool IsValidDefinedName(std::string_view name);

// A sheet name as the host accepts it: 1 to 31 characters, none of
// : \ / ? * [ ], not beginning or ending with an apostrophe.
bool IsValidSheetName(std::string_view name);

// The sheet name as a formula writes it before "!": as it is when it is a
// plain word, else in apostrophes with inner apostrophes doubled
// ("'Q1 P&L'", "'O''Brien'").
std::string QuoteSheetName(std::string_view name);

}  // namespace sumora::excel::formula
