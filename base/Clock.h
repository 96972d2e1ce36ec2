#pragma once

#include <chrono>

#include "base/Date.h"

namespace sumora::base {

// Time as the add-in sees it: blocking sleeps and today's date. Core code never
// reads the real clock; tests use FakeClock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual void Sleep(std::chrono::milliseconds duration) = 0;
  virtual Date Today() const = 0;
};

// The machine's clock: sleeps really and reads the local date.
class SystemClock final : public Clock {
 public:
  void Sleep(std::chrono::milliseconds duration) override;
  Date Today() const override;
};

}  // namespace sumora::base
