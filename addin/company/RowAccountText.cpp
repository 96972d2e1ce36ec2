#include "addin/company/RowAccountText.h"

#include "base/Text.h"

namespace sumora::company {
namespace {

std::string_view LastSegment(std::string_view rowText) {
  auto colon = rowText.rfind(':');
  return colon == std::string_view::npos ? rowText : rowText.substr(colon + 1);
}

std::string_view LastPiece(std::string_view segment) {
  auto separator = segment.rfind(kNumberSeparator);
  return separator == std::string_view::npos ? segment
                                             : segment.substr(separator + kNumberSeparator.size());
}

}  // namespace

std::string AccountNumberOfRowText(std::string_view rowText) {
  std::string_view segment = LastSegment(rowText);
  auto separator = segment.find(kNumberSeparator);
  if (separator == std::string_view::npos) return {};
  return std::string(base::Trim(segment.substr(0, separator)));
}

std::string PlainFullNameOfRowText(std::string_view rowText) {
  std::string plain;
  plain.reserve(rowText.size());
  for (;;) {
    auto colon = rowText.find(':');
    plain += base::Trim(LastPiece(rowText.substr(0, colon)));
    if (colon == std::string_view::npos) return plain;
    plain += ':';
    rowText.remove_prefix(colon + 1);
  }
}

}  // namespace sumora::company
