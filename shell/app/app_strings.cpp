// The program's own texts by string id (job status texts, start-up message boxes), entered
// in the layer's string table at start-up.
#include "app/app_strings.h"

#include <iterator>
#include <mutex>

#include "string_table.h"
#include "tx_progress.h"
#include "app/splash_wnd.h"

namespace {

#include "app/app_strings.txres.inc"

} // namespace

void TxshellAddStrings()
{
    static std::once_flag once;
    std::call_once(once, [] { AfxAddStrings(kStrings); });
}

std::wstring TxshellString(UINT id)
{
    TxshellAddStrings();
    std::wstring text;
    AfxLoadString(id, text);
    return text;
}
