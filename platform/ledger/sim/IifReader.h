#pragma once

#include <filesystem>
#include <string_view>

#include "platform/ledger/sim/CompanyFile.h"

// Company files in the IIF format: tab-separated lines, each list's header
// line ("!ACCNT", "!CLASS", "!TRNS", "!SPL", "!ENDTRNS") naming the columns of
// the records that follow, so columns are found by name in any order. Read:
//   ACCNT    NAME (colon-separated parents), ACCNTTYPE, ACCNUM, DESC, HIDDEN
//   CLASS    NAME (colon-separated parents), HIDDEN
//   TRNS/SPL DATE, ACCNT, CLASS, AMOUNT, MEMO, DOCNUM, TRNSTYPE; a TRNS line
//            opens a transaction and is its first split, SPL lines add splits,
//            ENDTRNS closes it; the splits must add up to zero
//   COMPANY  NAME, SAMPLE (Y for the sample company): the company record
// Other record types are skipped. Dates read m/d/yyyy or m/d/yy (00-29 are
// 2000s); a split takes its transaction's date. Amounts are plain decimals,
// debits positive. A field in double quotes loses them ("" inside stands for
// one quote). Lines end with CR LF, LF or CR.
namespace sumora::ledger::sim {

// Raises AppError kErrCannotOpenCompanyFile when the file cannot be read, and
// for a malformed file with a description naming the file, the line and the
// fault.
CompanyFile ReadIifCompany(const std::filesystem::path& path);
CompanyFile ParseIifCompany(std::string_view text, std::string_view fileName);

}  // namespace sumora::ledger::sim
