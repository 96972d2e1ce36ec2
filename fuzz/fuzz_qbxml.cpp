// Texts through every qbXML reader: requests (as LoadFromXML reads a stored
// report) and the responses the library parses.
#include <cstdint>
#include <string_view>

#include "base/AppError.h"
#include "platform/ledger/qbxml/QbxmlRequest.h"
#include "platform/ledger/qbxml/QbxmlResponse.h"

using namespace sumora::ledger::qbxml;

namespace {

template <typename Parse>
void Try(Parse parse) {
  try {
    parse();
  } catch (const sumora::base::AppError&) {
    // Malformed documents are reported as errors.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  Try([&] {
    auto request = ParseRequest(text);
    if (request.kind == RequestKind::Report)
      (void)ParseReportRequest(WriteReportRequest(request.report));
  });
  Try([&] { (void)ParseReportResponse(text); });
  Try([&] { (void)ParseAccountsResponse(text); });
  Try([&] { (void)ParseClassesResponse(text); });
  Try([&] { (void)ParseCompanyResponse(text); });
  return 0;
}
