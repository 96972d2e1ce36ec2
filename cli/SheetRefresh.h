#pragma once

#include <memory>
#include <vector>

#include "cli/BookFile.h"
#include "cli/SumoraHost.h"

namespace sumora::cli {

// The raw-report sheets of a workbook (those holding a stored report), in
// workbook order.
std::vector<std::shared_ptr<excel::Worksheet>> RawReportSheets(excel::Workbook& book);

// Runs the stored report of each raw-report sheet again, on its stored company
// file (made the open one first when another is open), and rewrites the sheet;
// then closes the connection. A sheet whose company file cannot be opened
// ends the refresh with an AppError.
void RefreshReportSheets(SumoraHost& host,
                         const std::vector<std::shared_ptr<excel::Worksheet>>& sheets);

}  // namespace sumora::cli
