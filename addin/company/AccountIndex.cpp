#include "addin/company/AccountIndex.h"

#include "addin/company/RowAccountText.h"

namespace sumora::company {

AccountIndex::AccountIndex(const ledger::GLAccountList& accounts) : accounts_(accounts) {
  for (const auto& account : accounts) {
    Add(byName_, account.Name(), account);
    if (account.DisplayName() != account.Name()) Add(byName_, account.DisplayName(), account);
    // An account without a number has no number to be found by: an empty text
    // does not denote it.
    if (!account.AccountNumber().empty()) Add(byNumber_, account.AccountNumber(), account);
  }
}

void AccountIndex::Add(Matches& matches, const std::string& text, const ledger::GLAccount& account) {
  auto [at, added] = matches.try_emplace(text, Match{&account, false});
  if (!added && at->second.account != &account) at->second.ambiguous = true;
}

const AccountIndex::Match* AccountIndex::Lookup(std::string_view text) const {
  if (auto found = byName_.find(text); found != byName_.end()) return &found->second;
  if (auto found = byNumber_.find(text); found != byNumber_.end()) return &found->second;
  return nullptr;
}

const ledger::GLAccount* AccountIndex::Find(std::string_view text, bool& ambiguous) const {
  ambiguous = false;
  if (accounts_.Exists(text)) return &accounts_.Item(text);
  for (;;) {
    if (const Match* match = Lookup(text)) {
      ambiguous = match->ambiguous;
      return match->ambiguous ? nullptr : match->account;
    }
    if (!text.ends_with(kOtherSuffix)) return nullptr;
    text.remove_suffix(kOtherSuffix.size());
  }
}

}  // namespace sumora::company
