#pragma once

#include <functional>
#include <optional>
#include <string>

namespace sumora::base {

using EnvLookup = std::function<std::optional<std::string>(const char*)>;

// The user's data folder: $SUMORA_HOME, else $XDG_DATA_HOME/sumora, else
// ~/.local/share/sumora. Empty when none of them is set.
std::string ResolveDataFolder(const EnvLookup& env);

// The process environment as an EnvLookup; for the programs' main functions,
// everything else is handed a lookup.
std::optional<std::string> ProcessEnv(const char* name);

}  // namespace sumora::base
