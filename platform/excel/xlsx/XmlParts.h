#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

// Helpers the .xlsx reader shares: parsing a part and finding elements and
// attributes by local name, whatever namespace prefix the producer chose.
namespace sumora::excel::xlsx {

[[noreturn]] void FailRead(std::string description);

// Parses a part in place; AppError naming the part when it is not XML.
void ParseXml(pugi::xml_document& document, std::string& bytes, std::string_view partName);

std::string_view LocalName(std::string_view name);
bool IsElement(const pugi::xml_node& node, std::string_view localName);
pugi::xml_node Child(const pugi::xml_node& node, std::string_view localName);
pugi::xml_attribute Attribute(const pugi::xml_node& node, std::string_view localName);

// Calls visit(child) for each child element with that local name.
template <class Visit>
void ForEachChild(const pugi::xml_node& node, std::string_view localName, Visit&& visit) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (IsElement(child, localName)) visit(child);
  }
}

// The text of a string item: its <t>, or the <t> of each of its runs,
// with _xHHHH_ escapes decoded.
std::string StringItemText(const pugi::xml_node& item);

}  // namespace sumora::excel::xlsx
