#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "addin/company/ReportRowIndex.h"
#include "base/Date.h"

namespace sumora::ledger {
class GLReport;
}

namespace sumora::company {

// One report run for a company, kept so that later questions over the same
// dates (and class, and account) need no new run. A balance-sheet entry sets
// only report and endDate; a profit-and-loss entry also startDate and
// classCode; a transaction-detail entry everything.
struct ReportCacheEntry {
  std::shared_ptr<ledger::GLReport> report;
  base::Date startDate;
  base::Date endDate;
  std::string classCode;
  std::string accountFilter;
  // The report's rows indexed for the account scans; made on first need and
  // dropped when the report is run again.
  std::shared_ptr<ReportRowIndex> rowIndex;
};

// The reports of one kind that a company has run, in the order they were run.
// Entries are only ever appended. Looking one up by its fields gives the first
// entry with exactly those fields (texts compared case-sensitively), through a
// map rather than a walk over the entries.
class ReportCache {
 public:
  ReportCacheEntry* Find(base::Date startDate, base::Date endDate, std::string_view classCode,
                         std::string_view accountFilter);
  // Appends the entry and returns it; it stays in place for the cache's life.
  ReportCacheEntry& Append(ReportCacheEntry entry);

  std::size_t Count() const { return entries_.size(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }

 private:
  struct KeyView {
    std::int32_t startDate;
    std::int32_t endDate;
    std::string_view classCode;
    std::string_view accountFilter;
    bool operator==(const KeyView&) const = default;
  };
  struct Key {
    std::int32_t startDate;
    std::int32_t endDate;
    std::string classCode;
    std::string accountFilter;
    KeyView View() const { return {startDate, endDate, classCode, accountFilter}; }
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& key) const noexcept;
    std::size_t operator()(const Key& key) const noexcept { return (*this)(key.View()); }
  };
  struct KeyEqual {
    using is_transparent = void;
    static KeyView ViewOf(const KeyView& key) { return key; }
    static KeyView ViewOf(const Key& key) { return key.View(); }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const noexcept {
      return ViewOf(a) == ViewOf(b);
    }
  };

  std::deque<ReportCacheEntry> entries_;
  std::unordered_map<Key, std::size_t, KeyHash, KeyEqual> firstEntry_;
};

}  // namespace sumora::company
