// Bytes as an .xlsx file: read with a small part limit, built into a
// workbook, recalculated and taken back to file data. Anything wrong must end
// in AppError, never a crash or unbounded memory. An input that begins with
// "<" is taken as a worksheet part and packed into an otherwise sound
// workbook first, so that the fuzzer reaches the sheet reader directly.
#include <zip.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/AppError.h"
#include "base/StandardLocale.h"
#include "platform/excel/engine/AutomationHost.h"
#include "platform/excel/engine/EngineCore.h"
#include "platform/excel/engine/EngineWorkbook.h"
#include "platform/excel/engine/WorkbookFiles.h"
#include "platform/excel/xlsx/XlsxReader.h"
#include "platform/registry/MemoryRegistry.h"

namespace {

constexpr std::string_view kRels =
    R"(<Relationships><Relationship Id="r1" Type="http://x/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
constexpr std::string_view kWorkbook =
    R"(<workbook><sheets><sheet name="Sheet1" r:id="r1"/></sheets><definedNames><definedName name="Total">Sheet1!$B$2</definedName></definedNames></workbook>)";
constexpr std::string_view kWorkbookRels =
    R"(<Relationships><Relationship Id="r1" Type="http://x/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="r2" Type="http://x/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";
constexpr std::string_view kStrings = R"(<sst><si><t>Sales</t></si><si><r><t>a</t></r></si></sst>)";

std::string Package(std::string_view sheet) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  auto add = [&](const char* name, std::string_view bytes) {
    zip_source_t* part = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    zip_int64_t index = zip_file_add(archive, name, part, 0);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  };
  add("_rels/.rels", kRels);
  add("xl/workbook.xml", kWorkbook);
  add("xl/_rels/workbook.xml.rels", kWorkbookRels);
  add("xl/sharedStrings.xml", kStrings);
  add("xl/worksheets/sheet1.xml", sheet);
  zip_close(archive);
  std::string bytes;
  if (zip_source_open(buffer) == 0) {
    char chunk[4096];
    zip_int64_t read;
    while ((read = zip_source_read(buffer, chunk, sizeof chunk)) > 0) {
      bytes.append(chunk, static_cast<std::size_t>(read));
    }
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sumora;
  using namespace sumora::excel;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string packed;
  if (!input.empty() && input.front() == '<') packed = Package(input);
  std::string_view bytes = packed.empty() ? input : std::string_view(packed);
  xlsx::ReadLimits limits;
  limits.maxPartBytes = 8 * 1024 * 1024;
  registry::MemoryRegistry registry;
  engine::EngineCore core(
      base::UsEnglishLocale(),
      std::make_unique<engine::AutomationHost>(registry, AutomationClassTable{}, "16.0"), 1);
  try {
    auto workbook =
        engine::BuildWorkbook(core, xlsx::ReadWorkbookFromMemory(bytes, limits), "fuzz");
    core.Calc().CalculateAll();
    (void)engine::Snapshot(*workbook);
  } catch (const base::AppError&) {
    // a clear refusal
  }
  return 0;
}
