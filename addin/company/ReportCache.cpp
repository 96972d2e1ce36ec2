#include "addin/company/ReportCache.h"

#include <functional>

namespace sumora::company {
namespace {

void Combine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace

std::size_t ReportCache::KeyHash::operator()(const KeyView& key) const noexcept {
  std::size_t seed = std::hash<std::int64_t>{}((static_cast<std::int64_t>(key.startDate) << 32) ^
                                               static_cast<std::uint32_t>(key.endDate));
  Combine(seed, std::hash<std::string_view>{}(key.classCode));
  Combine(seed, std::hash<std::string_view>{}(key.accountFilter));
  return seed;
}

ReportCacheEntry* ReportCache::Find(base::Date startDate, base::Date endDate,
                                    std::string_view classCode, std::string_view accountFilter) {
  auto found =
      firstEntry_.find(KeyView{startDate.serial(), endDate.serial(), classCode, accountFilter});
  return found == firstEntry_.end() ? nullptr : &entries_[found->second];
}

ReportCacheEntry& ReportCache::Append(ReportCacheEntry entry) {
  Key key{entry.startDate.serial(), entry.endDate.serial(), entry.classCode, entry.accountFilter};
  firstEntry_.try_emplace(std::move(key), entries_.size());  // an earlier equal entry stays first
  return entries_.emplace_back(std::move(entry));
}

}  // namespace sumora::company
