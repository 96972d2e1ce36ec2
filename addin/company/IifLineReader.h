#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace sumora::company {

// Reads the lines of an IIF text file one at a time, in chunks, so a file of
// any size costs only its longest line in memory. A line ends at a carriage
// return, a carriage return followed by a line feed, or a lone line feed (a
// file saved with Unix line ends reads line by line too). A terminator at the
// very end of the file gives no extra empty line.
class IifLineReader {
 public:
  explicit IifLineReader(std::istream& in) : in_(in), buffer_(kChunkSize) {}

  // The next line without its terminator; false at the end of the input.
  bool Next(std::string& line);
  // True when reading stopped on an input error rather than at the end.
  bool Failed() const { return in_.bad(); }

 private:
  static constexpr std::size_t kChunkSize = 64 * 1024;

  bool Refill();

  std::istream& in_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool skipLineFeed_ = false;  // the previous line ended at a carriage return
};

}  // namespace sumora::company
