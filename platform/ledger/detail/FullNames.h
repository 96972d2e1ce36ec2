#pragma once

#include <string>
#include <string_view>

#include "base/Text.h"

// Colon-separated full names ("Sales:Retail"), compared without regard to case.
namespace sumora::ledger::detail {

// True when `fullName` is `top` itself or lies below it.
inline bool IsSameOrBelow(std::string_view fullName, std::string_view top) {
  if (base::EqualsIgnoreCase(fullName, top)) return true;
  return fullName.size() > top.size() && fullName[top.size()] == ':' &&
         base::StartsWithIgnoreCase(fullName, top);
}

// "Sales:Retail" -> "Sales"; a top-level name has the empty parent.
inline std::string_view ParentName(std::string_view fullName) {
  auto at = fullName.rfind(':');
  return at == std::string_view::npos ? std::string_view() : fullName.substr(0, at);
}

}  // namespace sumora::ledger::detail
