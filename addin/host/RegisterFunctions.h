#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "addin/host/AddinProcess.h"

// The spreadsheet offers QBFunctions' methods as worksheet functions only while
// its per-user options list the class as an automation add-in: a string value
// OPEN, OPEN1, OPEN2, ... of the options key holding the entry below.
namespace sumora::host {

inline constexpr std::string_view kQBFunctionsEntry = "/A \"Sumora.QBFunctions\"";
inline constexpr std::string_view kNoExcelLogLine =
    "Could not find Excel, could not auto-register QBFunctions";
inline constexpr std::string_view kRegisterFailedMessage = "Could not register formula functions.";

// "\HKEY_CURRENT_USER\Software\Microsoft\Office\<version>\Excel" and its
// "\Options" key, for a version text such as "14.0".
std::string ExcelKeyPath(std::string_view version);
std::string ExcelOptionsKeyPath(std::string_view version);

// The version text ("14.0" down to "11.0") of the highest version whose Excel
// key exists for the current user, or "" when there is none.
std::string FindExcelVersion(const AddinProcess& process);

// The key at a full path (returned as the path to hand the registry), or
// nothing when it does not exist or cannot be opened; never raises.
std::optional<std::string> OpenRegistryKey(const AddinProcess& process, std::string_view keyPath);

// Adds the entry to the options of the highest Excel version under a new OPEN
// name, unless a value whose name starts with "OPEN" already holds it. With no
// Excel it writes a log line; when the options cannot be read or written it
// shows "Could not register formula functions." Start-up goes on either way.
void RegisterQBFunctions(AddinProcess& process);

}  // namespace sumora::host
