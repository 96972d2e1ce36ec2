#include "addin/company/IifLineReader.h"

#include <algorithm>

namespace sumora::company {

bool IifLineReader::Refill() {
  if (!in_) return false;
  in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  filled_ = static_cast<std::size_t>(in_.gcount());
  position_ = 0;
  return filled_ > 0;
}

bool IifLineReader::Next(std::string& line) {
  line.clear();
  while (position_ < filled_ || Refill()) {
    if (skipLineFeed_) {
      skipLineFeed_ = false;
      if (buffer_[position_] == '\n') {
        ++position_;
        continue;
      }
    }
    const char* begin = buffer_.data() + position_;
    const char* end = buffer_.data() + filled_;
    const char* stop = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
    line.append(begin, stop);
    position_ += static_cast<std::size_t>(stop - begin);
    if (stop != end) {
      skipLineFeed_ = *stop == '\r';
      ++position_;
      return true;
    }
  }
  return !line.empty();  // a last line without a terminator
}

}  // namespace sumora::company
