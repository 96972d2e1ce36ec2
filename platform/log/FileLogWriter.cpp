#include "platform/log/FileLogWriter.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/basic_file_sink.h>

#include "base/AppError.h"

namespace sumora::log {

FileLogWriter::FileLogWriter() = default;
FileLogWriter::~FileLogWriter() = default;

void FileLogWriter::SetLogFile(const std::string& path) {
  if (path == path_) return;
  path_ = path;
  logger_.reset();  // opened on the next write, so a bad path fails there
}

void FileLogWriter::WriteLine(bool isError, std::string_view text) {
  try {
    if (!logger_) {
      if (path_.empty()) {
        throw base::AppError(base::kErrPathFileAccess, "Sumora", "No log file is set.");
      }
      auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path_, false);
      logger_ = std::make_shared<spdlog::logger>("Sumora", std::move(sink));
      logger_->set_pattern("%Y-%m-%d %H:%M:%S.%e [%v");
      logger_->flush_on(spdlog::level::trace);
    }
    std::string entry = isError ? "ERROR] " : "info ] ";
    entry.append(text);
    logger_->log(isError ? spdlog::level::err : spdlog::level::info, entry);
  } catch (const spdlog::spdlog_ex& error) {
    logger_.reset();
    throw base::AppError(base::kErrPathFileAccess, "Sumora",
                         "Cannot write the log file '" + path_ + "': " + error.what());
  }
}

}  // namespace sumora::log
