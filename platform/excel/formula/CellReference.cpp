#include "platform/excel/formula/CellReference.h"

#include <algorithm>

#include "platform/excel/XlConstants.h"

namespace sumora::excel::formula {
namespace {

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits 1..kMaxRows without a leading zero.
std::optional<std::int32_t> ParseRowNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 7 || digits.front() == '0') return std::nullopt;
  std::int32_t row = 0;
  for (char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    row = row * 10 + (c - '0');
  }
  if (row < 1 || row > kMaxRows) return std::nullopt;
  return row;
}

// "$A" or "A:C"-style column part with an optional "$".
std::optional<std::int32_t> ParseColumnPart(std::string_view text) {
  if (!text.empty() && text.front() == '$') text.remove_prefix(1);
  return ParseColumnName(text);
}

}  // namespace

std::string ColumnName(std::int32_t column) {
  if (column < 1 || column > kMaxColumns) return {};
  std::string name;
  while (column > 0) {
    int remainder = (column - 1) % 26;
    name.insert(name.begin(), static_cast<char>('A' + remainder));
    column = (column - 1) / 26;
  }
  return name;
}

std::optional<std::int32_t> ParseColumnName(std::string_view letters) {
  if (letters.empty() || letters.size() > 3) return std::nullopt;
  std::int32_t column = 0;
  for (char c : letters) {
    if (!IsLetter(c)) return std::nullopt;
    int value = (c >= 'a' ? c - 'a' : c - 'A') + 1;
    column = column * 26 + value;
  }
  if (column > kMaxColumns) return std::nullopt;
  return column;
}

std::optional<CellRef> ParseCellRef(std::string_view text) {
  CellRef ref;
  std::size_t at = 0;
  if (at < text.size() && text[at] == '$') {
    ref.columnAbsolute = true;
    ++at;
  }
  std::size_t lettersStart = at;
  while (at < text.size() && IsLetter(text[at])) ++at;
  auto column = ParseColumnName(text.substr(lettersStart, at - lettersStart));
  if (!column) return std::nullopt;
  if (at < text.size() && text[at] == '$') {
    ref.rowAbsolute = true;
    ++at;
  }
  auto row = ParseRowNumber(text.substr(at));
  if (!row) return std::nullopt;
  ref.row = *row;
  ref.column = *column;
  return ref;
}

std::string FormatCellRef(const CellRef& ref) {
  std::string text;
  if (ref.columnAbsolute) text += '$';
  text += ColumnName(ref.column);
  if (ref.rowAbsolute) text += '$';
  text += std::to_string(ref.row);
  return text;
}

std::optional<CellArea> ParseAreaAddress(std::string_view text) {
  std::size_t colon = text.find(':');
  std::string_view first = text.substr(0, colon);
  std::string_view second = colon == std::string_view::npos ? first : text.substr(colon + 1);
  if (auto a = ParseCellRef(first)) {
    auto b = ParseCellRef(second);
    if (!b) return std::nullopt;
    return CellArea{std::min(a->row, b->row), std::min(a->column, b->column),
                    std::max(a->row, b->row), std::max(a->column, b->column)};
  }
  auto a = ParseColumnPart(first);
  auto b = ParseColumnPart(second);
  if (!a || !b) return std::nullopt;
  return CellArea{1, std::min(*a, *b), kMaxRows, std::max(*a, *b)};
}

std::string AreaAddress(const CellArea& area, bool absolute) {
  CellRef first{area.top, area.left, absolute, absolute};
  CellRef last{area.bottom, area.right, absolute, absolute};
  if (area.IsSingleCell()) return FormatCellRef(first);
  return FormatCellRef(first) + ":" + FormatCellRef(last);
}

}  // namespace sumora::excel::formula
