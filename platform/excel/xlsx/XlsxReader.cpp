#include "platform/excel/xlsx/XlsxReader.h"

#include <map>

#include "base/Text.h"
#include "platform/excel/XlConstants.h"
#include "platform/excel/formula/NameRules.h"
#include "platform/excel/xlsx/XlsxSheetReader.h"
#include "platform/excel/xlsx/XlsxStyles.h"
#include "platform/excel/xlsx/XmlParts.h"
#include "platform/excel/xlsx/ZipReader.h"

namespace sumora::excel::xlsx {
namespace {

constexpr std::string_view kOfficeDocument = "/officeDocument";
constexpr std::string_view kWorksheet = "/worksheet";
constexpr std::string_view kSharedStrings = "/sharedStrings";
constexpr std::string_view kStyles = "/styles";

struct Relationship {
  std::string type;
  std::string target;  // full part name inside the archive
};

std::string FolderOf(std::string_view part) {
  std::size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// A relationship target as a part name: absolute ("/xl/a.xml") or relative
// to the source part's folder, with "." and ".." resolved.
std::string ResolveTarget(std::string_view folder, std::string_view target) {
  std::string joined = !target.empty() && target.front() == '/'
                           ? std::string(target.substr(1))
                           : std::string(folder) + std::string(target);
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= joined.size()) {
    std::size_t slash = joined.find('/', start);
    if (slash == std::string::npos) slash = joined.size();
    std::string part = joined.substr(start, slash - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string resolved;
  for (const std::string& part : parts) resolved += (resolved.empty() ? "" : "/") + part;
  return resolved;
}

class PackageReader {
 public:
  PackageReader(ZipReader zip, const ReadLimits& limits) : zip_(std::move(zip)), limits_(limits) {}

  WorkbookData Read() {
    std::string workbookPart = OfficeDocument();
    auto relationships = Relationships(workbookPart);
    std::string bytes = zip_.Read(workbookPart, limits_.maxPartBytes);
    pugi::xml_document document;
    ParseXml(document, bytes, workbookPart);
    pugi::xml_node workbookNode = Child(document, "workbook");
    if (!workbookNode) FailRead("The part " + workbookPart + " is not a workbook.");
    WorkbookData workbook;
    ReadStylesPart(relationships, workbook);
    auto strings = SharedStrings(relationships);
    ReadSheets(workbookNode, relationships, strings, workbook);
    ReadNames(workbookNode, workbook);
    workbook.activeSheet =
        Attribute(Child(Child(workbookNode, "bookViews"), "workbookView"), "activeTab").as_int(0);
    if (workbook.activeSheet < 0 ||
        workbook.activeSheet >= static_cast<int>(workbook.sheets.size())) {
      workbook.activeSheet = 0;
    }
    return workbook;
  }

 private:
  std::string OfficeDocument() {
    auto relationships = Relationships("");
    for (const auto& [id, relationship] : relationships) {
      if (base::StartsWith(relationship.type, "http") &&
          relationship.type.ends_with(kOfficeDocument)) {
        return relationship.target;
      }
    }
    FailRead("The workbook is incomplete: no part is marked as its main document.");
  }

  // The relationships of a part ("" for the package), by id.
  std::map<std::string, Relationship> Relationships(std::string_view part) {
    std::string folder = FolderOf(part);
    std::string name = part.empty()
                           ? "_rels/.rels"
                           : folder + "_rels/" + std::string(part.substr(folder.size())) + ".rels";
    std::string bytes = zip_.Read(name, limits_.maxPartBytes);
    pugi::xml_document document;
    ParseXml(document, bytes, name);
    std::map<std::string, Relationship> relationships;
    ForEachChild(Child(document, "Relationships"), "Relationship", [&](const pugi::xml_node& node) {
      if (std::string_view(Attribute(node, "TargetMode").value()) == "External") return;
      relationships[Attribute(node, "Id").value()] = {
          Attribute(node, "Type").value(),
          ResolveTarget(folder, Attribute(node, "Target").value())};
    });
    return relationships;
  }

  static const Relationship* OfType(const std::map<std::string, Relationship>& relationships,
                                    std::string_view suffix) {
    for (const auto& [id, relationship] : relationships) {
      if (relationship.type.ends_with(suffix)) return &relationship;
    }
    return nullptr;
  }

  void ReadStylesPart(const std::map<std::string, Relationship>& relationships,
                      WorkbookData& workbook) {
    const Relationship* styles = OfType(relationships, kStyles);
    std::string bytes = styles ? zip_.Read(styles->target, limits_.maxPartBytes) : std::string();
    workbook.styles = ReadStyles(bytes);
  }

  std::vector<std::string> SharedStrings(const std::map<std::string, Relationship>& relationships) {
    std::vector<std::string> strings;
    const Relationship* part = OfType(relationships, kSharedStrings);
    if (!part) return strings;
    std::string bytes = zip_.Read(part->target, limits_.maxPartBytes);
    pugi::xml_document document;
    ParseXml(document, bytes, part->target);
    ForEachChild(Child(document, "sst"), "si", [&](const pugi::xml_node& item) {
      std::string text = StringItemText(item);
      if (formula::CharacterCount(text) > kMaxCellTextLength) {
        FailRead("A shared text of the workbook holds more than 32,767 characters.");
      }
      strings.push_back(std::move(text));
    });
    return strings;
  }

  void ReadSheets(const pugi::xml_node& workbookNode,
                  const std::map<std::string, Relationship>& relationships,
                  const std::vector<std::string>& strings, WorkbookData& workbook) {
    ForEachChild(Child(workbookNode, "sheets"), "sheet", [&](const pugi::xml_node& node) {
      std::string name = Attribute(node, "name").value();
      auto relationship = relationships.find(Attribute(node, "id").value());
      if (relationship == relationships.end()) {
        FailRead("The workbook is incomplete: the sheet '" + name + "' has no part.");
      }
      if (!relationship->second.type.ends_with(kWorksheet)) return;  // chart sheets are not kept
      CheckSheetName(name, workbook);
      SheetData sheet;
      sheet.name = name;
      std::string bytes = zip_.Read(relationship->second.target, limits_.maxPartBytes);
      ReadSheet(bytes, relationship->second.target, strings, workbook.styles.size(), sheet);
      workbook.sheets.push_back(std::move(sheet));
    });
    if (workbook.sheets.empty()) FailRead("The workbook has no worksheets.");
  }

  static void CheckSheetName(const std::string& name, const WorkbookData& workbook) {
    if (!formula::IsValidSheetName(name)) {
      FailRead("The workbook has a sheet whose name is not valid: '" + name.substr(0, 64) + "'.");
    }
    for (const SheetData& sheet : workbook.sheets) {
      if (base::EqualsIgnoreCase(sheet.name, name)) {
        FailRead("The workbook has two sheets named '" + name + "'.");
      }
    }
  }

  static void ReadNames(const pugi::xml_node& workbookNode, WorkbookData& workbook) {
    ForEachChild(
        Child(workbookNode, "definedNames"), "definedName", [&](const pugi::xml_node& node) {
          DefinedNameData name;
          name.name = Attribute(node, "name").value();
          if (base::StartsWithIgnoreCase(name.name, "_xlnm.") ||
              base::StartsWithIgnoreCase(name.name, "_xlfn.")) {
            return;  // the producer's own built-in names
          }
          if (!formula::IsValidDefinedName(name.name)) {
            FailRead("The workbook has a defined name that is not valid: '" +
                     name.name.substr(0, 64) + "'.");
          }
          if (pugi::xml_attribute local = Attribute(node, "localSheetId")) {
            long long sheet = local.as_llong(-1);
            if (sheet < 0 || sheet >= static_cast<long long>(workbook.sheets.size())) {
              FailRead("The defined name '" + name.name +
                       "' belongs to a sheet that is not there.");
            }
            name.sheet = static_cast<int>(sheet);
          }
          name.refersTo = node.text().get();
          if (!name.refersTo.empty() && name.refersTo.front() == '=') name.refersTo.erase(0, 1);
          if (formula::CharacterCount(name.refersTo) + 1 > kMaxFormulaLength) {
            FailRead("The defined name '" + name.name + "' refers to a formula that is too long.");
          }
          workbook.names.push_back(std::move(name));
        });
  }

  ZipReader zip_;
  ReadLimits limits_;
};

}  // namespace

WorkbookData ReadWorkbook(const std::filesystem::path& path, const ReadLimits& limits) {
  return PackageReader(ZipReader::FromFile(path), limits).Read();
}

WorkbookData ReadWorkbookFromMemory(std::string_view bytes, const ReadLimits& limits) {
  return PackageReader(ZipReader::FromMemory(bytes), limits).Read();
}

}  // namespace sumora::excel::xlsx
