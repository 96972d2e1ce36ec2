#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace sumora::cli {

struct TableCell {
  std::string text;
  bool rightAligned = false;
  bool bold = false;
};

using TableRow = std::vector<TableCell>;

// Characters of a UTF-8 text (continuation bytes do not count).
std::size_t TextWidth(std::string_view text);
// The text cut to `width` characters, the last of them an ellipsis.
std::string Shortened(const std::string& text, std::size_t width);

// Rows as columns as wide as their widest text, two blanks apart, without
// trailing blanks; bold cells in terminal bold when `bold`.
void PrintTextTable(std::ostream& out, const std::vector<TableRow>& rows, bool bold);

}  // namespace sumora::cli
