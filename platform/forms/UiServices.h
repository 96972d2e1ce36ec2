#pragma once

#include <string>
#include <string_view>

namespace sumora::forms {

// Message-box styles and answers, valued as the host's constants so that a
// style is a sum of one button set and one icon.
enum MsgBoxStyle : int {
  kOkOnly = 0,
  kOkCancel = 1,
  kAbortRetryIgnore = 2,
  kYesNoCancel = 3,
  kYesNo = 4,
  kRetryCancel = 5,
  kCritical = 16,
  kQuestion = 32,
  kExclamation = 48,
  kInformation = 64,
};

enum class MsgBoxResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// What the add-in asks of the user's screen. The forms toolkit grows this port
// with modal display, the clipboard, the open-file dialog and help.
class UiServices {
 public:
  virtual ~UiServices() = default;
  virtual MsgBoxResult MsgBox(std::string_view prompt, int style, std::string_view title) = 0;
};

}  // namespace sumora::forms
