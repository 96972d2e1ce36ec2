#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "platform/excel/engine/Coercion.h"
#include "platform/excel/engine/Functions.h"

// The built-in functions, grouped by file, and the helpers they share.
namespace sumora::excel::engine {

using FunctionEntries = std::vector<std::pair<std::string_view, FunctionSpec>>;

FunctionEntries NumericFunctions();  // arithmetic, statistics, logic
FunctionEntries TextFunctions();     // text and dates

// The argument as a number (an omitted one is 0).
NumberOrError NumberArg(FunctionArgs& args, std::size_t index);
// The argument as text, or the error value it holds.
std::variant<std::string, base::ErrorValue> TextArg(FunctionArgs& args, std::size_t index);

}  // namespace sumora::excel::engine
