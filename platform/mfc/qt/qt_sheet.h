// The Qt windows of the property sheet and of the folder chooser. A scripted answer is given
// from inside the window's own loop, as for the other dialogs.
#pragma once
#include "folder_dialog.h"
#include "property_sheet.h"

// The sheet's tree of categories and pages on the left, the active page's form on the
// right, OK, Cancel and (unless the sheet has none) Apply below; its end result.
INT_PTR txRunPropertySheet(CTxPropertySheet& sheet, const TxDialogResponder* responder);
// A non-native directory chooser that starts at the dialog's folder; IDOK or IDCANCEL.
INT_PTR txRunFolderDialog(CTxFolderDialog& dialog, const TxDialogResponder* responder);
