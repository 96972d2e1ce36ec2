#include "platform/excel/engine/Calculator.h"

#include <algorithm>

#include "base/Text.h"
#include "platform/excel/engine/EngineCore.h"
#include "platform/excel/engine/EngineWorkbook.h"
#include "platform/excel/engine/EngineWorksheet.h"
#include "platform/excel/engine/Evaluator.h"
#include "platform/excel/formula/FormulaPrinter.h"

namespace sumora::excel::engine {
namespace {

using formula::Node;
using formula::NodeKind;

constexpr int kMaxNameDepth = 8;

enum : std::uint8_t { kDirty = 0, kEvaluating = 1, kDone = 2 };

}  // namespace

// The bookkeeping of one recalculation.
struct Calculator::Pass {
  std::unordered_map<CellId, std::uint8_t> state;
  std::vector<CellId> order;
  std::unordered_set<CellId> circular;
  std::vector<SheetId> calculated;
};

Calculator::Calculator(EngineCore& core)
    : core_(core), index_([this](CellId id, std::uint64_t generation) {
        const FormulaCell* formula = FormulaAt(id);
        return formula && formula->generation == generation;
      }) {}

FormulaCell* Calculator::FormulaAt(CellId id) const {
  EngineWorksheet* sheet = core_.Sheet(SheetOf(id));
  if (!sheet) return nullptr;
  Cell* cell = sheet->Store().Find(RowOf(id), ColumnOf(id));
  return cell ? cell->formula.get() : nullptr;
}

void Calculator::Link(const EngineWorksheet& sheet, std::int32_t row, std::int32_t column,
                      FormulaCell& formula) {
  formula.generation = nextGeneration_++;
  formula.sheets.clear();
  formula.precedents.clear();
  formula.names.clear();
  EngineWorkbook* book = sheet.Book();
  for (const std::string& name : formula.parsed.sheets) {
    EngineWorksheet* found = book ? book->FindSheet(name) : nullptr;
    formula.sheets.push_back(found ? found->Id() : 0);
  }
  for (const Node& node : formula.parsed.nodes) {
    SheetId sheetId = node.sheet == formula::kNoSheet ? sheet.Id() : formula.sheets[node.sheet];
    if (node.kind == NodeKind::Reference && sheetId != 0) {
      formula.precedents.push_back({sheetId, node.ref.Area()});
    } else if (node.kind == NodeKind::Name) {
      const std::string& text = formula.parsed.texts[node.text];
      formula.names.push_back(base::ToUpperAscii(text));
      if (const EngineWorksheet* scope = core_.Sheet(sheetId)) {
        AddNamePrecedents(*scope, text, formula, 0);
      }
    }
  }
  index_.Register(MakeCellId(sheet.Id(), row, column), formula);
}

void Calculator::AddNamePrecedents(const EngineWorksheet& scope, std::string_view text,
                                   FormulaCell& formula, int depth) {
  if (depth > kMaxNameDepth || !scope.Book()) return;
  const EngineName* name = scope.Book()->ResolveName(scope.Id(), text);
  if (!name) return;
  const NameTarget& target = name->Target();
  if (target.IsReference()) {
    formula.precedents.push_back({target.sheet, target.ref.Area()});
    return;
  }
  const FormulaCell& inner = *target.formula;
  for (const Node& node : inner.parsed.nodes) {
    SheetId sheetId = node.sheet == formula::kNoSheet ? scope.Id() : inner.sheets[node.sheet];
    if (node.kind == NodeKind::Reference && sheetId != 0) {
      formula.precedents.push_back({sheetId, node.ref.Area()});
    } else if (node.kind == NodeKind::Name) {
      const std::string& innerText = inner.parsed.texts[node.text];
      formula.names.push_back(base::ToUpperAscii(innerText));
      if (const EngineWorksheet* innerScope = core_.Sheet(sheetId)) {
        AddNamePrecedents(*innerScope, innerText, formula, depth + 1);
      }
    }
  }
}

void Calculator::CellsChanged(const std::vector<CellId>& formulas, const std::vector<CellId>& values) {
  Recalculate(formulas, values, {});
}

void Calculator::NameChanged(std::string_view name) {
  std::vector<CellId> seeds;
  index_.ForEachNameReader(base::ToUpperAscii(name), [&](CellId id) {
    FormulaCell* formula = FormulaAt(id);
    if (!formula) return;
    Link(*core_.Sheet(SheetOf(id)), RowOf(id), ColumnOf(id), *formula);
    seeds.push_back(id);
  });
  Recalculate(seeds, {}, {});
}

void Calculator::CalculateSheet(const EngineWorksheet& sheet) {
  if (!sheet.EnableCalculation()) return;
  std::vector<CellId> seeds;
  sheet.Store().ForEach([&](std::uint64_t key, const Cell& cell) {
    if (cell.formula) {
      seeds.push_back(MakeCellId(sheet.Id(), CellStore::KeyRow(key), CellStore::KeyColumn(key)));
    }
  });
  std::sort(seeds.begin(), seeds.end());
  waiting_.erase(sheet.Id());
  Recalculate(seeds, {}, {sheet.Id()});
}

void Calculator::CalculateAll() {
  std::vector<CellId> seeds;
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    const EngineWorksheet* sheet = core_.Sheet(it->first);
    if (sheet && !sheet->EnableCalculation()) {
      ++it;
      continue;
    }
    seeds.insert(seeds.end(), it->second.begin(), it->second.end());
    it = waiting_.erase(it);
  }
  Recalculate(seeds, {}, {});
}

