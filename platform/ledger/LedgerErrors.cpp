/*
 * Turns the library's error codes into base::AppError values with readable text. LedgerError
 * prefers the caller's description, then the code's default from DefaultErrorDescription, then a
 * generic message, so the description is never empty and the source is always kLibrarySource.
 */
#include "platform/ledger/LedgerErrors.h"

namespace sumora::ledger {

std::string_view DefaultErrorDescription(std::uint32_t code) {
  switch (code) {
    case kErrCouldNotStartQuickBooks:
      return "Could not start QuickBooks.";
    case kErrCannotOpenCompanyFile:
      return "The company file could not be opened.";
    case kErrConnectionBusy:
      return "QuickBooks is still busy with an earlier request of this application.";
    case kErrModalDialogShowing:
      return "A dialog box is showing in QuickBooks. Close it and try again.";
    case kErrQuickBooksNotRunning:
      return "QuickBooks is not running.";
    case kErrNoCompanyFileOpen:
      return "No company file is open in QuickBooks.";
    case kErrApplicationNotAuthorised:
      return "This application has not been given access to the company file. Log in to "
             "QuickBooks as the administrator so that access can be granted.";
    case kErrPermissionDenied:
      return "This application does not have permission to open the company file.";
    case kErrCannotConnect:
      return "Could not connect to QuickBooks. Try again later.";
    case kErrWrongFileMode:
      return "The company file is open in a mode that does not allow this application in.";
    case kErrUserDeniedAccess:
      return "The QuickBooks user has denied access to this application.";
    case kErrObjectDisconnected:
      return "The object invoked has disconnected from its clients.";
    case kErrAnotherFileOpen:
      return "Another company file is already open.";
    case kErrRequestRejected:
      return "QuickBooks could not process the request.";
    case kErrSubscriptOutOfRange:
      return "Subscript out of range";
    // An empty view here means "no default"; LedgerError then falls back to its generic message.
    default:
      return "";
  }
}

base::AppError LedgerError(std::uint32_t code, std::string description) {
  // LedgerError(kErrNoCompanyFileOpen) gets "No company file is open in QuickBooks."; an unlisted
  // code such as 0x80040401 with no text gets an empty string here and the generic message on the
  // next line.
  if (description.empty()) description = std::string(DefaultErrorDescription(code));
  if (description.empty()) description = "QuickBooks reported an error.";
  return base::AppError(code, std::string(kLibrarySource), std::move(description));
}

}  // namespace sumora::ledger
