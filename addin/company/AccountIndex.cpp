#include "addin/company/AccountIndex.h"

#include "addin/company/RowAccountText.h"

namespace sumora::company {

AccountIndex::AccountIndex(const ledger::GLAccountList& accounts) {
  for (const auto& account : accounts) {
    std::size_t position = accounts_.size();
    accounts_.push_back(&account);
    byKey_.try_emplace(account.FullName(), position);
    Add(byName_, account.Name(), position);
    if (account.DisplayName() != account.Name()) Add(byName_, account.DisplayName(), position);
    // An account without a number has no number to be found by: an empty text
    // does not denote it.
    if (!account.AccountNumber().empty()) Add(byNumber_, account.AccountNumber(), position);
  }
}

void AccountIndex::Add(Matches& matches, const std::string& text, std::size_t position) {
  auto [at, added] = matches.try_emplace(text, Match{position, false});
  if (!added && at->second.position != position) at->second.ambiguous = true;
}

const AccountIndex::Match* AccountIndex::Lookup(std::string_view text) const {
  if (auto found = byName_.find(text); found != byName_.end()) return &found->second;
  if (auto found = byNumber_.find(text); found != byNumber_.end()) return &found->second;
  return nullptr;
}

std::optional<AccountRef> AccountIndex::Find(std::string_view text, bool& ambiguous) const {
  ambiguous = false;
  if (auto key = byKey_.find(text); key != byKey_.end()) return At(key->second);
  for (;;) {
    if (const Match* match = Lookup(text)) {
      ambiguous = match->ambiguous;
      if (ambiguous) return std::nullopt;
      return At(match->position);
    }
    if (!text.ends_with(kOtherSuffix)) return std::nullopt;
    text.remove_suffix(kOtherSuffix.size());
  }
}

}  // namespace sumora::company
