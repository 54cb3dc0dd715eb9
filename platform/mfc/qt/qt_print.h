// Qt's print support behind the page device and the print dialog.
#pragma once
#include "modal_host.h"
#include "print_device.h"

// Makes Qt the maker of print devices and the lister of fixed-pitch fonts.
void txInstallQtPrinting();
INT_PTR txRunPrintDialog(CTxPrintDialog& dialog, const TxDialogResponder* responder);
