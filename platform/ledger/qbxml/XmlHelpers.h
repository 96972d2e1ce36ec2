#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <string_view>

// Small pieces shared by the qbXML readers and writers.
namespace sumora::ledger::qbxml {

inline constexpr std::string_view kQbxmlVersion = "13.0";

// Raises AppError kErrRequestRejected: "<what>: <detail>".
[[noreturn]] void Malformed(std::string_view what, std::string_view detail);

// A new document with the XML declaration and the qbXML version instruction.
void StartDocument(pugi::xml_document& document);
std::string ToText(const pugi::xml_document& document);
// Parses a whole document; raises as Malformed on a syntax error.
void ParseDocument(pugi::xml_document& document, std::string_view xml, std::string_view what);

// The message element: the first child of QBXML/QBXMLMsgsRq (or Rs).
pugi::xml_node MessageNode(const pugi::xml_document& document, const char* set,
                           std::string_view what);

void AddText(pugi::xml_node parent, const char* name, std::string_view text);
void AddNumber(pugi::xml_node parent, const char* name, std::int64_t value);
void AddBool(pugi::xml_node parent, const char* name, bool value);

// A whole number; Malformed ("<name> is not a whole number") otherwise.
std::int32_t ParseInt(std::string_view text, const char* name, std::string_view what);
// Integer of a child element's text or an attribute; `fallback` when absent,
// Malformed when present but not an integer in range.
std::int32_t ChildInt(pugi::xml_node parent, const char* name, std::int32_t fallback,
                      std::string_view what);
std::int32_t AttrInt(pugi::xml_node node, const char* name, std::int32_t fallback,
                     std::string_view what);
std::int16_t Narrow16(std::int32_t value, std::string_view what);
bool ChildBool(pugi::xml_node parent, const char* name, bool fallback);

}  // namespace sumora::ledger::qbxml
