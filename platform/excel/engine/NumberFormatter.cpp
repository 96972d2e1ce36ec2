#include "platform/excel/engine/NumberFormatter.h"

#include <array>
#include <cmath>
#include <vector>

#include "base/Date.h"
#include "base/Text.h"
#include "platform/excel/engine/Decimal.h"

namespace sumora::excel::engine {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Splits a code into its ';' sections, honouring quotes, escapes and brackets.
std::vector<std::string_view> Sections(std::string_view code) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  bool quoted = false, bracket = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (quoted) {
      quoted = c != '"';
    } else if (bracket) {
      bracket = c != ']';
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[') {
      bracket = true;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (c == ';') {
      sections.push_back(code.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(code.substr(start));
  return sections;
}

// One piece of a section: a literal text or a format character.
struct Piece {
  bool literal;
  std::string text;
};

// Breaks a section into literals and format characters. A bracket holding
// "$symbol-locale" yields the symbol; other brackets (colours, conditions)
// vanish.
std::vector<Piece> Pieces(std::string_view section) {
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    if (c == '"') {
      std::size_t end = section.find('"', i + 1);
      if (end == std::string_view::npos) end = section.size();
      pieces.push_back({true, std::string(section.substr(i + 1, end - i - 1))});
      i = end;
    } else if (c == '\\' && i + 1 < section.size()) {
      pieces.push_back({true, std::string(1, section[++i])});
    } else if (c == '_' && i + 1 < section.size()) {
      ++i;
      pieces.push_back({true, " "});
    } else if (c == '*' && i + 1 < section.size()) {
      ++i;
    } else if (c == '[') {
      std::size_t end = section.find(']', i);
      if (end == std::string_view::npos) end = section.size();
      std::string_view inside = section.substr(i + 1, end - i - 1);
      if (!inside.empty() && inside.front() == '$') {
        pieces.push_back({true, std::string(inside.substr(1, inside.find('-') - 1))});
      }
      i = end;
    } else {
      pieces.push_back({false, std::string(1, c)});
    }
  }
  return pieces;
}

bool IsDatePart(char c) {
  c = Lower(c);
  return c == 'y' || c == 'd' || c == 'm' || c == 'h' || c == 's';
}

bool SectionIsDate(const std::vector<Piece>& pieces) {
  bool datePart = false;
  for (const Piece& piece : pieces) {
    if (piece.literal) continue;
    char c = Lower(piece.text[0]);
    if (c == '0' || c == '#' || c == '?') return false;
    if (c == 'y' || c == 'd' || c == 'm') datePart = true;
  }
  return datePart;
}

constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kDays = {"Saturday", "Sunday",   "Monday", "Tuesday",
                                                   "Wednesday", "Thursday", "Friday"};

std::string TwoDigits(int value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string FormatDate(double serial, const std::vector<Piece>& pieces) {
  if (serial < base::Date::kMinSerial || serial >= base::Date::kMaxSerial + 1.0) return "#######";
  auto day = static_cast<std::int64_t>(std::floor(serial));
  base::Date date = base::Date::FromSerial(day);
  auto seconds = static_cast<int>(std::lround((serial - static_cast<double>(day)) * 86400.0));
  int hour = seconds / 3600 % 24, minute = seconds / 60 % 60, second = seconds % 60;
  bool twelveHour = false;
  for (const Piece& piece : pieces) {
    if (!piece.literal && (piece.text == "A" || piece.text == "a")) twelveHour = true;
  }
  std::string out;
  bool afterHour = false;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    if (piece.literal || !IsDatePart(piece.text[0])) {
      if (!piece.literal && (piece.text == "A" || piece.text == "a")) {
        out += hour < 12 ? "AM" : "PM";
        i += 4;  // "AM/PM"
        continue;
      }
      out += piece.text;
      continue;
    }
    char c = Lower(piece.text[0]);
    std::size_t run = 1;
    while (i + run < pieces.size() && !pieces[i + run].literal &&
           Lower(pieces[i + run].text[0]) == c) {
      ++run;
    }
    i += run - 1;
    bool minutes = c == 'm' && (afterHour || (i + 1 < pieces.size() && !pieces[i + 1].literal &&
                                              Lower(pieces[i + 1].text[0]) == 's'));
    if (c == 'y') {
      out += run <= 2 ? TwoDigits(date.Year() % 100) : std::to_string(date.Year());
    } else if (c == 'd') {
      if (run == 1) out += std::to_string(date.Day());
      else if (run == 2) out += TwoDigits(date.Day());
      else {
        auto name = kDays[static_cast<std::size_t>(((day % 7) + 7) % 7)];
        out += run == 3 ? name.substr(0, 3) : name;
      }
    } else if (c == 'm' && !minutes) {
      auto name = kMonths[static_cast<std::size_t>(date.Month() - 1)];
      if (run == 1) out += std::to_string(date.Month());
      else if (run == 2) out += TwoDigits(date.Month());
      else out += run == 3 ? name.substr(0, 3) : name;
    } else if (c == 'h') {
      int shown = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
      out += run == 1 ? std::to_string(shown) : TwoDigits(shown);
      afterHour = true;
      continue;
    } else if (c == 'm') {
      out += run == 1 ? std::to_string(minute) : TwoDigits(minute);
    } else {
      out += run == 1 ? std::to_string(second) : TwoDigits(second);
    }
    afterHour = false;
  }
  return out;
}

std::string Grouped(const std::string& whole, char separator) {
  std::string out;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += separator;
    out += whole[i];
  }
  return out;
}

// A number through a section of digit placeholders. `value` carries its sign
// only when the section is the only one.
std::string FormatDigits(double value, const std::vector<Piece>& pieces, const LocaleInfo& locale) {
  int integerZeros = 0, fractionZeros = 0, fractionHashes = 0, percents = 0;
  bool grouping = false, inFraction = false, seenDigit = false;
  std::size_t firstDigit = pieces.size(), lastDigit = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].literal) continue;
    char c = pieces[i].text[0];
    bool digit = c == '0' || c == '#' || c == '?';
    if (digit) {
      firstDigit = std::min(firstDigit, i);
      lastDigit = i;
      seenDigit = true;
      if (inFraction) (c == '0' ? fractionZeros : fractionHashes) += 1;
      else if (c == '0') ++integerZeros;
    } else if (c == '.' && !inFraction) {
      inFraction = true;
      firstDigit = std::min(firstDigit, i);
      lastDigit = std::max(lastDigit, i);
    } else if (c == ',' && seenDigit && !inFraction) {
      grouping = true;
    } else if (c == '%') {
      ++percents;
    }
  }
  for (int i = 0; i < percents; ++i) value *= 100.0;
  int decimals = fractionZeros + fractionHashes;
  DecimalText decimal = ToDecimal(value, decimals);
  std::string whole = decimal.whole;
  if (whole == "0" && integerZeros == 0) whole.clear();
  while (static_cast<int>(whole.size()) < integerZeros) whole.insert(0, "0");
  if (grouping) whole = Grouped(whole, locale.GroupSeparator());
  std::string fraction = decimal.fraction;
  while (fraction.size() > static_cast<std::size_t>(fractionZeros) && fraction.back() == '0') {
    fraction.pop_back();
  }
  std::string number = whole;
  if (inFraction) number += locale.DecimalSeparator() + fraction;

  std::string out = decimal.negative ? "-" : "";
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    if (i == firstDigit) out += number;
    if (i >= firstDigit && i <= lastDigit && !piece.literal) continue;
    if (!piece.literal && piece.text == ",") continue;
    out += piece.text;
  }
  return out;
}

