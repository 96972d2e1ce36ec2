#include "cli/Progress.h"

#include <algorithm>

namespace sumora::cli {
namespace {

constexpr int kBarWidth = 20;
constexpr std::string_view kClearLine = "\r\x1b[2K";

}  // namespace

void Progress::Begin(int steps) {
  steps_ = std::max(steps, 0);
  done_ = 0;
}

void Progress::Status(std::string_view text) {
  if (text.empty()) return;
  if (done_ < steps_) ++done_;
  if (!terminal_) {
    err_ << text << '\n';
    return;
  }
  err_ << kClearLine << Bar() << text << std::flush;
  lineShown_ = true;
}

void Progress::Clear() {
  if (!lineShown_) return;
  err_ << kClearLine << std::flush;
  lineShown_ = false;
}

std::string Progress::Bar() const {
  if (steps_ == 0) return "";
  int filled = done_ * kBarWidth / steps_;
  return "[" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] ";
}

}  // namespace sumora::cli
