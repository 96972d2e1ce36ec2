#include "base/DataFolder.h"

#include <cstdlib>
#include <filesystem>

namespace sumora::base {

std::string ResolveDataFolder(const EnvLookup& env) {
  auto value = [&](const char* name) -> std::string {
    auto text = env(name);
    return text ? *text : std::string();
  };
  if (auto home = value("SUMORA_HOME"); !home.empty()) return home;
  if (auto xdg = value("XDG_DATA_HOME"); !xdg.empty()) {
    return (std::filesystem::path(xdg) / "sumora").string();
  }
  if (auto home = value("HOME"); !home.empty()) {
    return (std::filesystem::path(home) / ".local" / "share" / "sumora").string();
  }
  return "";
}

std::optional<std::string> ProcessEnv(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

}  // namespace sumora::base
