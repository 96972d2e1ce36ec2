#pragma once

#include <functional>
#include <optional>
#include <string>

namespace sumora::cli {

using EnvLookup = std::function<std::optional<std::string>(const char*)>;

// The user's data folder: $SUMORA_HOME, else $XDG_DATA_HOME/sumora, else
// ~/.local/share/sumora. Empty when none of them is set.
std::string ResolveDataFolder(const EnvLookup& env);

// The process environment as an EnvLookup.
std::optional<std::string> ProcessEnv(const char* name);

}  // namespace sumora::cli
