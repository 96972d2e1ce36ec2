#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ledger/ReportRow.h"

namespace sumora::reports {

// Builds the row keys of one write: each report row's key is the sheet key
// followed by the labels of its enclosing sections and its own label, so that
// a line keeps its name when a refresh moves it. LevelLabels holds the label
// most recently met at each nesting level.
class RowKeyBuilder {
 public:
  static constexpr int kLevels = 21;  // levels 0 to 20

  explicit RowKeyBuilder(std::string sheetKey) : sheetKey_(std::move(sheetKey)) {}

  // The key of the next report row, in report order: "" for a row that is
  // not a heading and has no cells. A total row (kind 3) is keyed by its
  // label alone ("Sheet1TotalNetIncome"). A level outside 0 to 20 raises
  // AppError kErrSubscriptOutOfRange.
  std::string Next(const ledger::ReportRow& row);

  const std::array<std::string, kLevels>& LevelLabels() const { return levelLabels_; }

 private:
  std::string& LevelEntry(int level);
  std::string Key() const;

  std::string sheetKey_;
  std::array<std::string, kLevels> levelLabels_;
  int depth_ = 0;
  int previousLevel_ = 0;
  std::int32_t documentCounter_ = 0;
};

}  // namespace sumora::reports
