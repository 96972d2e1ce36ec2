#include "platform/excel/engine/NameTable.h"

#include <algorithm>

#include "base/Text.h"

namespace sumora::excel::engine {

std::size_t NameTable::KeyHash::operator()(const Key& key) const noexcept {
  return base::CaseInsensitiveHash{}(key.text) ^ (std::size_t{key.scope} * 0x9E3779B97F4A7C15ull);
}

bool NameTable::KeyEqual::operator()(const Key& a, const Key& b) const noexcept {
  return a.scope == b.scope && base::EqualsIgnoreCase(a.text, b.text);
}

std::size_t NameTable::AreaKeyHash::operator()(const AreaKey& key) const noexcept {
  std::uint64_t h = key.sheet;
  for (std::int32_t part : {key.area.top, key.area.left, key.area.bottom, key.area.right}) {
    h = h * 0x100000001B3ull ^ static_cast<std::uint32_t>(part);
  }
  return static_cast<std::size_t>(h ^ (h >> 29));
}

EngineName* NameTable::Find(SheetId scope, std::string_view text) const {
  auto found = byName_.find(Key{scope, text});
  return found == byName_.end() ? nullptr : found->second;
}

void NameTable::Insert(std::shared_ptr<EngineName> name) {
  EngineName* raw = name.get();
  byName_.emplace(Key{raw->Scope(), raw->Text()}, raw);
  byScope_[raw->Scope()].push_back(raw);
  ordered_.push_back(std::move(name));
  Index(*raw);
}

void NameTable::Remove(EngineName& name) {
  Unindex(name);
  byName_.erase(Key{name.Scope(), name.Text()});
  std::erase(byScope_[name.Scope()], &name);
  std::erase_if(ordered_, [&](const auto& held) { return held.get() == &name; });
}

void NameTable::Index(EngineName& name) {
  const NameTarget& target = name.Target();
  if (target.IsReference()) byArea_[AreaKey{target.sheet, target.ref.Area()}].insert(&name);
}

void NameTable::Unindex(EngineName& name) {
  const NameTarget& target = name.Target();
  if (!target.IsReference()) return;
  auto found = byArea_.find(AreaKey{target.sheet, target.ref.Area()});
  if (found == byArea_.end()) return;
  found->second.erase(&name);
  if (found->second.empty()) byArea_.erase(found);
}

EngineName* NameTable::Naming(SheetId sheet, const CellArea& area) const {
  auto found = byArea_.find(AreaKey{sheet, area});
  if (found == byArea_.end()) return nullptr;
  // Of several names on one area, the same one every time: the first by text.
  auto first = std::min_element(
      found->second.begin(), found->second.end(),
      [](const EngineName* a, const EngineName* b) { return a->Text() < b->Text(); });
  return *first;
}

std::int64_t NameTable::CountIn(SheetId scope) const {
  auto found = byScope_.find(scope);
  return found == byScope_.end() ? 0 : static_cast<std::int64_t>(found->second.size());
}

std::shared_ptr<EngineName> NameTable::AtIn(SheetId scope, std::int64_t index) const {
  return byScope_.at(scope)[static_cast<std::size_t>(index)]->shared_from_this();
}

}  // namespace sumora::excel::engine
