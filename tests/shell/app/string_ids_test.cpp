// Every window reads its texts from the program's one string table by id, so an id that two
// windows enter with different texts shows one of them the other's words. This program is
// built from every shell source, so every table the program enters is entered here.
#include <gtest/gtest.h>

#include <sstream>

#include "app/app_strings.h"
#include "mfc/string_table.h"
#include "ncpanes/nc_strings.h"
#include "ncpanes/tarvex.h"
#include "plat_text.h"

namespace {

TEST(StringIds, EveryIdHasOneText)
{
    // the tables a window enters when it is first used
    TxshellAddStrings();
    NcPaneAddStrings();
    CTarvex::AddStrings();

    std::ostringstream clashes;
    for (const TxStringClash& clash : TxStringClashes())
        clashes << clash.id << ": \"" << platToUtf8(clash.earlier) << "\" and \"" << platToUtf8(clash.later) << "\"\n";
    EXPECT_EQ(clashes.str(), "") << "ids entered with two texts";
}

} // namespace
