#include "addin/host/AddinProcess.h"

#include <filesystem>

#include "addin/host/modGeneral.h"
#include "platform/log/FileLogWriter.h"

namespace sumora::host {

AddinProcess::AddinProcess(AddinPorts ports)
    : helpFile((std::filesystem::path(ports.addinFolder) / "Help" / "Sumora.chm").string()),
      closeWaitSeconds(kCloseWaitSeconds),
      ports_(std::move(ports)) {}

AddinProcess::~AddinProcess() = default;

log::LogWriter& AddinProcess::Log() {
  if (!ports_.logWriter) ports_.logWriter = std::make_unique<log::FileLogWriter>();
  return *ports_.logWriter;
}

}  // namespace sumora::host
