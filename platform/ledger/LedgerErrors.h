#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/AppError.h"

// The error numbers the access library raises, as 32-bit results. Every failure
// of the library is a base::AppError with one of these numbers (or a host
// number such as kErrSubscriptOutOfRange) and a description.
namespace sumora::ledger {

inline constexpr std::string_view kLibrarySource = "LedgerLink60";

inline constexpr std::uint32_t kErrCouldNotStartQuickBooks = 0x80040408;
inline constexpr std::uint32_t kErrCannotOpenCompanyFile = 0x80040409;
inline constexpr std::uint32_t kErrConnectionBusy = 0x8004040B;
inline constexpr std::uint32_t kErrModalDialogShowing = 0x80040414;
inline constexpr std::uint32_t kErrQuickBooksNotRunning = 0x80040416;
inline constexpr std::uint32_t kErrNoCompanyFileOpen = 0x80040417;
inline constexpr std::uint32_t kErrApplicationNotAuthorised = 0x80040418;
inline constexpr std::uint32_t kErrPermissionDenied = 0x8004041A;
inline constexpr std::uint32_t kErrCannotConnect = 0x8004041C;
inline constexpr std::uint32_t kErrWrongFileMode = 0x8004041D;
inline constexpr std::uint32_t kErrUserDeniedAccess = 0x80040420;
// The platform's error for an object whose server has gone away: the program
// quit while a connection had a file open.
inline constexpr std::uint32_t kErrObjectDisconnected = 0x80010108;
// Not raised by the library itself: the add-in's result when another company
// file stays open. Listed so that a fault plan can produce it.
inline constexpr std::uint32_t kErrAnotherFileOpen = 0x800586A0;
// The program could not carry out a request (an unknown report, class or
// account, a malformed request document); the description says why.
inline constexpr std::uint32_t kErrRequestRejected = 0x80040400;
// The host's error for an index or key that a collection does not hold.
inline constexpr std::uint32_t kErrSubscriptOutOfRange = 9;

// A description for a code that has none of its own ("" for unknown codes).
std::string_view DefaultErrorDescription(std::uint32_t code);

// An AppError of the library with the code's default description when none is
// given.
base::AppError LedgerError(std::uint32_t code, std::string description = {});

}  // namespace sumora::ledger
