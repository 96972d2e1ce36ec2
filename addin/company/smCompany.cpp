#include "addin/company/smCompany.h"

#include <pugixml.hpp>

#include "addin/host/AddinProcess.h"
#include "addin/host/modGeneral.h"
#include "base/Text.h"

namespace sumora::company {
namespace {

// The text of an element: the character data of all its descendants in
// document order, with entity references decoded. Walks without recursion, so
// any depth of nesting is safe.
std::string TextContent(const pugi::xml_node& element) {
  std::string text;
  pugi::xml_node node = element.first_child();
  while (node && node != element) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node != element && !node.next_sibling()) node = node.parent();
    if (node != element) node = node.next_sibling();
  }
  return text;
}

std::string Element(std::string_view name, std::string_view value) {
  std::string open(name);
  return "<" + open + ">" + host::XmlEscapeText(value) + "</" + open + ">";
}

}  // namespace

smCompany::smCompany(host::AddinProcess& process) : process_(process) {}

void smCompany::SetBudgetPath(std::string path) {
  if (path == budgetPath_) return;
  budgetPath_ = std::move(path);
  budget_.Load(budgetPath_, process_.locale());
}

void smCompany::FromDOM(const pugi::xml_node& element) {
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (!child.first_child()) continue;
    std::string name = base::ToUpperAscii(child.name());
    if (name == "NAME") {
      name_ = TextContent(child);
    } else if (name == "QBWPATH") {
      qbwPath_ = TextContent(child);
    } else if (name == "BUDGETPATH") {
      SetBudgetPath(TextContent(child));
    }
  }
}

std::string smCompany::ToXML() const {
  return "<Company>" + Element("Name", name_) + Element("QBWPath", qbwPath_) +
         Element("BudgetPath", budgetPath_) + "</Company>";
}

}  // namespace sumora::company
