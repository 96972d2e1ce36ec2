// companies.xml texts through smCompanies::LoadXml; whatever loads must save
// as a text that loads again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "addin/company/smCompanies.h"
#include "addin/host/AddinProcess.h"
#include "base/FakeClock.h"
#include "base/StandardLocale.h"
#include "platform/forms/RecordingUiServices.h"
#include "platform/log/MemoryLogWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view xml(reinterpret_cast<const char*>(data), size);
  // Budget paths in the text are read from disk; keep away from files that
  // never end (devices, kernel files), also when written as character references.
  for (std::string_view risky : {"/dev", "/proc", "/sys", "&#"}) {
    if (xml.find(risky) != std::string_view::npos) return 0;
  }
  sumora::base::FakeClock clock;
  sumora::forms::RecordingUiServices ui;
  sumora::host::AddinProcess process({clock, sumora::base::UsEnglishLocale(), ui,
                                      "/nonexistent/sumora-fuzz", "/nonexistent/sumora-fuzz",
                                      std::make_unique<sumora::log::MemoryLogWriter>()});
  sumora::company::smCompanies companies(process);
  companies.LoadXml(xml);
  std::string saved = companies.ToXML();
  sumora::company::smCompanies reloaded(process);
  reloaded.LoadXml(saved);
  if (companies.Count() > 0 && reloaded.Count() == 0) std::abort();
  return 0;
}
