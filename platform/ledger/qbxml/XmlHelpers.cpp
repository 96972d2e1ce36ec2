#include "platform/ledger/qbxml/XmlHelpers.h"

#include <charconv>
#include <limits>
#include <sstream>

#include "platform/ledger/LedgerErrors.h"

namespace sumora::ledger::qbxml {

void Malformed(std::string_view what, std::string_view detail) {
  throw LedgerError(kErrRequestRejected, std::string(what) + ": " + std::string(detail));
}

void StartDocument(pugi::xml_document& document) {
  auto declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  auto version = document.append_child(pugi::node_pi);
  version.set_name("qbxml");
  version.set_value(("version=\"" + std::string(kQbxmlVersion) + "\"").c_str());
}

std::string ToText(const pugi::xml_document& document) {
  std::ostringstream out;
  document.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return std::move(out).str();
}

void ParseDocument(pugi::xml_document& document, std::string_view xml, std::string_view what) {
  auto result = document.load_buffer(xml.data(), xml.size(),
                                     pugi::parse_default | pugi::parse_declaration | pugi::parse_pi,
                                     pugi::encoding_utf8);
  if (!result) {
    Malformed(what,
              std::string(result.description()) + " at offset " + std::to_string(result.offset));
  }
}

pugi::xml_node MessageNode(const pugi::xml_document& document, const char* set,
                           std::string_view what) {
  auto node = document.child("QBXML").child(set).find_child(
      [](pugi::xml_node child) { return child.type() == pugi::node_element; });
  if (!node) Malformed(what, std::string("no QBXML/") + set + " message");
  return node;
}

void AddText(pugi::xml_node parent, const char* name, std::string_view text) {
  parent.append_child(name).text().set(std::string(text).c_str());
}

void AddNumber(pugi::xml_node parent, const char* name, std::int64_t value) {
  parent.append_child(name).text().set(std::to_string(value).c_str());
}

void AddBool(pugi::xml_node parent, const char* name, bool value) {
  parent.append_child(name).text().set(value ? "true" : "false");
}

std::int32_t ParseInt(std::string_view text, const char* name, std::string_view what) {
  std::int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    Malformed(what, std::string(name) + " is not a whole number: '" + std::string(text) + "'");
  }
  return value;
}

std::int32_t ChildInt(pugi::xml_node parent, const char* name, std::int32_t fallback,
                      std::string_view what) {
  auto child = parent.child(name);
  if (!child) return fallback;
  return ParseInt(child.text().get(), name, what);
}

std::int32_t AttrInt(pugi::xml_node node, const char* name, std::int32_t fallback,
                     std::string_view what) {
  auto attribute = node.attribute(name);
  if (!attribute) return fallback;
  return ParseInt(attribute.value(), name, what);
}

std::int16_t Narrow16(std::int32_t value, std::string_view what) {
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    Malformed(what, "number out of range: " + std::to_string(value));
  }
  return static_cast<std::int16_t>(value);
}

bool ChildBool(pugi::xml_node parent, const char* name, bool fallback) {
  auto child = parent.child(name);
  if (!child) return fallback;
  std::string_view text = child.text().get();
  return text == "true" || text == "1";
}

}  // namespace sumora::ledger::qbxml
