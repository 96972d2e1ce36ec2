#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace sumora::cli {

// Progress of long work on standard error: the status texts the add-in writes
// into its status labels, one line each. On a terminal the current text stands
// on one line behind a bar of the steps done, and is rewritten in place.
class Progress {
 public:
  Progress(std::ostream& err, bool terminal) : err_(err), terminal_(terminal) {}
  ~Progress() { Clear(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // Work of `steps` status texts begins; the bar counts them.
  void Begin(int steps);
  // The next status text (an empty one clears the status, as a label does).
  void Status(std::string_view text);
  // Removes the bar from the terminal line, so that other text can follow.
  void Clear();

 private:
  std::string Bar() const;

  std::ostream& err_;
  bool terminal_;
  int steps_ = 0;
  int done_ = 0;
  bool lineShown_ = false;
};

}  // namespace sumora::cli
