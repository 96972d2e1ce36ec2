#pragma once

#include <string>
#include <string_view>

namespace sumora::log {

// The outside log writer behind the diagnostic log: appends entries to the file
// named by LogFile, each with an error flag. A write that fails raises AppError.
class LogWriter {
 public:
  virtual ~LogWriter() = default;
  virtual void SetLogFile(const std::string& path) = 0;
  virtual const std::string& LogFile() const = 0;
  virtual void WriteLine(bool isError, std::string_view text) = 0;
};

}  // namespace sumora::log