std::string FormatText(const std::string& text, std::string_view section) {
  std::string out;
  for (const Piece& piece : Pieces(section)) {
    out += !piece.literal && piece.text == "@" ? text : piece.text;
  }
  return out;
}

bool IsGeneral(std::string_view section) {
  return base::EqualsIgnoreCase(base::Trim(section), "General") || base::Trim(section).empty();
}

std::string FormatNumber(double value, std::string_view code, const LocaleInfo& locale) {
  auto sections = Sections(code);
  std::string_view section = sections[0];
  bool signInSection = false;
  if (sections.size() >= 3 && value == 0) {
    section = sections[2];
  } else if (sections.size() >= 2 && value < 0) {
    section = sections[1];
    signInSection = true;
  }
  if (IsGeneral(section)) {
    if (signInSection) value = std::fabs(value);
    return locale.locale().GeneralText(value);
  }
  auto pieces = Pieces(section);
  if (SectionIsDate(pieces)) return FormatDate(value, pieces);
  bool hasDigits = false;
  for (const Piece& piece : pieces) {
    if (!piece.literal && (piece.text == "0" || piece.text == "#" || piece.text == "?")) {
      hasDigits = true;
    }
  }
  if (!hasDigits) {
    std::string out;
    for (const Piece& piece : pieces) out += piece.text;
    return out;
  }
  return FormatDigits(signInSection ? std::fabs(value) : value, pieces, locale);
}

}  // namespace

bool IsDateFormat(std::string_view code) {
  auto sections = Sections(code);
  if (IsGeneral(sections[0])) return false;
  return SectionIsDate(Pieces(sections[0]));
}

std::string FormatValue(const base::Variant& value, std::string_view code, const LocaleInfo& locale) {
  if (value.IsEmpty()) return {};
  if (value.IsBool()) return value.AsBool() ? "TRUE" : "FALSE";
  if (value.IsError()) return std::string(base::ErrorValueText(value.AsError()));
  if (value.IsText()) {
    auto sections = Sections(code);
    if (sections.size() >= 4) return FormatText(value.AsText(), sections[3]);
    if (code.find('@') != std::string_view::npos && sections.size() == 1) {
      return FormatText(value.AsText(), sections[0]);
    }
    return value.AsText();
  }
  double number = value.NumericValue();
  if (!std::isfinite(number)) return locale.locale().GeneralText(number);
  if (value.IsDate() && IsGeneral(Sections(code)[0])) {
    return locale.locale().ShortDate(value.AsDate());
  }
  return FormatNumber(number, code, locale);
}

}  // namespace sumora::excel::engine
