#include "platform/excel/formula/NameRules.h"

#include "base/Text.h"
#include "platform/excel/XlConstants.h"
#include "platform/excel/formula/CellReference.h"

namespace sumora::excel::formula {
namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsNonAscii(char c) {
  return static_cast<unsigned char>(c) >= 0x80;
}

// R1C1 style: R, R<n>, C, C<n>, RC, R<n>C<n>, R<n>C, RC<n>.
bool LooksLikeR1C1(std::string_view text) {
  std::size_t at = 0;
  auto digits = [&] {
    while (at < text.size() && IsDigit(text[at])) ++at;
  };
  bool any = false;
  if (at < text.size() && (text[at] == 'R' || text[at] == 'r')) {
    ++at;
    digits();
    any = true;
  }
  if (at < text.size() && (text[at] == 'C' || text[at] == 'c')) {
    ++at;
    digits();
    any = true;
  }
  return any && at == text.size();
}

// A1 style, with or without "$", whatever the row number: "A0" and
// "B2000000" read as (impossible) cell references too.
bool LooksLikeA1(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && text[at] == '$') ++at;
  std::size_t letters = at;
  while (at < text.size() && IsAsciiLetter(text[at])) ++at;
  if (!ParseColumnName(text.substr(letters, at - letters))) return false;
  if (at < text.size() && text[at] == '$') ++at;
  std::size_t digitsStart = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at > digitsStart && at == text.size();
}

bool IsPlainWord(std::string_view name) {
  if (name.empty() || IsDigit(name.front())) return false;
  for (char c : name) {
    if (!IsAsciiLetter(c) && !IsDigit(c) && c != '_' && c != '.' && !IsNonAscii(c)) return false;
  }
  return !LooksLikeCellReference(name);
}

}  // namespace

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;  // not a continuation byte
  }
  return count;
}

bool LooksLikeCellReference(std::string_view text) {
  return LooksLikeA1(text) || LooksLikeR1C1(text);
}

bool IsValidDefinedName(std::string_view name) {
  if (name.empty() || CharacterCount(name) > kMaxNameLength) return false;
  char first = name.front();
  if (!IsAsciiLetter(first) && first != '_' && first != '\\' && !IsNonAscii(first)) return false;
  for (char c : name) {
    bool allowed =
        IsAsciiLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '\\' || IsNonAscii(c);
    if (!allowed) return false;
  }
  if (base::EqualsIgnoreCase(name, "TRUE") || base::EqualsIgnoreCase(name, "FALSE")) return false;
  return !LooksLikeCellReference(name);
}

bool IsValidSheetName(std::string_view name) {
  if (name.empty() || CharacterCount(name) > kMaxSheetNameLength) return false;
  if (name.front() == '\'' || name.back() == '\'') return false;
  return name.find_first_of(":\\/?*[]") == std::string_view::npos;
}

std::string QuoteSheetName(std::string_view name) {
  if (IsPlainWord(name)) return std::string(name);
  return "'" + base::ReplaceAll(std::string(name), "'", "''") + "'";
}

}  // namespace sumora::excel::formula
