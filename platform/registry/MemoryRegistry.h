#pragma once

#include <map>
#include <memory>

#include "platform/registry/Registry.h"

namespace sumora::registry {

// A registry held in memory: the tree behind the file-backed registry, and the
// stand-in for tests.
class MemoryRegistry : public Registry {
 public:
  MemoryRegistry();
  ~MemoryRegistry() override;
  MemoryRegistry(const MemoryRegistry& other);
  MemoryRegistry& operator=(const MemoryRegistry& other);

  bool KeyExists(std::string_view keyPath) const override;
  bool CreateKey(std::string_view keyPath) override;
  bool DeleteKey(std::string_view keyPath) override;
  std::vector<std::string> SubKeyNames(std::string_view keyPath) const override;
  std::optional<std::vector<RegistryValue>> Values(std::string_view keyPath) const override;
  std::optional<RegistryValue> Value(std::string_view keyPath,
                                     std::string_view name) const override;
  bool SetValue(std::string_view keyPath, const RegistryValue& value) override;
  bool DeleteValue(std::string_view keyPath, std::string_view name) override;

  // Every key with its full path, parents before children, in the order the
  // keys were created; for writers of the whole tree.
  struct KeyView {
    std::string path;
    const std::vector<RegistryValue>* values;
  };
  std::vector<KeyView> AllKeys() const;

 private:
  struct Key;
  Key* Find(std::string_view keyPath) const;
  std::unique_ptr<Key> root_;
};

// Splits "\\HKEY_CURRENT_USER\A\B" into {"HKEY_CURRENT_USER", "A", "B"}.
std::vector<std::string> SplitKeyPath(std::string_view keyPath);

}  // namespace sumora::registry
