// A long run's tool path and block records leave memory for a file once they pass the memory
// limit. Every reader (the walk the drawing and the filter use, the arcs, the records, the
// highlight by block and by text position, the tool-path DXF) must give what a path kept in
// memory gives, also when the file cannot be made or written; a reset frees the file.
#include "engine/core/engine_fixture.h"
#include "engine/core/fixture_definition.h"

#include "gui_dxf.h"
#include "gui_files.h"
#include "support/exact_text.h"
#include "drawing/paged_list.h"
#include "view/tool_path.h"
#include "drawing/tool_path_records.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Lines and shallow arcs in all three planes (a few steps each), enough of them that each of
// the path's lists fills several chunks.
std::string longProgram()
{
    std::string program = "G90G00X0.Y0.Z5.\nG01Z-1.F1000.\n";
    for (int i = 0; i < 1200; ++i)
        program += "G17G01X10.Y0.\nG03X20.Y0.R100.\nG01X20.Y10.\nG18G02X30.Z-1.R100.\nG19G03Y20.Z-1.R100.\n"
                   "G17G01X0.Y20.\nG02X0.Y0.R100.\n";
    return program + "G00Z5.\nM30\n";
}

// Everything the readers give, as text to compare.
struct PathReadings {
    std::string chain, arcs, records, highlighted, dxf;
};

std::string highlightedSteps()
{
    std::string ranges;
    for (const auto& [first, end] : viewHighlightedToolPathSteps())
        ranges += std::to_string(first) + "-" + std::to_string(end) + " ";
    return ranges + "\n";
}

PathReadings readPath(const std::wstring& dxfPath)
{
    PathReadings r;
    viewForEachToolPathBlock([&r](const ToolPathBlock& block) {
        r.chain += "block " + std::to_string(block.number) + "\n";
        for (const ToolPathPoint& p : block.points)
            r.chain += hex(p.point) + std::to_string(p.stepType) + " " + std::to_string(p.arc) + " " +
                       std::to_string(p.tool) + " " + std::to_string(p.workCoord) + " " + std::to_string(p.plane) +
                       " " + std::to_string(p.motionBits) + "\n";
    });
    for (size_t i = 0; i < viewToolPathArcCount(); ++i) {
        const ToolPathArc a = viewToolPathArc(i);
        const ArcStepping& s = a.stepping;
        r.arcs += hex(a.centre) + std::to_string(a.plane) + " " + std::to_string(s.stepCount) + " " +
                  std::to_string(s.first * 100 + s.second * 10 + s.normal) + " " + std::to_string(s.direction) +
                  hex(s.startAngle) + hex(s.stepAngle) + hex(s.startRadius) + hex(s.end) + "\n";
    }
    size_t count = 0;
    int32_t lateBlock = -1, lateText = -1;
    for (const ToolPathRecord& rec : viewToolPathRecords()) {
        r.records += std::to_string(rec.ibn) + " " + std::to_string(rec.textPosition) + " " +
                     std::to_string(rec.firstStep) + " " + std::to_string(rec.steps) + "\n";
        if (++count == viewToolPathRecords().size() * 3 / 4) {
            lateBlock = rec.ibn;
            lateText = rec.textPosition;
        }
    }
    // a block and a text position from late in the path, far beyond the first chunks
    r.highlighted = std::to_string(HighlightToolPathByIBN(lateBlock)) + highlightedSteps();
    r.highlighted += std::to_string(viewSearchToolPath([&](const ToolPathRecord& rec) {
        return rec.textPosition == lateText && rec.firstStep > 0;
    })) + highlightedSteps();
    platRemoveFile(dxfPath.c_str());
    EXPECT_EQ(guiToolpathDxfOut(dxfPath.c_str(), 1, 0), 0);
    r.dxf = readBytes(dxfPath);
    return r;
}

// The first line where two readings differ, or "" when they are the same.
std::string firstDifference(const std::string& a, const std::string& b)
{
    size_t line = 1, start = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()) && a[i] == b[i]; ++i)
        if (a[i] == '\n') {
            ++line;
            start = i + 1;
        }
    if (a == b)
        return "";
    const auto lineAt = [start](const std::string& s) { return s.substr(start, s.find('\n', start) - start); };
    return "line " + std::to_string(line) + ": " + lineAt(a) + " | " + lineAt(b);
}

// Files this process holds open that have no name any more: the lists' files.
int unnamedOpenFiles()
{
    int count = 0;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        count += target.ends_with(" (deleted)") ? 1 : 0;
    }
    return count;
}

int noFile() { return -1; }
int fullDisk() { return ::open("/dev/full", O_RDWR | O_CLOEXEC); } // every write fails

class ToolPathPaging : public EngineTest {
protected:
    void TearDown() override
    {
        pagedListSetMemoryLimit(limit_);
        pagedListSetFileOpener(nullptr);
        EngineTest::TearDown();
    }

    PathReadings run(const std::wstring& program, const std::wstring& dxfPath)
    {
        EXPECT_EQ(prgOpenProgram(program.c_str()), 0);
        treset_sw(0);
        contexec();
        return readPath(dxfPath);
    }

    const size_t limit_ = pagedListMemoryLimit();
};

TEST_F(ToolPathPaging, ALongPathReadsBackFromItsFileAsItWasMade)
{
    ASSERT_EQ(guiFileOpenMch(writeFile(fixtureDefinitionBytes(), L"mch-").c_str()), 0);
    const std::wstring program = writeFile(longProgram()), dxf = writeFile("", L"dxf-");
    const PathReadings inMemory = run(program, dxf);
    ASSERT_GT(viewToolPathRecords().size(), 2 * PagedList<ToolPathRecord>::kChunkItems);
    ASSERT_GT(viewToolPathArcCount(), 3000u);

    const struct {
        const char* name;
        PagedFileOpener opener;
        bool usesFiles;
    } cases[] = {
        {"in files", nullptr, true},
        {"no file can be opened: in memory", noFile, false},
        {"the file's writes fail: in memory", fullDisk, false},
    };
    const int before = unnamedOpenFiles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pagedListSetMemoryLimit(0); // every finished chunk goes to the file
        pagedListSetFileOpener(c.opener);
        const PathReadings paged = run(program, dxf);
        EXPECT_EQ(firstDifference(paged.chain, inMemory.chain), "") << "the walked chain";
        EXPECT_EQ(firstDifference(paged.arcs, inMemory.arcs), "") << "the arcs";
        EXPECT_EQ(firstDifference(paged.records, inMemory.records), "") << "the block records";
        EXPECT_EQ(paged.highlighted, inMemory.highlighted);
        EXPECT_EQ(firstDifference(paged.dxf, inMemory.dxf), "") << "the tool-path DXF";
        // the path, its points, arcs and records: a file each
        EXPECT_EQ(unnamedOpenFiles() - before, c.usesFiles ? 4 : 0);
        pagedListSetMemoryLimit(limit_);
        pagedListSetFileOpener(nullptr);
        ASSERT_EQ(prgOpenProgram(writeFile("G90G00X0.Y0.Z5.\nM30\n").c_str()), 0);
        treset_sw(0);
        EXPECT_EQ(unnamedOpenFiles(), before) << "a reset frees the files";
    }
    EXPECT_TRUE(inMemory.highlighted.starts_with("1")) << "the late block is highlighted";
    EXPECT_NE(inMemory.highlighted.find("\n1"), std::string::npos) << "its text position is found";
}

} // namespace
