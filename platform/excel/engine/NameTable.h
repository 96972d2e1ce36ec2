#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/excel/engine/EngineName.h"

namespace sumora::excel::engine {

// The defined names of a workbook: a hash map by (scope, text without regard
// to case) for lookups, the definition order for items by index (overall and
// per sheet), and the names of each plain area for Range.Name.
class NameTable {
 public:
  EngineName* Find(SheetId scope, std::string_view text) const;
  void Insert(std::shared_ptr<EngineName> name);
  void Remove(EngineName& name);
  // Call around a change of a name's target so that the area index follows.
  void Unindex(EngineName& name);
  void Index(EngineName& name);
  // A name whose target is exactly this area of this sheet.
  EngineName* Naming(SheetId sheet, const CellArea& area) const;

  std::int64_t Count() const { return static_cast<std::int64_t>(ordered_.size()); }
  const std::shared_ptr<EngineName>& At(std::int64_t index) const {
    return ordered_[static_cast<std::size_t>(index)];
  }
  std::int64_t CountIn(SheetId scope) const;
  std::shared_ptr<EngineName> AtIn(SheetId scope, std::int64_t index) const;
  const std::vector<std::shared_ptr<EngineName>>& All() const { return ordered_; }

 private:
  struct Key {
    SheetId scope;
    std::string_view text;  // views the name's own text
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept;
  };
  struct KeyEqual {
    bool operator()(const Key& a, const Key& b) const noexcept;
  };
  struct AreaKey {
    SheetId sheet;
    CellArea area;
    bool operator==(const AreaKey&) const = default;
  };
  struct AreaKeyHash {
    std::size_t operator()(const AreaKey& key) const noexcept;
  };

  std::unordered_map<Key, EngineName*, KeyHash, KeyEqual> byName_;
  std::vector<std::shared_ptr<EngineName>> ordered_;
  std::unordered_map<SheetId, std::vector<EngineName*>> byScope_;
  // Many names may rest on one area (a writer parks the names of rows that
  // are gone on one cell), so removing one must not walk the others.
  std::unordered_map<AreaKey, std::unordered_set<EngineName*>, AreaKeyHash> byArea_;
};

}  // namespace sumora::excel::engine
