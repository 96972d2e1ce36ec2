#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/forms/UiServices.h"

namespace sumora::forms {

// Records every message box and answers from a queue of scripted answers
// (Ok when the queue is empty), for tests and scripted sessions.
class RecordingUiServices final : public UiServices {
 public:
  struct Message {
    std::string prompt;
    int style;
    std::string title;
    bool operator==(const Message&) const = default;
  };

  MsgBoxResult MsgBox(std::string_view prompt, int style, std::string_view title) override {
    messages_.push_back({std::string(prompt), style, std::string(title)});
    if (answers_.empty()) return MsgBoxResult::Ok;
    MsgBoxResult answer = answers_.front();
    answers_.pop_front();
    return answer;
  }

  void QueueAnswer(MsgBoxResult answer) { answers_.push_back(answer); }
  const std::vector<Message>& messages() const { return messages_; }

 private:
  std::deque<MsgBoxResult> answers_;
  std::vector<Message> messages_;
};

}  // namespace sumora::forms
