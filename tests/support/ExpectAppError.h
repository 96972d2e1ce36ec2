#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/AppError.h"

namespace sumora::test {

// Runs `call` and checks that it raises an AppError with this number and
// description; gives the error back for further checks.
template <class Call>
std::optional<base::AppError> ExpectAppError(Call&& call, std::uint32_t number,
                                             std::string_view description) {
  try {
    call();
  } catch (const base::AppError& error) {
    EXPECT_EQ(error.number(), number);
    EXPECT_EQ(error.description(), description);
    return error;
  }
  ADD_FAILURE() << "no error raised";
  return std::nullopt;
}

}  // namespace sumora::test
