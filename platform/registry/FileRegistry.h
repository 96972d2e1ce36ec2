#pragma once

#include <filesystem>

#include "base/DataFolder.h"
#include "platform/registry/MemoryRegistry.h"

namespace sumora::registry {

inline constexpr std::string_view kRegistryFileName = "registry.reg";

// The current user's hive kept in one registry export file (see RegFile.h).
// The tree lives in memory; every change is written to the file at once, whole
// and atomically, so the file always holds a complete hive. A change that
// cannot be written is undone and reported as failed.
class FileRegistry final : public Registry {
 public:
  // Loads the hive; a missing file is an empty hive and is created by the first
  // change. A file that is not a registry export raises AppError naming the
  // line, and nothing is ever written over it.
  explicit FileRegistry(std::filesystem::path file);

  const std::filesystem::path& file() const { return file_; }

  bool KeyExists(std::string_view keyPath) const override;
  bool CreateKey(std::string_view keyPath) override;
  bool DeleteKey(std::string_view keyPath) override;
  std::vector<std::string> SubKeyNames(std::string_view keyPath) const override;
  std::optional<std::vector<RegistryValue>> Values(std::string_view keyPath) const override;
  std::optional<RegistryValue> Value(std::string_view keyPath,
                                     std::string_view name) const override;
  bool SetValue(std::string_view keyPath, const RegistryValue& value) override;
  bool DeleteValue(std::string_view keyPath, std::string_view name) override;

 private:
  template <typename Change>
  bool Commit(Change change);
  void Save() const;

  std::filesystem::path file_;
  MemoryRegistry tree_;
};

// Where the registry file lives: $SUMORA_REGISTRY, else registry.reg in the
// data folder. Raises AppError when neither can be found.
std::filesystem::path RegistryFilePath(const base::EnvLookup& env);

}  // namespace sumora::registry
