// The texts of the NC panes and their dialogs by string id.
#include "ncpanes/nc_strings.h"

#include <mutex>

#include "string_table.h"

namespace {

constexpr TxStringEntry kNcPaneStrings[] = {
    {IDS_NC_PANE_TITLE, L"NC program CH"},
    {IDS_NC_FIND_WENT_ON, L"The search went on into another program. Search again to go to the text found there."},
    {IDS_NC_NOTHING_FOUND, L"The text was not found."},
    {IDS_NC_LINES_MARKED, L"Lines with a breakpoint"},
    {IDS_NC_PGNO_PANE_TITLE, L"Program numbers"},
    {IDS_NC_UNTITLED, L"Untitled"},
};

} // namespace

void NcPaneAddStrings()
{
    static std::once_flag once;
    std::call_once(once, [] { AfxAddStrings(kNcPaneStrings); });
}
