// The texts of the messages the batch runner reports itself (a line it cannot read, a command
// the edition does not offer).
#include "automation/batch_texts.h"

#include <iterator>

#include "automation/batch_command.h"
#include "gui_messages.h"

namespace TXBATCH {
namespace {

const trxConstLanguageTag kBatchTexts[] = {
    {kBatchSyntaxError, L"The batch line cannot be read: its arguments are wrong or missing."},
    {kBatchNoCommand, L"The batch line does not begin with a command word."},
    {kBatchCommandFailed, L"The batch command could not be carried out."},
    {kBatchNotAvailable, L"The batch command is not available in this edition."},
};

} // namespace

const trxConstLanguageTag* BatchMessageTexts(long* count)
{
    if (count)
        *count = static_cast<long>(std::size(kBatchTexts));
    return kBatchTexts;
}

void BatchAddMessageTexts()
{
    long count = 0;
    const trxConstLanguageTag* rows = BatchMessageTexts(&count);
    guiAddMessageTexts(rows, count);
}

} // namespace TXBATCH
