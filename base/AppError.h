#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace sumora::base {

// Error numbers the host itself raises.
inline constexpr std::uint32_t kErrInvalidProcedureCall = 5;
inline constexpr std::uint32_t kErrOverflow = 6;
inline constexpr std::uint32_t kErrTypeMismatch = 13;
inline constexpr std::uint32_t kErrFileNotFound = 53;
inline constexpr std::uint32_t kErrPathFileAccess = 75;
inline constexpr std::uint32_t kErrBadFileFormat = 321;
inline constexpr std::uint32_t kErrApplicationDefined = 1004;

// The one exception type of the system. `number` is the 32-bit error number as
// the host reports it (small numbers for the host's own errors, 0x8004xxxx for
// the access library's), `source` names the raising operation
// ("Sumora:FindGLAccount") and `description` is the text users see.
class AppError : public std::runtime_error {
 public:
  AppError(std::uint32_t number, std::string source, std::string description)
      : std::runtime_error(description),
        number_(number),
        source_(std::move(source)),
        description_(std::move(description)) {}

  std::uint32_t number() const noexcept { return number_; }
  // The number as the host prints it in decimal: a signed 32-bit value.
  std::int32_t SignedNumber() const noexcept { return static_cast<std::int32_t>(number_); }
  const std::string& source() const noexcept { return source_; }
  const std::string& description() const noexcept { return description_; }

 private:
  std::uint32_t number_;
  std::string source_;
  std::string description_;
};

}  // namespace sumora::base
