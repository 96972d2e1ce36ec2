#pragma once

#include <cstdint>
#include <string_view>

// The host's constants, valued as the host values them, and the limits of its
// sheets. Callers pass these numbers through the object model unchanged.
namespace sumora::excel {

// HorizontalAlignment.
inline constexpr int kXlGeneral = 1;
inline constexpr int kXlLeft = -4131;
inline constexpr int kXlCenter = -4108;
inline constexpr int kXlRight = -4152;
inline constexpr int kXlFill = 5;
inline constexpr int kXlJustify = -4130;
inline constexpr int kXlCenterAcrossSelection = 7;
inline constexpr int kXlDistributed = -4117;

// Font.Underline.
inline constexpr int kXlUnderlineStyleNone = -4142;
inline constexpr int kXlUnderlineStyleSingle = 2;
inline constexpr int kXlUnderlineStyleDouble = -4119;

// Application.Cursor.
inline constexpr int kXlDefault = -4143;
inline constexpr int kXlNorthwestArrow = 1;
inline constexpr int kXlWait = 2;
inline constexpr int kXlIBeam = 3;

// Command-bar control types and button styles.
inline constexpr int kMsoControlButton = 1;
inline constexpr int kMsoControlPopup = 10;
inline constexpr int kMsoButtonAutomatic = 0;
inline constexpr int kMsoButtonIcon = 1;
inline constexpr int kMsoButtonCaption = 2;
inline constexpr int kMsoButtonIconAndCaption = 3;

// Sheet limits.
inline constexpr std::int32_t kMaxRows = 1'048'576;
inline constexpr std::int32_t kMaxColumns = 16'384;
inline constexpr std::size_t kMaxCellTextLength = 32'767;
inline constexpr std::size_t kMaxFormulaLength = 8'192;
inline constexpr std::size_t kMaxNameLength = 255;
inline constexpr std::size_t kMaxSheetNameLength = 31;
inline constexpr double kStandardColumnWidth = 8.43;
inline constexpr double kMaxColumnWidth = 255.0;

// Error numbers the object model raises besides base's, and the source every
// host error carries.
inline constexpr std::uint32_t kErrSubscriptOutOfRange = 9;
inline constexpr std::uint32_t kErrObjectRequired = 424;
inline constexpr std::string_view kHostSource = "Excel";
inline constexpr std::string_view kApplicationDefinedText =
    "Application-defined or object-defined error";

}  // namespace sumora::excel
