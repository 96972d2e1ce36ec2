#pragma once

#include <memory>

#include "platform/log/LogWriter.h"

namespace spdlog {
class logger;
}

namespace sumora::log {

// Appends "2026-12-12 18:04:05.123 [info ] text" or "... [ERROR] text" lines.
// The file is opened for appending on every process's side, and each entry is
// written and flushed as one write, so two processes appending to the same log
// interleave whole lines and lose none.
class FileLogWriter final : public LogWriter {
 public:
  FileLogWriter();
  ~FileLogWriter() override;

  void SetLogFile(const std::string& path) override;
  const std::string& LogFile() const override { return path_; }
  void WriteLine(bool isError, std::string_view text) override;

 private:
  std::string path_;
  std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace sumora::log
