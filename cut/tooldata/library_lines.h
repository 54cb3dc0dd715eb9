// The text of library tool and holder lines, for the library file writer.
#pragma once
#include <string>

#include "txl_library.h"

namespace txl {

// The "/T ..." line of a milling tool or insert without its line end; kTxlErrArgument
// (and no text) for a kind that has no line.
long LibraryToolLine(const tagToolData& data, std::wstring* line);
// The "/H ..." line of a holder with its line end; kTxlErrArgument (and no text) for a
// definition without values or of an unknown kind.
long LibraryHolderLine(const tagHolderData& data, std::wstring* line);

} // namespace txl
