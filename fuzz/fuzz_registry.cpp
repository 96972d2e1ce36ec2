// Bytes through the registry file reader. Whatever it accepts must write out
// and read back to the same file: a hive that loads can always be saved.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/AppError.h"
#include "platform/registry/RegFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sumora::registry;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  MemoryRegistry tree;
  try {
    tree = ParseRegFile(text, "fuzz.reg");
  } catch (const sumora::base::AppError&) {
    return 0;
  }
  std::string written = FormatRegFile(tree);
  if (FormatRegFile(ParseRegFile(written, "written.reg")) != written) std::abort();
  return 0;
}
