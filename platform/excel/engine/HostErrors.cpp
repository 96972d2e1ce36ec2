#include "platform/excel/engine/HostErrors.h"

#include <string>

#include "base/AppError.h"
#include "platform/excel/XlConstants.h"

namespace sumora::excel::engine {

void RaiseHostError(std::uint32_t number, std::string_view description) {
  throw base::AppError(number, std::string(kHostSource), std::string(description));
}

void RaiseApplicationDefined() {
  RaiseHostError(base::kErrApplicationDefined, kApplicationDefinedText);
}

void RaiseApplicationDefined(std::string_view description) {
  RaiseHostError(base::kErrApplicationDefined, description);
}

}  // namespace sumora::excel::engine
