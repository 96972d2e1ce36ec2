#include "platform/excel/engine/EngineWorkbook.h"

#include <algorithm>
#include <filesystem>

#include "base/AppError.h"
#include "base/Text.h"
#include "platform/excel/XlConstants.h"
#include "platform/excel/engine/EngineCollections.h"
#include "platform/excel/engine/EngineCore.h"
#include "platform/excel/engine/Evaluator.h"
#include "platform/excel/engine/HostErrors.h"
#include "platform/excel/engine/WorkbookFiles.h"
#include "platform/excel/formula/FormulaParser.h"
#include "platform/excel/formula/FormulaPrinter.h"
#include "platform/excel/formula/NameRules.h"

namespace sumora::excel::engine {

using formula::Node;
using formula::NodeKind;

EngineWorkbook::EngineWorkbook(EngineCore& core, std::string name)
    : core_(&core), name_(std::move(name)) {}

EngineWorkbook::~EngineWorkbook() {
  Detach();
}

void EngineWorkbook::Detach() {
  for (const auto& sheet : sheets_) sheet->Detach();
  for (const auto& name : names_.All()) name->Detach();
  core_ = nullptr;
}

EngineCore& EngineWorkbook::Core() const {
  if (!core_) RaiseHostError(kErrObjectRequired, kObjectRequiredText);
  return *core_;
}

std::shared_ptr<excel::Worksheets> EngineWorkbook::Worksheets() {
  Core();
  return std::make_shared<EngineWorksheets>(shared_from_this());
}

std::shared_ptr<excel::Names> EngineWorkbook::Names() {
  Core();
  return std::make_shared<EngineNames>(shared_from_this(), std::nullopt);
}

std::shared_ptr<Worksheet> EngineWorkbook::ActiveSheet() {
  return activeSheet_ ? activeSheet_->shared_from_this() : nullptr;
}

void EngineWorkbook::Activate() {
  Core().ActivateWorkbook(*this);
}

void EngineWorkbook::SaveAs(std::string_view path) {
  SaveWorkbookFile(*this, path);
  SetPath(std::string(path));
}

void EngineWorkbook::Save() {
  if (path_.empty()) RaiseApplicationDefined(kNotSavedText);
  SaveWorkbookFile(*this, path_);
}

void EngineWorkbook::Close() {
  Core().CloseWorkbook(*this);
}

void EngineWorkbook::SetPath(std::string path) {
  name_ = std::filesystem::path(path).filename().string();
  path_ = std::move(path);
}

EngineWorksheet* EngineWorkbook::FindSheet(std::string_view name) const {
  for (const auto& sheet : sheets_) {
    if (base::EqualsIgnoreCase(sheet->NameRef(), name)) return sheet.get();
  }
  return nullptr;
}

EngineWorksheet* EngineWorkbook::SheetById(SheetId id) const {
  for (const auto& sheet : sheets_) {
    if (sheet->Id() == id) return sheet.get();
  }
  return nullptr;
}

int EngineWorkbook::IndexOf(const EngineWorksheet& sheet) const {
  for (std::size_t i = 0; i < sheets_.size(); ++i) {
    if (sheets_[i].get() == &sheet) return static_cast<int>(i);
  }
  return -1;
}

void EngineWorkbook::CheckSheetName(std::string_view name, const EngineWorksheet* renaming) const {
  if (!formula::IsValidSheetName(name)) RaiseApplicationDefined(formula::kInvalidSheetNameText);
  const EngineWorksheet* existing = FindSheet(name);
  if (existing && existing != renaming) RaiseApplicationDefined(formula::kSheetNameTakenText);
}

std::shared_ptr<EngineWorksheet> EngineWorkbook::AddSheet(std::size_t position, std::string name) {
  if (name.empty()) {
    do {
      name = "Sheet" + std::to_string(nextSheetNumber_++);
    } while (FindSheet(name));
  }
  CheckSheetName(name, nullptr);
  auto sheet = std::make_shared<EngineWorksheet>(Core(), *this, std::move(name));
  position = std::min(position, sheets_.size());
  sheets_.insert(sheets_.begin() + static_cast<std::ptrdiff_t>(position), sheet);
  return sheet;
}

void EngineWorkbook::MoveSheet(EngineWorksheet& sheet, const EngineWorksheet& anchor, bool after) {
  if (&sheet == &anchor) return;
  int from = IndexOf(sheet);
  auto held = sheets_[static_cast<std::size_t>(from)];
  sheets_.erase(sheets_.begin() + from);
  int at = IndexOf(anchor) + (after ? 1 : 0);
  sheets_.insert(sheets_.begin() + at, std::move(held));
}

void EngineWorkbook::ActivateSheet(EngineWorksheet& sheet) {
  activeSheet_ = &sheet;
}

EngineName* EngineWorkbook::ResolveName(SheetId sheet, std::string_view text) const {
  if (sheet != 0) {
    if (EngineName* own = names_.Find(sheet, text)) return own;
  }
  return names_.Find(0, text);
}

std::shared_ptr<EngineName> EngineWorkbook::DefineName(SheetId scope, std::string_view text,
                                                       NameTarget target) {
  if (!formula::IsValidDefinedName(text)) RaiseApplicationDefined(formula::kInvalidNameText);
  if (Core().Calc().Busy()) RaiseApplicationDefined(kCalculatingText);
  if (EngineName* existing = names_.Find(scope, text)) {
    Retarget(*existing, std::move(target));
    return existing->shared_from_this();
  }
  auto name = std::make_shared<EngineName>(*this, scope, std::string(text), std::move(target));
  names_.Insert(name);
  Core().Calc().NameChanged(text);
  return name;
}

void EngineWorkbook::AddLoadedName(SheetId scope, std::string_view text, NameTarget target) {
  if (!formula::IsValidDefinedName(text)) RaiseApplicationDefined(formula::kInvalidNameText);
  if (EngineName* existing = names_.Find(scope, text)) {
    names_.Unindex(*existing);
    existing->SetTarget(std::move(target));
    names_.Index(*existing);
    return;
  }
  names_.Insert(std::make_shared<EngineName>(*this, scope, std::string(text), std::move(target)));
}

void EngineWorkbook::Retarget(EngineName& name, NameTarget target) {
  if (Core().Calc().Busy()) RaiseApplicationDefined(kCalculatingText);
  names_.Unindex(name);
  name.SetTarget(std::move(target));
  names_.Index(name);
  Core().Calc().NameChanged(name.Text());
}

void EngineWorkbook::DeleteName(EngineName& name) {
  if (Core().Calc().Busy()) RaiseApplicationDefined(kCalculatingText);
  auto held = name.shared_from_this();
  std::string text = name.Text();
  names_.Remove(name);
  name.Detach();
  Core().Calc().NameChanged(text);
}

std::pair<SheetId, std::string> EngineWorkbook::SplitQualifiedName(
    std::string_view qualified) const {
  std::size_t bang = qualified.rfind('!');
  if (bang == std::string_view::npos) return {0, std::string(qualified)};
  std::string sheetName(qualified.substr(0, bang));
  if (sheetName.size() >= 2 && sheetName.front() == '\'' && sheetName.back() == '\'') {
    sheetName = base::ReplaceAll(sheetName.substr(1, sheetName.size() - 2), "''", "'");
  }
  EngineWorksheet* sheet = FindSheet(sheetName);
  if (!sheet) RaiseApplicationDefined(formula::kInvalidNameText);
  return {sheet->Id(), std::string(qualified.substr(bang + 1))};
}

// "=Sheet1!$B$1", "='Q1 P&L'!$A$1:$C$9": the common form of a name's target,
// read without the formula parser.
std::optional<NameTarget> EngineWorkbook::PlainReference(std::string_view refersTo) const {
  if (refersTo.size() < 2 || refersTo.front() != '=') return std::nullopt;
  std::string_view body = refersTo.substr(1);
  std::size_t bang = body.rfind('!');
  if (bang == std::string_view::npos) return std::nullopt;
  std::string sheetName(body.substr(0, bang));
  if (sheetName.size() >= 2 && sheetName.front() == '\'' && sheetName.back() == '\'') {
    std::string inner = sheetName.substr(1, sheetName.size() - 2);
    sheetName = base::ReplaceAll(inner, "''", "'");
    if (formula::QuoteSheetName(sheetName) != "'" + inner + "'" &&
        formula::QuoteSheetName(sheetName) != sheetName) {
      return std::nullopt;
    }
  } else if (formula::QuoteSheetName(sheetName) != sheetName) {
    return std::nullopt;
  }
  std::string_view address = body.substr(bang + 1);
  std::size_t colon = address.find(':');
  auto first = formula::ParseCellRef(address.substr(0, colon));
  auto last =
      colon == std::string_view::npos ? first : formula::ParseCellRef(address.substr(colon + 1));
  const EngineWorksheet* sheet = FindSheet(sheetName);
  if (!first || !last || !sheet) return std::nullopt;
  NameTarget target;
  target.sheet = sheet->Id();
  target.ref.first = *first;
  target.ref.last = *last;
  target.ref.isArea = colon != std::string_view::npos;
  return target;
}

namespace {

// A RefersTo text as a formula: "=..." parsed, anything else a text constant.
formula::Formula RefersToFormula(std::string_view refersTo) {
  if (formula::CharacterCount(refersTo) > kMaxFormulaLength)
    RaiseApplicationDefined(kFormulaTooLongText);
  std::string body = !refersTo.empty() && refersTo.front() == '='
                         ? std::string(refersTo.substr(1))
                         : "\"" + base::ReplaceAll(std::string(refersTo), "\"", "\"\"") + "\"";
  auto parsed = formula::ParseFormula(body);
  if (!parsed) RaiseApplicationDefined();
  CheckFunctionArguments(*parsed);
  return std::move(*parsed);
}

}  // namespace

NameTarget EngineWorkbook::ParseRefersTo(std::string_view refersTo, SheetId defaultSheet) const {
  if (auto plain = PlainReference(refersTo)) return std::move(*plain);
  formula::Formula parsed = RefersToFormula(refersTo);
  const EngineWorksheet* fallback = defaultSheet ? SheetById(defaultSheet) : nullptr;
  const Node& root = parsed.Root();
  if (root.kind != NodeKind::Reference) return FormulaTarget(std::move(parsed), fallback);
  const EngineWorksheet* sheet =
      root.sheet == formula::kNoSheet ? fallback : FindSheet(parsed.sheets[root.sheet]);
  if (!sheet) RaiseApplicationDefined();
  NameTarget target;
  target.sheet = sheet->Id();
  target.ref = root.ref;
  return target;
}

// A name's formula: references without a sheet mean the default sheet and
// are written out with it, so that the name reads the same from any sheet.
NameTarget EngineWorkbook::FormulaTarget(formula::Formula parsed,
                                         const EngineWorksheet* fallback) const {
  for (Node& node : parsed.nodes) {
    if (node.kind != NodeKind::Reference || node.sheet != formula::kNoSheet) continue;
    if (!fallback) RaiseApplicationDefined();
    parsed.sheets.push_back(fallback->NameRef());
    node.sheet = static_cast<std::uint32_t>(parsed.sheets.size() - 1);
  }
  auto linked = std::make_shared<FormulaCell>();
  for (const std::string& sheetName : parsed.sheets) {
    const EngineWorksheet* sheet = FindSheet(sheetName);
    if (!sheet) RaiseApplicationDefined();
    linked->sheets.push_back(sheet->Id());
  }
  linked->text = "=" + formula::PrintFormula(parsed);
  linked->parsed = std::move(parsed);
  NameTarget target;
  target.formula = std::move(linked);
  return target;
}

std::string EngineWorkbook::RenderTarget(const NameTarget& target) const {
  if (!target.IsReference()) return "=" + formula::PrintFormula(target.formula->parsed);
  const EngineWorksheet* sheet = SheetById(target.sheet);
  if (!sheet) return "=#REF!";
  std::string text = "=" + formula::QuoteSheetName(sheet->NameRef()) + "!" +
                     formula::FormatCellRef(target.ref.first);
  if (target.ref.isArea) text += ":" + formula::FormatCellRef(target.ref.last);
  return text;
}

}  // namespace sumora::excel::engine
