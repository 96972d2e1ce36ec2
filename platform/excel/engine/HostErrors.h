#pragma once

#include <cstdint>
#include <string_view>

// The errors the engine raises, with the host's numbers and texts.
namespace sumora::excel::engine {

inline constexpr std::string_view kObjectRequiredText = "Object required";
inline constexpr std::string_view kSubscriptOutOfRangeText = "Subscript out of range";
inline constexpr std::string_view kInvalidProcedureCallText = "Invalid procedure call or argument";
inline constexpr std::string_view kRangeMethodFailedText =
    "Method 'Range' of object '_Worksheet' failed";
inline constexpr std::string_view kAutoFitFailedText = "AutoFit method of Range class failed";
inline constexpr std::string_view kTextTooLongText =
    "Text values in cells cannot be longer than 32,767 characters.";
inline constexpr std::string_view kFormulaTooLongText =
    "Formulas cannot be longer than 8,192 characters.";
inline constexpr std::string_view kTooManyCellsText =
    "The range is too large to change one cell at a time.";
inline constexpr std::string_view kCalculatingText =
    "Cells, formats, names and workbooks cannot be changed while a formula is being calculated.";
inline constexpr std::string_view kNotSavedText =
    "The workbook has not been saved to a file yet; use SaveAs.";

// Raises AppError with the host's source.
[[noreturn]] void RaiseHostError(std::uint32_t number, std::string_view description);
// AppError 1004 "Application-defined or object-defined error", or 1004 with
// a more telling description.
[[noreturn]] void RaiseApplicationDefined();
[[noreturn]] void RaiseApplicationDefined(std::string_view description);

}  // namespace sumora::excel::engine
