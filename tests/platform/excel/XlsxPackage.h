#pragma once

#include <zip.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

#include "base/Files.h"
#include "tests/support/TempFolder.h"

namespace sumora::excel::test {

// A hand-made .xlsx package for reader tests: the parts of a one-sheet
// workbook, any of which a test may replace or drop before zipping.
struct XlsxPackage {
  std::map<std::string, std::string> parts = {
      {"[Content_Types].xml",
       R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
      {"_rels/.rels",
       R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
      {"xl/workbook.xml",
       R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
      {"xl/_rels/workbook.xml.rels",
       R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="/xl/sharedStrings.xml"/></Relationships>)"},
      {"xl/sharedStrings.xml",
       R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>Sales</t></si><si><r><t>Net </t></r><r><t>Income</t></r></si></sst>)"},
  };

  void SetSheetData(const std::string& sheetData) {
    parts["xl/worksheets/sheet1.xml"] =
        R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
        sheetData + "</sheetData></worksheet>";
  }
  void SetDefinedNames(const std::string& names) {
    parts["xl/workbook.xml"] =
        R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets><definedNames>)" +
        names + "</definedNames></workbook>";
  }

  std::string Zip() const {
    sumora::test::TempFolder folder;
    std::string path = (folder.path() / "package.xlsx").string();
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open");
    for (const auto& [name, bytes] : parts) {
      zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
      zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close");
    return base::ReadWholeFile(path);
  }
};

// Rewrites the uncompressed size that an archive states for one entry, in
// its local header and its central directory record, without touching the
// data.
inline std::string WithStatedSize(std::string zip, const std::string& entry, std::uint32_t size) {
  auto patch = [&](const char* signature, std::size_t sizeAt, std::size_t nameLengthAt,
                   std::size_t nameAt) {
    for (std::size_t at = zip.find(signature, 0, 4); at != std::string::npos;
         at = zip.find(signature, at + 4, 4)) {
      std::size_t nameLength = static_cast<std::uint8_t>(zip[at + nameLengthAt]) +
                               256u * static_cast<std::uint8_t>(zip[at + nameLengthAt + 1]);
      if (zip.compare(at + nameAt, nameLength, entry) != 0) continue;
      for (int i = 0; i < 4; ++i)
        zip[at + sizeAt + static_cast<std::size_t>(i)] = static_cast<char>(size >> (8 * i));
    }
  };
  patch("PK\x03\x04", 22, 26, 30);
  patch("PK\x01\x02", 24, 28, 46);
  return zip;
}

}  // namespace sumora::excel::test
