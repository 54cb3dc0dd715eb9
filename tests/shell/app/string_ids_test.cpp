// Every window reads its texts from the program's one string table by id, so an id that two
// windows enter with different texts shows one of them the other's words. This program is
// built from every shell source, so every table the program enters is entered here.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/app_strings.h"
#include "string_table.h"
#include "ncpanes/nc_strings.h"
#include "ncpanes/tarvex.h"
#include "plat_text.h"

namespace {

TEST(StringIds, EveryIdHasOneText)
{
    // the tables a window enters when it is first used; a test run before this one in the
    // same process may have renamed a text on purpose, so only the clashes these tables make
    // count
    const size_t before = TxStringClashes().size();
    TxshellAddStrings();
    NcPaneAddStrings();
    CTarvex::AddStrings();

    std::ostringstream clashes;
    const std::vector<TxStringClash> seen = TxStringClashes();
    for (size_t i = before; i < seen.size(); ++i)
        clashes << seen[i].id << ": \"" << platToUtf8(seen[i].earlier) << "\" and \"" << platToUtf8(seen[i].later)
                << "\"\n";
    EXPECT_EQ(clashes.str(), "") << "ids entered with two texts";
}

} // namespace
