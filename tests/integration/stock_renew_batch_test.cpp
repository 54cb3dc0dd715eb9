// A work's stock made anew over a cut one, through txshell: each CUT starts from the work's
// shape, and a new box replaces the slotted one, in the same stock object emptied, so the
// same slot cut again removes its full volume once more, 100 x 10 x 2 = 2,000 mm3.
#include <gtest/gtest.h>

#include <string>

#include "support/machine_batch.h"

namespace {

// A slot 2 deep and 10 wide (T1, D10) along the whole 100 mm of the box's top at Z30.
const char* const kSlot = "O1\nT1 M06\nS1000 M03 M08\nG00 X-10. Y40. Z35.\nG01 Z28. F500.\nG01 X110.\nG00 Z40.\nM30\n";

TEST(StockRenewBatch, ASecondCutStartsFromAWholeStock)
{
    MachineBatch batch;
    ASSERT_EQ(batch.run("fanuc_16m.mch", kSlot, "CUTVOLUME on\nCUT part.h\n").status, 0);
    const double first = batch.cutVolume();
    EXPECT_NEAR(first, 2000.0, 20.0);
    for (const char* between : {"", "LOADBOXMATERIAL 100 80 30\n"}) {
        const ProgramOutcome renewed =
            batch.run("fanuc_16m.mch", kSlot, std::string("CUTVOLUME on\nCUT part.h\n") + between + "CUT part.h\n");
        ASSERT_EQ(renewed.status, 0) << renewed.output;
        EXPECT_NEAR(batch.cutVolume(), first, 1e-3) << "the second cut found the slot already there: " << between;
    }
}

} // namespace
