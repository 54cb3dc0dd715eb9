// Works built through the tile stock engine for the tests of real stocks: coarse works,
// an STL box in the test's folder and a saved box work.
#pragma once
#include <cmath>
#include <cwchar>
#include <fstream>
#include <iterator>

#include "core/message_list.h"
#include "engine/work/work_fixture.h"
#include "gui_files.h"
#include "plat_text.h"
#include "session/file_api.h"
#include "sl_angle.h"
#include "sl_bass.h"
#include "sl_facets.h"
#include "sl_primitives.h"
#include "sl_stl.h"
#include "tilestock/tile_stock.h"
#include "work/work_build.h"
#include "work/work_placement.h"

inline std::string readAll(const std::wstring& path)
{
    std::ifstream in(platToUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class WorkTileTest : public WorkTest {
protected:
    void TearDown() override
    {
        for (int32_t id = 0; id < 3; ++id) {
            wchar_t path[kWrkPathChars];
            wrkStdStockPath(id, path);
            platRemoveFile(path);
        }
        WorkTest::TearDown();
    }
    // Work 0 as a 40 × 30 × 20 tile-stock box standing at (10, 20, −30); null when it fails.
    static TXLstock* buildPlacedBox()
    {
        tagWrkJigInterface r = coarse(boxRecord(0, 40, 30, 20));
        r.pos = txpos{10, 20, -30};
        if (wrkSetWorkParam(0, &r) != 0 || wrkBuildWorks(0, 1) != 0)
            return nullptr;
        return wrkTileStock(0);
    }
    // A coarse work: small tile stocks keep the test fast.
    static tagWrkJigInterface coarse(tagWrkJigInterface r)
    {
        r.fineness = 1;
        r.prec = 0.2;
        return r;
    }
    std::wstring savedBox()
    {
        tagWrkJigInterface r = coarse(boxRecord(0, 40, 30, 20));
        EXPECT_EQ(wrkSetWorkParam(0, &r), 0);
        EXPECT_EQ(wrkBuildWorks(0, 1), 0);
        const std::wstring path = tempFolder_ + L"box.wrk";
        files_.push_back(path);
        EXPECT_EQ(guiFileSaveWrk(0, -1, path.c_str()), 0);
        return path;
    }
};

