#include "platform/ledger/sim/CompanyFile.h"

namespace sumora::ledger::sim {

std::size_t CompanyFile::SplitsBefore(std::int32_t day) const {
  if (dayStart.empty() || day <= firstDay) return 0;
  auto offset = static_cast<std::size_t>(static_cast<std::int64_t>(day) - firstDay);
  if (offset >= dayStart.size()) return splits.size();
  return dayStart[offset];
}

std::int32_t CompanyFile::FindAccount(std::string_view fullName) const {
  auto found = accountIndex.find(fullName);
  return found == accountIndex.end() ? -1 : found->second;
}

std::int32_t CompanyFile::FindClass(std::string_view fullName) const {
  auto found = classIndex.find(fullName);
  return found == classIndex.end() ? -1 : found->second;
}

std::size_t CompanyFile::SplitMemoryBytes() const {
  constexpr std::size_t kSplitBytes = sizeof(std::int32_t) + sizeof(std::int64_t) +
                                      2 * sizeof(std::uint16_t) + sizeof(std::uint32_t) +
                                      sizeof(TextRef);
  return splits.size() * kSplitBytes + transactions.capacity() * sizeof(SimTransaction) +
         textPool.capacity() + dayStart.capacity() * sizeof(std::uint32_t);
}

}  // namespace sumora::ledger::sim