void Calculator::SheetRenamed(const EngineWorksheet& renamed) {
  auto rename = [&](FormulaCell& formula) {
    bool changed = false;
    for (std::size_t i = 0; i < formula.sheets.size(); ++i) {
      if (formula.sheets[i] == renamed.Id()) {
        formula.parsed.sheets[i] = renamed.NameRef();
        changed = true;
      }
    }
    if (changed) formula.text = "=" + formula::PrintFormula(formula.parsed);
  };
  for (EngineWorksheet* sheet : core_.AllSheets()) {
    if (!sheet) continue;
    sheet->Store().ForEach([&](std::uint64_t, Cell& cell) {
      if (cell.formula) rename(*cell.formula);
    });
  }
  if (EngineWorkbook* book = renamed.Book()) {
    for (const auto& name : book->NameIndex().All()) {
      if (!name->Target().IsReference()) rename(*name->Target().formula);
    }
  }
}

void Calculator::Volatile(bool isVolatile) {
  if (current_) currentVolatile_ = isVolatile;
}

void Calculator::Recalculate(const std::vector<CellId>& seeds, const std::vector<CellId>& values,
                             std::vector<SheetId> calculated) {
  if (busy_) return;  // a change made while calculating is refused before it gets here
  Pass pass;
  {
    busy_ = true;
    struct BusyGuard {
      bool& busy;
      ~BusyGuard() { busy = false; }
    } guard{busy_};
    Mark(pass, seeds, values, std::move(calculated));
    for (CellId id : pass.order) {
      if (pass.state[id] == kDirty) EvaluateFrom(pass, id);
    }
  }
  RaiseCalculateEvents(pass.calculated);
}

// Marks the seeds, every volatile formula and, transitively, the readers of
// whatever changed.
void Calculator::Mark(Pass& pass, const std::vector<CellId>& seeds,
                      const std::vector<CellId>& values, std::vector<SheetId> calculated) {
  pass.calculated = std::move(calculated);
  std::vector<CellId> queue(values);
  auto mark = [&](CellId id) {
    if (pass.state.contains(id) || !FormulaAt(id)) return;
    if (!core_.Sheet(SheetOf(id))->EnableCalculation()) {
      waiting_[SheetOf(id)].insert(id);
      return;
    }
    pass.state.emplace(id, kDirty);
    pass.order.push_back(id);
    queue.push_back(id);
  };
  for (CellId id : seeds) mark(id);
  for (CellId id : std::vector<CellId>(volatile_.begin(), volatile_.end())) {
    const FormulaCell* formula = FormulaAt(id);
    if (formula && formula->isVolatile) mark(id);
    else volatile_.erase(id);
  }
  for (std::size_t i = 0; i < queue.size(); ++i) {
    CellId changed = queue[i];
    index_.ForEachReader(SheetOf(changed), RowOf(changed), ColumnOf(changed), mark);
  }
}

