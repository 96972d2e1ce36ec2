#pragma once

#include <string>
#include <string_view>

#include "platform/registry/MemoryRegistry.h"

// The current user's hive as a registry export file: the header line, a blank
// line, then one "[HKEY_CURRENT_USER\...]" section per key with its values
// ("name"="text", @ for the default value, dword:, hex:, hex(1):, hex(2):,
// hex(4):, hex(7):) and a blank line after each. Lines end with CR LF.
namespace sumora::registry {

inline constexpr std::string_view kRegFileHeader = "Windows Registry Editor Version 5.00";
inline constexpr std::string_view kCurrentUserRoot = "HKEY_CURRENT_USER";

// Reads an export. Accepts LF or CR LF line ends, a UTF-8 or UTF-16LE byte-order
// mark, ";" comment lines and hex data continued over lines ending in "\".
// An empty text is an empty hive. Anything else raises AppError
// kErrBadFileFormat "<fileName> line <n>: <reason>".
MemoryRegistry ParseRegFile(std::string_view text, std::string_view fileName);

// Writes the whole tree, keys in tree order and values in registry order.
// Raises AppError kErrBadFileFormat when the tree holds something the format
// cannot carry: a key outside HKEY_CURRENT_USER, or a line break or null
// character in a key or value name.
std::string FormatRegFile(const MemoryRegistry& tree);

}  // namespace sumora::registry
