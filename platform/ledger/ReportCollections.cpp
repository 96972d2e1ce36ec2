// Index checks and additions of the report's collections.
#include "platform/ledger/LedgerCodes.h"
#include "platform/ledger/LedgerErrors.h"
#include "platform/ledger/ReportColumn.h"
#include "platform/ledger/ReportFilters.h"
#include "platform/ledger/ReportRow.h"

namespace sumora::ledger {
namespace {

// Position `index` (from 1) of a container, or kErrSubscriptOutOfRange.
template <typename Container>
auto& At(Container& container, std::int32_t index, std::string_view what) {
  // Collections are numbered from 1, so 0, negatives and anything past the size all raise;
  // checking index < 1 before the cast stops a negative from turning into a huge size_t.
  if (index < 1 || static_cast<std::size_t>(index) > container.size()) {
    // Calling At(rows_, 5, "row") on three rows raises code 9 with the description "There is no
    // row 5.".
    throw LedgerError(kErrSubscriptOutOfRange,
                      "There is no " + std::string(what) + " " + std::to_string(index) + ".");
  }
  // Index is at least 1 here, so index 1 reads element 0.
  return container[static_cast<std::size_t>(index - 1)];
}

}  // namespace

const std::string& ReportNameList::Item(std::int32_t index) const {
  return At(names_, index, "name");
}

const std::string& ReportColumn::TitleLine(std::int32_t i) const {
  return At(titleLines_, i, "heading line");
}

ReportColumn& ReportColumns::Item(std::int32_t n) {
  return At(columns_, n, "column");
}
const ReportColumn& ReportColumns::Item(std::int32_t n) const {
  return At(columns_, n, "column");
}

ReportColumn& ReportColumns::Add(std::int32_t code) {
  // The code is recorded before the column is built, so the request still carries it after a run
  // replaces columns_ with what the program delivered.
  requested_.push_back(code);
  auto kind = ColumnKindOf(code);
  // ColID is the new position: the third column added gets 3, because Count() is still 2 when the
  // arguments are evaluated. The caption serves as both the single heading line and the label, and
  // code 1 gives an empty one.
  return columns_.emplace_back(Count() + 1, code, kind.colType,
                               std::vector<std::string>{std::string(kind.caption)},
                               std::string(kind.caption));
}

void ReportColumns::ResetToCodes(const std::vector<std::int32_t>& codes) {
  // Both lists are cleared so that Add rebuilds them in step, with ColIDs 1..n in the order of the
  // given codes.
  columns_.clear();
  requested_.clear();
  for (auto code : codes) Add(code);
}

ReportCell& ReportCells::Item(std::int32_t j) {
  return At(cells_, j, "cell");
}
const ReportCell& ReportCells::Item(std::int32_t j) const {
  return At(cells_, j, "cell");
}
ReportCell& ReportCells::Add() {
  // The new cell has ColID 0 and an empty value until the caller sets them.
  return cells_.emplace_back();
}

ReportRow& ReportRows::Item(std::int32_t i) {
  return At(rows_, i, "row");
}
const ReportRow& ReportRows::Item(std::int32_t i) const {
  return At(rows_, i, "row");
}

}  // namespace sumora::ledger
