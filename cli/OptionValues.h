#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Locale.h"
#include "cli/Args.h"

// Option values of the verbs, checked as they are read: a value that does not
// read as what the option takes is a usage error.
namespace sumora::cli {

// A date in the user's locale (m/d/yyyy in US English) or year first.
std::optional<base::Date> DateOption(const Args& args, const std::string& option,
                                     const base::Locale& locale);
base::Date RequiredDate(const Args& args, const std::string& option, const base::Locale& locale);

// A whole number within [min, max].
std::int64_t WholeNumber(const std::string& what, const std::string& text, std::int64_t min,
                         std::int64_t max);

// Raises a UsageError unless at most one of the options was given.
void AtMostOneOf(const Args& args, std::initializer_list<const char*> options);

}  // namespace sumora::cli
