#pragma once

#include <string>
#include <vector>

#include "platform/log/LogWriter.h"

namespace sumora::log {

// Keeps the entries in memory, for tests.
class MemoryLogWriter final : public LogWriter {
 public:
  struct Entry {
    bool isError;
    std::string text;
    bool operator==(const Entry&) const = default;
  };

  void SetLogFile(const std::string& path) override { path_ = path; }
  const std::string& LogFile() const override { return path_; }
  void WriteLine(bool isError, std::string_view text) override {
    entries_.push_back({isError, std::string(text)});
  }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::string path_;
  std::vector<Entry> entries_;
};

}  // namespace sumora::log
