#include "cli/TextTable.h"

#include <algorithm>

namespace sumora::cli {
namespace {

constexpr std::string_view kBoldOn = "\x1b[1m";
constexpr std::string_view kBoldOff = "\x1b[0m";

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string Padded(const TableCell& cell, std::size_t width, bool bold) {
  std::string padding(width - std::min(width, TextWidth(cell.text)), ' ');
  std::string text = cell.text;
  if (bold && cell.bold && !text.empty())
    text = std::string(kBoldOn) + text + std::string(kBoldOff);
  return cell.rightAligned ? padding + text : text + padding;
}

}  // namespace

std::size_t TextWidth(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

std::string Shortened(const std::string& text, std::size_t width) {
  if (width == 0 || TextWidth(text) <= width) return text;
  std::size_t kept = 0;
  std::size_t at = 0;
  for (; at < text.size(); ++at) {
    if (IsContinuationByte(text[at])) continue;
    if (kept == width - 1) break;
    ++kept;
  }
  return text.substr(0, at) + "\u2026";
}

void PrintTextTable(std::ostream& out, const std::vector<TableRow>& rows, bool bold) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t i = 0; i < row.size(); ++i) {
      widths[i] = std::max(widths[i], TextWidth(row[i].text));
    }
  }
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) line += "  ";
      line += Padded(row[i], widths[i], bold);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
  }
}

}  // namespace sumora::cli