std::vector<CellId> Calculator::DirtyPrecedents(const Pass& pass, CellId id) const {
  std::vector<CellId> found;
  const FormulaCell* formula = FormulaAt(id);
  if (!formula) return found;
  for (const PrecedentArea& precedent : formula->precedents) {
    const CellArea& area = precedent.area;
    if (area.CellCount() <= static_cast<std::int64_t>(pass.state.size())) {
      for (std::int32_t row = area.top; row <= area.bottom; ++row) {
        for (std::int32_t column = area.left; column <= area.right; ++column) {
          CellId cell = MakeCellId(precedent.sheet, row, column);
          if (pass.state.contains(cell)) found.push_back(cell);
        }
      }
      continue;
    }
    for (const auto& entry : pass.state) {
      CellId cell = entry.first;
      if (SheetOf(cell) == precedent.sheet && area.Contains(RowOf(cell), ColumnOf(cell))) {
        found.push_back(cell);
      }
    }
  }
  return found;
}

// Depth-first over the dirty precedents with an explicit stack, so that a
// long chain of formulas does not recurse; a precedent met again while it is
// still on the stack closes a circle.
void Calculator::EvaluateFrom(Pass& pass, CellId start) {
  struct Frame {
    CellId id;
    std::vector<CellId> precedents;
    std::size_t next = 0;
  };
  std::vector<Frame> stack;
  auto push = [&](CellId id) {
    pass.state[id] = kEvaluating;
    stack.push_back({id, DirtyPrecedents(pass, id)});
  };
  push(start);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next < top.precedents.size()) {
      CellId precedent = top.precedents[top.next++];
      std::uint8_t state = pass.state[precedent];
      if (state == kDirty) {
        push(precedent);
      } else if (state == kEvaluating) {
        MarkCircle(pass, stack.size(), [&](std::size_t i) { return stack[i].id; }, precedent);
      }
      continue;
    }
    CellId id = top.id;
    stack.pop_back();
    EvaluateCell(pass, id);
    pass.state[id] = kDone;
  }
}

void Calculator::MarkCircle(Pass& pass, std::size_t depth,
                            const std::function<CellId(std::size_t)>& idAt, CellId closing) {
  for (std::size_t i = depth; i-- > 0;) {
    CellId id = idAt(i);
    pass.circular.insert(id);
    if (id == closing) break;
  }
  if (EngineWorksheet* sheet = core_.Sheet(SheetOf(closing))) {
    sheet->SetCircular(RowOf(closing), ColumnOf(closing));
  }
}

void Calculator::EvaluateCell(Pass& pass, CellId id) {
  EngineWorksheet* sheet = core_.Sheet(SheetOf(id));
  Cell* cell = sheet ? sheet->Store().Find(RowOf(id), ColumnOf(id)) : nullptr;
  if (!cell || !cell->formula) return;
  current_ = id;
  currentVolatile_ = false;
  base::Variant value = pass.circular.contains(id)
                            ? base::Variant(0.0)
                            : Evaluator(core_).Evaluate(*sheet, RowOf(id), ColumnOf(id), *cell->formula);
  current_.reset();
  if (value.IsDate()) FormatAsDate(*sheet, *cell);
  cell->value = std::move(value);
  cell->formula->isVolatile = currentVolatile_;
  if (currentVolatile_) volatile_.insert(id);
  else volatile_.erase(id);
  if (std::find(pass.calculated.begin(), pass.calculated.end(), sheet->Id()) == pass.calculated.end()) {
    pass.calculated.push_back(sheet->Id());
  }
}

// A formula whose result is a date shows it as one, as the host formats a
// cell on entry when its formula gives a date.
void Calculator::FormatAsDate(EngineWorksheet& sheet, Cell& cell) {
  EngineWorkbook* book = sheet.Book();
  if (!book || book->Styles().Get(cell.style).numberFormat != "General") return;
  CellFormat format = book->Styles().Get(cell.style);
  format.numberFormat = core_.Locale().ShortDatePattern();
  cell.style = book->Styles().Intern(format);
}

void Calculator::RaiseCalculateEvents(const std::vector<SheetId>& sheets) {
  for (SheetId id : sheets) {
    EngineWorksheet* sheet = core_.Sheet(id);
    if (!sheet) continue;
    auto held = sheet->shared_from_this();
    sheet->CalculateEvent().Raise();
    core_.SheetCalculate().Raise(held);
  }
}

}  // namespace sumora::excel::engine
