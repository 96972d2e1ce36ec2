#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "addin/host/AddinProcess.h"
#include "platform/ledger/LedgerErrors.h"

// Making a company file the one open on the shared connection. Each operation
// closes the file that is open, waits for the accounting program to let go of
// it and opens the other; they differ in their waits, retries and in how they
// report a failure.
namespace sumora::host {

inline constexpr std::string_view kQBAppName = "Sumora";
inline constexpr std::int32_t kQBOpenMode = 2;
inline constexpr std::string_view kQBAppId = "0060851953";
// The result of SelectQBCompany when another company file stays open.
inline constexpr std::uint32_t kErrAnotherCompanyFileOpen = ledger::kErrAnotherFileOpen;
inline constexpr std::string_view kAnotherCompanyFileOpenText =
    "Another company file is already open.";
inline constexpr std::string_view kMustHaveCompanyFileOpenText =
    "You must have your company file open in order to use this function.";

// For the user-facing tools: always reopens `path` (waiting at least 10
// seconds), shows its own warnings, true when the file was opened. It does not
// wait for the accounting program's process to end after closing a file: the
// fixed waits give the program the time it needs.
bool OpenQBCompany(AddinProcess& process, const std::string& path);

// For report-producing paths: opens `path` unless it is the open file (an
// empty path means the file the program has open and is filled in). 0 on
// success, else the error code with process.lastErrorText set; never shows a
// dialog. With `allowRetry`, busy and connection errors are retried five times.
std::uint32_t EnsureQBCompanyOpen(AddinProcess& process, std::string& path, bool allowRetry);

// For the ledger queries behind the worksheet functions: opens `path` unless it
// is the open file and replaces it with the path as the program reports it. 0
// on success, else the error code with process.lastErrorText set.
std::uint32_t SelectQBCompany(AddinProcess& process, std::string& path);

}  // namespace sumora::host
