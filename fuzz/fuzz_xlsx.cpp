// Bytes as an .xlsx file: read with a small part limit, built into a
// workbook, recalculated and taken back to file data. Anything wrong must end
// in AppError, never a crash or unbounded memory.
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/AppError.h"
#include "base/StandardLocale.h"
#include "platform/excel/engine/AutomationHost.h"
#include "platform/excel/engine/EngineCore.h"
#include "platform/excel/engine/EngineWorkbook.h"
#include "platform/excel/engine/WorkbookFiles.h"
#include "platform/excel/xlsx/XlsxReader.h"
#include "platform/registry/MemoryRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sumora;
  using namespace sumora::excel;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  xlsx::ReadLimits limits;
  limits.maxPartBytes = 8 * 1024 * 1024;
  registry::MemoryRegistry registry;
  engine::EngineCore core(base::UsEnglishLocale(),
                          std::make_unique<engine::AutomationHost>(registry, AutomationClassTable{}, "16.0"),
                          1);
  try {
    auto workbook = engine::BuildWorkbook(core, xlsx::ReadWorkbookFromMemory(bytes, limits), "fuzz");
    core.Calc().CalculateAll();
    (void)engine::Snapshot(*workbook);
  } catch (const base::AppError&) {
    // a clear refusal
  }
  return 0;
}
