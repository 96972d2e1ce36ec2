/*
 * Keeps a registry as a tree of keys in memory, each key owning its sub-keys and an ordered list
 * of values. Every path-taking method splits its path with SplitKeyPath and walks down from an
 * unnamed root node, matching names without regard to letter case, so the root itself is never
 * reachable by path. Copies clone the whole tree, and AllKeys flattens it for writers of the whole
 * tree.
 */
#include "platform/registry/MemoryRegistry.h"

#include "base/Text.h"

namespace sumora::registry {

RegistryValue RegistryValue::Number(std::string name, std::uint32_t number) {
  std::string bytes(4, '\0');
  // Little-endian: 0x12345678 becomes the bytes 78 56 34 12.
  for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((number >> (8 * i)) & 0xFF);
  return {std::move(name), ValueType::Dword, std::move(bytes)};
}

RegistryValue RegistryValue::FromStoredText(std::string name, ValueType type, std::string stored) {
  int nulls = type == ValueType::MultiString ? 2 : 1;
  // Only trailing nulls go, at most the count above: MultiString "a\0b\0\0" becomes "a\0b", while
  // String "abc\0\0" keeps "abc\0".
  for (int i = 0; i < nulls && !stored.empty() && stored.back() == '\0'; ++i) stored.pop_back();
  return {std::move(name), type, std::move(stored)};
}

std::uint32_t RegistryValue::AsNumber() const {
  // Any other length, empty included, reads as zero rather than past the end.
  if (data.size() != 4) return 0;
  std::uint32_t number = 0;
  // Reads from the last byte down so data[0] lands in the lowest eight bits, undoing Number.
  for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(data[static_cast<std::size_t>(i)]);
  return number;
}

struct MemoryRegistry::Key {
  std::string name;
  // Owning each Key through unique_ptr fixes its address, so pointers from Find and AllKeys
  // survive later insertions into this vector.
  std::vector<std::unique_ptr<Key>> children;  // in creation order
  std::vector<RegistryValue> values;           // in registry order

  // Returns the first child whose name matches ignoring case, or null.
  Key* Child(std::string_view childName) const {
    for (const auto& child : children) {
      if (base::EqualsIgnoreCase(child->name, childName)) return child.get();
    }
    return nullptr;
  }
  std::unique_ptr<Key> Clone() const {
    auto copy = std::make_unique<Key>();
    copy->name = name;
    copy->values = values;
    // Each sub-key is cloned in turn, so the copy shares no Key with the source.
    for (const auto& child : children) copy->children.push_back(child->Clone());
    return copy;
  }
};

std::vector<std::string> SplitKeyPath(std::string_view keyPath) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= keyPath.size()) {
    std::size_t end = keyPath.find('\\', start);
    if (end == std::string_view::npos) end = keyPath.size();
    if (end > start) parts.emplace_back(keyPath.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

MemoryRegistry::MemoryRegistry() : root_(std::make_unique<Key>()) {}
MemoryRegistry::~MemoryRegistry() = default;
MemoryRegistry::MemoryRegistry(const MemoryRegistry& other) : root_(other.root_->Clone()) {}
MemoryRegistry& MemoryRegistry::operator=(const MemoryRegistry& other) {
  if (this != &other) root_ = other.root_->Clone();
  return *this;
}

MemoryRegistry::Key* MemoryRegistry::Find(std::string_view keyPath) const {
  auto parts = SplitKeyPath(keyPath);
  // A path with no segments would name the unnamed root, so it counts as missing.
  if (parts.empty()) return nullptr;
  Key* key = root_.get();
  for (const auto& part : parts) {
    key = key->Child(part);
    if (key == nullptr) return nullptr;
  }
  return key;
}

bool MemoryRegistry::KeyExists(std::string_view keyPath) const { return Find(keyPath) != nullptr; }

bool MemoryRegistry::CreateKey(std::string_view keyPath) {
  auto parts = SplitKeyPath(keyPath);
  if (parts.empty()) return false;
  Key* key = root_.get();
  for (const auto& part : parts) {
    Key* child = key->Child(part);
    // Existing keys are reused under their stored spelling; only missing segments are added, so
    // the result is false only for an empty path.
    if (child == nullptr) {
      key->children.push_back(std::make_unique<Key>());
      child = key->children.back().get();
      child->name = part;
    }
    key = child;
  }
  return true;
}

bool MemoryRegistry::DeleteKey(std::string_view keyPath) {
  auto parts = SplitKeyPath(keyPath);
  if (parts.size() < 2) return false;  // root keys stay
  std::string leaf = parts.back();
  parts.pop_back();
  Key* parent = root_.get();
  for (const auto& part : parts) {
    parent = parent->Child(part);
    if (parent == nullptr) return false;
  }
  // Only the first case-insensitive match is considered; a key with sub-keys is kept and reported
  // as false.
  for (auto it = parent->children.begin(); it != parent->children.end(); ++it) {
    if (!base::EqualsIgnoreCase((*it)->name, leaf)) continue;
    if (!(*it)->children.empty()) return false;
    parent->children.erase(it);
    return true;
  }
  return false;
}

std::vector<std::string> MemoryRegistry::SubKeyNames(std::string_view keyPath) const {
  std::vector<std::string> names;
  if (const Key* key = Find(keyPath)) {
    for (const auto& child : key->children) names.push_back(child->name);
  }
  return names;
}

std::optional<std::vector<RegistryValue>> MemoryRegistry::Values(std::string_view keyPath) const {
  const Key* key = Find(keyPath);
  if (key == nullptr) return std::nullopt;
  return key->values;
}

std::optional<RegistryValue> MemoryRegistry::Value(std::string_view keyPath,
                                                   std::string_view name) const {
  const Key* key = Find(keyPath);
  if (key == nullptr) return std::nullopt;
  for (const auto& value : key->values) {
    if (base::EqualsIgnoreCase(value.name, name)) return value;
  }
  return std::nullopt;
}

bool MemoryRegistry::SetValue(std::string_view keyPath, const RegistryValue& value) {
  Key* key = Find(keyPath);
  if (key == nullptr) return false;
  for (auto& existing : key->values) {
    if (base::EqualsIgnoreCase(existing.name, value.name)) {
      // The whole value is replaced, name spelling and type included, but its position is kept.
      existing = value;
      return true;
    }
  }
  key->values.push_back(value);
  return true;
}

bool MemoryRegistry::DeleteValue(std::string_view keyPath, std::string_view name) {
  Key* key = Find(keyPath);
  if (key == nullptr) return false;
  // SetValue keeps names unique ignoring case, so at most one value can match.
  for (auto it = key->values.begin(); it != key->values.end(); ++it) {
    if (base::EqualsIgnoreCase(it->name, name)) {
      key->values.erase(it);
      return true;
    }
  }
  return false;
}

std::vector<MemoryRegistry::KeyView> MemoryRegistry::AllKeys() const {
  std::vector<KeyView> keys;
  // The lambda takes itself as a parameter to recurse, visiting depth-first and building paths
  // with no leading backslash.
  auto walk = [&](auto& self, const Key& key, const std::string& path) -> void {
    for (const auto& child : key.children) {
      std::string childPath = path.empty() ? child->name : path + "\\" + child->name;
      // The pointer refers to the value vector inside the tree, so it lasts only while that key
      // exists.
      keys.push_back({childPath, &child->values});
      self(self, *child, childPath);
    }
  };
  walk(walk, *root_, "");
  return keys;
}

}  // namespace sumora::registry
