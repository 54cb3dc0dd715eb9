// The questions each edition's stock engine answers: both grid editions answer the run's,
// the views' and the analyses' questions; only the 3-axis grid prepares a tool footprint and
// compares its stock with a design, so the 5-axis grid's comparison is refused by the
// analysis, and another engine answers none of them but where its stock stands and its STL.
#include <gtest/gtest.h>

#include "core/engine_state.h"
#include "stockengine/stock_engine.h"
#include "work/work_units.h"

namespace {

class GridQueries : public ::testing::Test {
protected:
    void SetUp() override { savedMode_ = engState().ncEngineModeFlags; }
    void TearDown() override
    {
        engState().ncEngineModeFlags = savedMode_;
        wrkSelectStockEngine();
    }
    int32_t savedMode_ = 0;
};

struct EditionCase {
    int32_t mode;
    bool shared;    // the run's, views' and analyses' questions
    bool threeAxis; // the tool footprint and the design comparison
};

TEST_F(GridQueries, EachEditionAnswersTheQuestionsItsStockCan)
{
    const EditionCase cases[] = {
        {kModeGrid3Axis, true, true},
        {kModeGridMultiAxis, true, false},
        {kModeTurning, false, false},
    };
    for (const EditionCase& c : cases) {
        SCOPED_TRACE(c.mode);
        engState().ncEngineModeFlags = c.mode;
        wrkSelectStockEngine();
        const StockEngineSlots& s = stkSlots();
        const bool shared[] = {s.startRun != nullptr,      s.addToolReport != nullptr,   s.forgetRunChecks != nullptr,
                               s.pickStock != nullptr,       s.cutDetailAt != nullptr,
                               s.materialSampling != nullptr, s.materialAt != nullptr,   s.stockAbove != nullptr,
                               s.cellArea != nullptr,      s.checkWorkFile != nullptr,
                               s.builtPitch != nullptr,    s.cellSize != nullptr};
        for (size_t i = 0; i < std::size(shared); ++i)
            EXPECT_EQ(shared[i], c.shared) << "shared question " << i;
        EXPECT_NE(s.stockBox, nullptr) << "every edition with a stock tells where its stock stands";
        EXPECT_NE(s.exportStl, nullptr) << "and writes its stock as STL";
        const bool threeAxis[] = {s.prepareCuttingTool != nullptr, s.compareWithDesign != nullptr,
                                  s.discardComparison != nullptr,  s.resetComparison != nullptr,
                                  s.setComparisonDesign != nullptr, s.comparisonSettings != nullptr,
                                  s.setComparisonTolerances != nullptr, s.buildDesignWork != nullptr};
        for (size_t i = 0; i < std::size(threeAxis); ++i)
            EXPECT_EQ(threeAxis[i], c.threeAxis) << "3-axis question " << i;
    }
}

} // namespace
