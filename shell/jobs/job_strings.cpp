// The background jobs' texts, entered in the layer's string table at start-up: a dialog that
// runs a job loads the job's status text by its id.
#include "jobs/job_strings.h"

#include <iterator>

#include "string_table.h"

namespace {

#include "jobs/job_strings.txres.inc"

} // namespace

std::wstring TxJobString(UINT id)
{
    std::wstring text;
    AfxLoadString(id, text);
    return text;
}
