// The background jobs' texts, entered in the layer's string table when a job first asks.
#include "jobs/job_strings.h"

#include <iterator>
#include <mutex>

#include "string_table.h"

namespace {

#include "jobs/job_strings.txres.inc"

} // namespace

std::wstring TxJobString(UINT id)
{
    static std::once_flag entered;
    std::call_once(entered, [] { AfxAddStrings(kStrings); });
    std::wstring text;
    AfxLoadString(id, text);
    return text;
}
