// The project's stock set-up: work units, works, jigs and chucks with shape, placement and
// options, and the work and master model files the job reopens.
#include "project/prj_sr_wrkjig.h"

#include "gui_batch.h"
#include "gui_files.h"
#include "gui_work_views.h"
#include "tx_format.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>
#include <vector>

namespace {

// Item ids.
constexpr int32_t kIdFirstWorkFile = 9; // also the type-1 work file
constexpr int32_t kIdMasterMode = 817;
constexpr int32_t kIdReopenLast = 818;
constexpr int32_t kIdFirstMasterFile = 1303; // also the type-1 master model file
constexpr int32_t kIdUnit0Type = 1422;
constexpr int32_t kIdUnit = 1423;
// Work, jig and chuck must stay consecutive in this order: GetItemCount uses id - kIdWork as the
// index of a count, so 1426 - 1424 = 2 picks the chucks.
constexpr int32_t kIdWork = 1424;
constexpr int32_t kIdJig = 1425;
constexpr int32_t kIdChuck = 1426;
// From here to kIdNoCollisionCheck the ids form one unbroken range, 1427 to 1443, by which
// ReadItem and IsWriteItem recognise a sub-line. A new sub-line id has to fall inside the tested
// range.
constexpr int32_t kIdParam = 1427;
constexpr int32_t kIdPath = 1428;
constexpr int32_t kIdPos = 1429;
constexpr int32_t kIdRot = 1430;
constexpr int32_t kIdCol = 1431;
constexpr int32_t kIdPrec = 1432;
constexpr int32_t kIdFineness = 1433;
constexpr int32_t kIdChuckType = 1434;
constexpr int32_t kIdVmStl = 1435;
constexpr int32_t kIdVmStlPath = 1436;
constexpr int32_t kIdVmDiff = 1437;
constexpr int32_t kIdJawParam = 1438;
constexpr int32_t kIdJawPath = 1439;
constexpr int32_t kIdClamp = 1440;
constexpr int32_t kIdClampVal = 1441;
constexpr int32_t kIdDoNotCut = 1442;
constexpr int32_t kIdNoCollisionCheck = 1443;
// Type-1 ids.
constexpr int32_t kIdStockDef = 1447;
constexpr int32_t kIdChuckDef = 1448;
constexpr int32_t kIdJawDef = 1449;
constexpr int32_t kIdOldInfo = 1450;
constexpr int32_t kIdOldParams = 1451;
constexpr int32_t kIdOldFile = 1452;
// The distance from this id is the index into kType1PlacementKeys: 1455 - 1453 = 2 gives the third
// key.
constexpr int32_t kIdFirstOldPlacement = 1453; // five keys
constexpr int32_t kIdLastOldPlacement = 1457;
constexpr int32_t kIdPrecision = 1458;
constexpr int32_t kIdChucking = 1459;
constexpr int32_t kIdFirstPart0 = 1460; // x, y, z
constexpr int32_t kIdWorkForm = 1463;
constexpr int32_t kIdFirstStockSize = 1464;
constexpr int32_t kIdFineness1 = 1469;
constexpr int32_t kIdMachineModelStl = 1470;

// The line count GetItemCount reports for each type-1 definition and old placement key, whatever
// the project holds.
constexpr int32_t kType1DefLines = 4;
constexpr int kParamDigits = 4;
// Smaller magnitudes count as zero when a save decides whether a position, rotation or clamp value
// gets a line.
constexpr double kZero = 1e-10;
// A bit inside a shape code, not a code of its own. 11904 & 0x80 is 0x80, so an STL stock has a
// path line; 8451 & 0x80 is 0, so a box has none.
constexpr int32_t kShapeFromFile = 0x80;
constexpr int32_t kShapeStlStock = 11904;

// Stock forms of type-1 files.
constexpr int32_t kFormBox = 8451;
constexpr int32_t kFormBar = 8706;
constexpr int32_t kFormBarX = 11266;
constexpr int32_t kFormBarY = 11522;
constexpr double kDefaultSize = 100.0;
// Indexes both m_stockSizes and kStockSizeKeys, so the enum and the key table must keep the same
// order.
enum StockSize { kWidth, kDepth, kHeight, kDiameter, kLength };
// Dimension slots of a box and a bar.
constexpr int kSlotBoxX = 0, kSlotBoxY = 1, kSlotBoxZ = 4;
constexpr int kSlotBarDiameter = 1, kSlotBarLength = 5;

constexpr const wchar_t* kMachineZero = L"MACHINE_ZERO";
constexpr const wchar_t* kSpecifiedPoint = L"SPECIFIED_POINT";
constexpr const wchar_t* kWorkSetPoint = L"WORKSETCOMP_POINT";
constexpr const wchar_t* kOuter = L"OUTER";
constexpr const wchar_t* kInner = L"INNER";
constexpr const wchar_t* kType1PlacementKeys[] = {L".setting.dChuckPositionA", L".setting.dJawAngleB", L".setting.dStockPositionC",
                                                  L".setting.dStockAnglenD", L".setting.dJawClamp"};
constexpr const wchar_t* kStockSizeKeys[] = {L".setting.work_width", L".setting.work_depth", L".setting.work_height",
                                             L".setting.work_dia", L".setting.work_length"};

struct FormWord {
    int32_t form;
    const wchar_t* word;
};
constexpr FormWord kFormWords[] = {{kFormBox, L"BOXMATERIAL"}, {kFormBarX, L"BARMATERIAL_X"}, {kFormBarY, L"BARMATERIAL_Y"}, {kFormBar, L"BARMATERIAL"}};

// The whole word has to match; a word the table does not hold is taken as kFormBar.
int32_t formOfWord(const std::wstring& word)
{
    for (const FormWord& entry : kFormWords)
        if (word == entry.word)
            return entry.form;
    return kFormBar;
}

const wchar_t* wordOfForm(int32_t form)
{
    for (const FormWord& entry : kFormWords)
        if (form == entry.form)
            return entry.word;
    return L"BARMATERIAL";
}

// Only the two named points are recognised; MACHINE_ZERO and any unknown word both give type 0.
int32_t unitTypeOfWord(const std::wstring& word)
{
    return word == kSpecifiedPoint ? 1 : word == kWorkSetPoint ? 2 : 0;
}

const wchar_t* wordOfUnitType(int32_t type)
{
    return type == 1 ? kSpecifiedPoint : type == 2 ? kWorkSetPoint : kMachineZero;
}

bool isBar(int32_t form) { return form == kFormBar || form == kFormBarX || form == kFormBarY; }

bool nonZero(const txpos& point) { return std::fabs(point.x) > kZero || std::fabs(point.y) > kZero || std::fabs(point.z) > kZero; }

// An id of -1 marks a free slot, which is what FindOrAddRecord searches for. Zero cannot serve as
// the mark because work 0 is a real item.
void clearRecords(tagWrkJigInterface* records, int count)
{
    for (int i = 0; i < count; ++i) {
        records[i] = tagWrkJigInterface{};
        records[i].id = -1;
    }
}

// Returns exactly count entries: surplus paths are dropped and missing ones are empty. Copying the
// result over a member array therefore leaves no path from an earlier project behind.
std::vector<std::wstring> firstPaths(const std::vector<std::wstring>& paths, int count)
{
    std::vector<std::wstring> out(static_cast<size_t>(count));
    for (size_t i = 0; i < out.size() && i < paths.size(); ++i)
        out[i] = paths[i];
    return out;
}

// Type-1 keys of a single work-0 value.
bool isWork0Key(int32_t id)
{
    return (id >= kIdFirstPart0 && id < kIdFirstPart0 + 3) || id == kIdPrecision || id == kIdFineness1 || id == kIdChucking || id == kIdMachineModelStl;
}

} // namespace

// All records start free, and the stock form starts as a box, so a type-1 file that gives no form
// or box sizes still yields a 100 x 100 x 100 stock.
CTxPrjSrWrkJig::CTxPrjSrWrkJig()
{
    clearRecords(m_works, kWorks);
    clearRecords(m_jigs, kJigs);
    clearRecords(m_chucks, kChucks);
    m_stockForm = kFormBox;
    m_stockSizes[kWidth] = m_stockSizes[kDepth] = m_stockSizes[kHeight] = m_stockSizes[kLength] = kDefaultSize;
}

void CTxPrjSrWrkJig::RegisterItems()
{
    RegisterFiles();
    RegisterItemLines();
    RegisterType1();
}

void CTxPrjSrWrkJig::RegisterFiles()
{
    // The number in the key starts at 1 and the id offset at 0, so .wrkfile1 has id 9 and
    // .wrkfile2 has id 10.
    for (int i = 0; i < kModelFiles; ++i)
        SetWindow(RegisterPath(TxFormatString(L".wrkfile%d", i + 1).c_str(), kIdFirstWorkFile + i, &m_workFiles[i]), kPrjLevelVersion20, kPrjLevelNewest);
    RegisterOnOff(L".operation.master_mdl", kIdMasterMode, &m_masterMode);
    RegisterOnOff(L".operation.lastmdl_open", kIdReopenLast, &m_reopenLast);
    for (int i = 0; i < kModelFiles; ++i)
        SetWindow(RegisterPath(TxFormatString(L".mastermdlfile%d", i + 1).c_str(), kIdFirstMasterFile + i, &m_masterFiles[i]), kPrjLevelVersion20, kPrjLevelNewest);
}

void CTxPrjSrWrkJig::RegisterItemLines()
{
    // The two position keys have separate level windows: this single line belongs to version 20
    // alone, and the repeated .WUD line below to the newest level alone.
    SetWindow(AddCommand(L".WUD0.stdpostype", kIdUnit0Type), kPrjLevelVersion20, kPrjLevelVersion20);
    SetCommandAttributes(AddCommand(L".WUD.stdpostype", kIdUnit), kPrjLevelNewest, kPrjLevelNewest, 1, -1, 0);
    const std::pair<const wchar_t*, int32_t> lines[] = {{L".WUD0.work", kIdWork}, {L".WUD0.jig", kIdJig}, {L".WUD0.chuck", kIdChuck}};
    for (const auto& [key, id] : lines) {
        SetCommandAttributes(AddCommand(key, id), kPrjLevelVersion20, kPrjLevelNewest, 1, -1, 0);
        RegisterSubItems(id);
    }
}

// One key text per sub-item, registered under each parent that has it, in line order.
void CTxPrjSrWrkJig::RegisterSubItems(int32_t parentId)
{
    struct SubItem {
        const wchar_t* key;
        int32_t id;
    };
    static const SubItem kShared[] = {{L".wrkjig.param", kIdParam}, {L".wrkjig.path", kIdPath}, {L".wrkjig.pos", kIdPos}, {L".wrkjig.rot", kIdRot}, {L".wrkjig.col", kIdCol}};
    static const SubItem kWorkOnly[] = {{L".wrkjig.prec", kIdPrec},           {L".wrkjig.fineness", kIdFineness},   {L".wrkjig.chucktype", kIdChuckType},
                                        {L".wrkjig.vmstl", kIdVmStl},         {L".wrkjig.vmstlpath", kIdVmStlPath}, {L".wrkjig.vmdiff", kIdVmDiff},
                                        {L".wrkjig.donotcut", kIdDoNotCut}};
    static const SubItem kChuckOnly[] = {{L".wrkjig.jawparam", kIdJawParam}, {L".wrkjig.jawpath", kIdJawPath}, {L".wrkjig.clamp", kIdClamp}, {L".wrkjig.clampval", kIdClampVal}};
    // The parent id is what tells the otherwise identical registrations apart, since the same key
    // and id are added under work, jig and chuck. The sub-item's value goes to whichever record
    // m_current points to.
    const auto add = [this, parentId](const SubItem& sub) {
        SetCommandAttributes(AddCommand(sub.key, sub.id), kPrjLevelVersion20, kPrjLevelNewest, 0, parentId, 0);
    };
    std::for_each(std::begin(kShared), std::end(kShared), add);
    if (parentId == kIdWork)
        std::for_each(std::begin(kWorkOnly), std::end(kWorkOnly), add);
    if (parentId == kIdChuck)
        std::for_each(std::begin(kChuckOnly), std::end(kChuckOnly), add);
    add({L".wrkjig.donot_collisioncheck", kIdNoCollisionCheck});
}

void CTxPrjSrWrkJig::RegisterType1Hook(const wchar_t* key, int32_t id, int32_t repeated, int32_t parentId)
{
    SetCommandAttributes(AddCommand(key, id), kPrjLevelType1, kPrjLevelType1, repeated, parentId, 0);
}

void CTxPrjSrWrkJig::RegisterType1()
{
    // Shares its id and target with .wrkfile1. The level windows do not overlap, so only one of
    // the two keys applies to a given file; the master model file below works the same way.
    SetWindow(RegisterPath(L".wrkfile", kIdFirstWorkFile, &m_workFiles[0]), kPrjLevelType1, kPrjLevelType1);
    SetWindow(RegisterPath(L".mastermdlfile", kIdFirstMasterFile, &m_masterFiles[0]), kPrjLevelType1, kPrjLevelType1);
    RegisterType1Hook(L".setting.precision", kIdPrecision);
    RegisterType1Hook(L".setting.part0p.x", kIdFirstPart0);
    RegisterType1Hook(L".setting.part0p.y", kIdFirstPart0 + 1);
    RegisterType1Hook(L".setting.part0p.z", kIdFirstPart0 + 2);
    for (int i = 0; i < 5; ++i)
        SetWindow(RegisterDouble(kStockSizeKeys[i], kIdFirstStockSize + i, &m_stockSizes[i], kPrjSaveAlways), kPrjLevelType1, kPrjLevelType1);
    RegisterType1Hook(L".operation.finenessno", kIdFineness1);
    RegisterType1Hook(L".setting.turnwork_chucking", kIdChucking);
    RegisterType1Hook(L".setting.workform", kIdWorkForm);
    RegisterType1Hook(L".vm_env.wrkstlfname", kIdMachineModelStl);
    const std::pair<const wchar_t*, int32_t> definitions[] = {{L".setting.StockDef", kIdStockDef}, {L".setting.ChuckDef", kIdChuckDef}, {L".setting.JawDef", kIdJawDef}};
    // The three CWJDEF sub-lines are registered under each definition, although only the stock's
    // are used. ExchangeType1 clears m_current at a chuck or jaw definition, so the sub-lines
    // below it find no record.
    for (const auto& [key, id] : definitions) {
        RegisterType1Hook(key, id, 1);
        RegisterType1Hook(L".CWJDEF-I", kIdOldInfo, 0, id);
        RegisterType1Hook(L".CWJDEF-P", kIdOldParams, 0, id);
        RegisterType1Hook(L".CWJDEF-F", kIdOldFile, 0, id);
    }
    for (int32_t id = kIdFirstOldPlacement; id <= kIdLastOldPlacement; ++id)
        RegisterType1Hook(kType1PlacementKeys[id - kIdFirstOldPlacement], id, 1);
}

void CTxPrjSrWrkJig::GetFromEngine()
{
    auto params = std::make_unique<tagGUIPackParams>();
    for (int u = 0; u < kUnits; ++u) {
        *params = tagGUIPackParams{};
        UnitEntry& unit = m_units[u];
        unit = UnitEntry{};
        // The entry was reset just before, so a unit the engine does not report keeps the defaults
        // of UnitEntry rather than the values of the previous project.
        if (guiGetWUDParamsWJ(u, params.get()) != 0)
            continue;
        const GuiWorkUnit read{*params};
        unit.type = read.standardPositionType();
        std::copy(&read.standardPosition(0), &read.standardPosition(0) + 3, unit.point);
    }
    clearRecords(m_works, kWorks);
    clearRecords(m_jigs, kJigs);
    clearRecords(m_chucks, kChucks);
    long works = 0, jigs = 0, chucks = 0;
    guiGetAllItemCntWJ(&works, &jigs, &chucks);
    // The engine's counts are capped at the array sizes, so items beyond them are not fetched. The
    // slots past the count stay free from the clearing above.
    guiGetWorkParamsWJ(-1, std::min<long>(works, kWorks), m_works);
    guiGetJigParamsWJ(-1, std::min<long>(jigs, kJigs), m_jigs);
    guiGetChuckParamsWJ(-1, std::min<long>(chucks, kChucks), m_chucks);
    // Needs the work records, so it has to follow guiGetWorkParamsWJ.
    StockFormFromWork0();

    wchar_t master = 0, reopen = 0;
    std::vector<std::wstring> masters, workFiles;
    guiGetMasterModel(master, masters, reopen, workFiles);
    m_masterMode = master ? 1 : 0;
    m_reopenLast = reopen ? 1 : 0;
    const std::vector<std::wstring> firstMasters = firstPaths(masters, kModelFiles), firstWorks = firstPaths(workFiles, kModelFiles);
    std::copy(firstMasters.begin(), firstMasters.end(), m_masterFiles);
    std::copy(firstWorks.begin(), firstWorks.end(), m_workFiles);

    // The markers describe what the current load has read. They start afresh here, and no record
    // of the former contents stays selected for sub-lines.
    m_current = nullptr;
    m_stlMarker = false;
    m_workLineMarker = false;
}

// Derives the type-1 form and sizes from work 0. A bar of shape 8706 with dims[1] = 80 and dims[5]
// = 120 gives diameter 80 and length 120. Any other shape, or no work 0, gives a box of 100 on
// each side.
void CTxPrjSrWrkJig::StockFormFromWork0()
{
    const ItemArray works = Items(kIdWork);
    // Searches directly instead of calling Work0(), which would add a work 0 to a project that has
    // none.
    const tagWrkJigInterface* work = std::find_if(works.records, works.records + works.count, [](const tagWrkJigInterface& r) { return r.id == 0; });
    const int32_t code = work != works.records + works.count ? work->shape : 0;
    if (code == kFormBox) {
        m_stockForm = code;
        m_stockSizes[kWidth] = work->dims[kSlotBoxX];
        m_stockSizes[kDepth] = work->dims[kSlotBoxY];
        m_stockSizes[kHeight] = work->dims[kSlotBoxZ];
    } else if (isBar(code)) {
        m_stockForm = code;
        m_stockSizes[kDiameter] = work->dims[kSlotBarDiameter];
        m_stockSizes[kLength] = work->dims[kSlotBarLength];
    } else {
        m_stockForm = kFormBox;
        m_stockSizes[kWidth] = m_stockSizes[kDepth] = m_stockSizes[kHeight] = kDefaultSize;
    }
}

// The reverse of StockFormFromWork0, for files that describe the stock by form and sizes. Form
// bar, diameter 50 and length 90 give shape 8706 with dims[1] = 50 and dims[5] = 90.
void CTxPrjSrWrkJig::StockFormToWork0()
{
    tagWrkJigInterface* work = Work0();
    // A shape that came with a work line wins over the form keys. The form is applied when no such
    // line was read or the shape is still 0.
    if (!work || (work->shape != 0 && m_workLineMarker))
        return;
    work->shape = m_stockForm;
    if (m_stockForm == kFormBox) {
        work->dims[kSlotBoxX] = m_stockSizes[kWidth];
        work->dims[kSlotBoxY] = m_stockSizes[kDepth];
        work->dims[kSlotBoxZ] = m_stockSizes[kHeight];
    } else {
        work->dims[kSlotBarDiameter] = m_stockSizes[kDiameter];
        work->dims[kSlotBarLength] = m_stockSizes[kLength];
    }
}

// Hands everything over in dependent order: units first, because each record is set into a unit,
// then work 0 is completed, then the records and the model files go out.
void CTxPrjSrWrkJig::SetToEngine()
{
    for (int u = 0; u < kUnits; ++u) {
        const UnitEntry& unit = m_units[u];
        // A negative type marks a unit the project does not have, which is neither created nor
        // changed.
        if (unit.type < 0)
            continue;
        // The count is asked again on every pass because guiCreateWUD in an earlier pass may have
        // changed it.
        if (u >= guiGetWUDCnt())
            guiCreateWUD(u);
        guiSetWUDParamsWJ(u, unit.type, txpos{unit.point[0], unit.point[1], unit.point[2]}, 0);
    }
    // Adds work 0 when it is missing, so it is sent even if the project named no work, provided a
    // slot was free.
    tagWrkJigInterface* work0 = Work0();
    // In the tool edition a type-1 machine model STL becomes the stock itself. The shape is set
    // before StockFormToWork0, which keeps it when a work line was read.
    if ((guiBatchGetModeFlags() & kModeToolEdition) && m_stlMarker && work0 && work0->vmstl && work0->vmstlpath[0]) {
        work0->shape = kShapeStlStock;
        std::wmemcpy(work0->path, work0->vmstlpath, kWrkPathChars);
    }
    StockFormToWork0();
    for (tagWrkJigInterface& record : m_works)
        if (record.id >= 0)
            guiSetWorkParamsWJ(record.unit, &record);
    for (tagWrkJigInterface& record : m_jigs)
        if (record.id >= 0)
            guiSetJigParamsWJ(record.unit, &record);
    for (tagWrkJigInterface& record : m_chucks)
        if (record.id >= 0)
            guiSetChuckParamsWJ(record.unit, &record);
    // Reopening the last files takes precedence over master mode. With neither on, the engine gets
    // kModelFiles empty paths.
    const std::wstring* reopened = m_reopenLast ? m_workFiles : m_masterMode ? m_masterFiles : nullptr;
    std::vector<std::wstring> paths(kModelFiles);
    if (reopened)
        std::copy(reopened, reopened + kModelFiles, paths.begin());
    guiSetMasterModel(static_cast<wchar_t>(m_masterMode), static_cast<wchar_t>(m_reopenLast), paths);
}

// Tells how many times a repeated key is run through, with m_nItemRepeat counting the lines. Keys
// that do not repeat give 0.
int32_t CTxPrjSrWrkJig::GetItemCount(int32_t id)
{
    if (id == kIdUnit)
        return static_cast<int32_t>(guiGetWUDCnt());
    if (id == kIdWork || id == kIdJig || id == kIdChuck) {
        long counts[3] = {};
        guiGetAllItemCntWJ(&counts[0], &counts[1], &counts[2]);
        return static_cast<int32_t>(counts[id - kIdWork]);
    }
    if ((id >= kIdStockDef && id <= kIdJawDef) || (id >= kIdFirstOldPlacement && id <= kIdLastOldPlacement))
        return kType1DefLines;
    return 0;
}

// Puts a kind and its array with its capacity together, so that the lookups below serve all three
// kinds. Any id other than jig or chuck selects the works.
CTxPrjSrWrkJig::ItemArray CTxPrjSrWrkJig::Items(int32_t lineId)
{
    if (lineId == kIdJig)
        return {kGuiJigKind, m_jigs, kJigs};
    if (lineId == kIdChuck)
        return {kGuiChuckKind, m_chucks, kChucks};
    return {kGuiWorkKind, m_works, kWorks};
}

// Returns the record with this identifier or claims the first free slot for it. A repeated
// identifier in a file therefore updates the same record. The result is null for a negative
// identifier, which would match the free mark, and when every slot is taken.
tagWrkJigInterface* CTxPrjSrWrkJig::FindOrAddRecord(const ItemArray& items, int32_t id)
{
    if (id < 0)
        return nullptr;
    tagWrkJigInterface* end = items.records + items.count;
    if (tagWrkJigInterface* found = std::find_if(items.records, end, [id](const tagWrkJigInterface& r) { return r.id == id; }); found != end)
        return found;
    tagWrkJigInterface* free = std::find_if(items.records, end, [](const tagWrkJigInterface& r) { return r.id == -1; });
    if (free == end)
        return nullptr;
    *free = tagWrkJigInterface{};
    free->id = id;
    // The engine's defaults go in before any line is read, so fields a file leaves out keep the
    // default for this kind of item.
    guiGetDefaultParamWJ(items.kind, free);
    return free;
}

// Lines in identifier order: a record whose identifier is above the item count (a work 2
// beside work 0 alone) still gets its line, and the lines of the usual identifiers 0, 1,
// ... stay where they were.
tagWrkJigInterface* CTxPrjSrWrkJig::RecordOfLine(const ItemArray& items, int k)
{
    std::vector<tagWrkJigInterface*> used;
    for (int i = 0; i < items.count; ++i)
        if (items.records[i].id >= 0)
            used.push_back(&items.records[i]);
    if (k < 0 || k >= static_cast<int>(used.size()))
        return nullptr;
    std::stable_sort(used.begin(), used.end(), [](const tagWrkJigInterface* a, const tagWrkJigInterface* b) { return a->id < b->id; });
    return used[static_cast<size_t>(k)];
}

tagWrkJigInterface* CTxPrjSrWrkJig::Work0() { return FindOrAddRecord(Items(kIdWork), 0); }

long CTxPrjSrWrkJig::WriteItem(int32_t id) { return ReadItem(id); }

// One body for both directions: the exchange operations follow the running operation.
long CTxPrjSrWrkJig::ReadItem(int32_t id)
{
    // Ids outside the named cases and the sub-line range fall through to the type-1 handling.
    switch (id) {
    case kIdUnit0Type:
        return ExchangeUnit0Line();
    case kIdUnit:
        return ExchangeUnitLine();
    case kIdWork:
    case kIdJig:
    case kIdChuck:
        return ExchangeItemLine(id);
    default:
        if (id >= kIdParam && id <= kIdNoCollisionCheck)
            return ExchangeSubItem(id);
        return ExchangeType1(id);
    }
}

// Decides whether a save writes a line, and for a work, jig or chuck also selects the record. The
// answers for the sub-lines depend on that m_current, so the parent has to be asked first.
bool CTxPrjSrWrkJig::IsWriteItem(int32_t id)
{
    switch (id) {
    case kIdUnit0Type:
        return m_units[0].type > 0;
    case kIdUnit:
        // an absent unit has no line: one would create it on the next load
        return m_nItemRepeat < kUnits && m_units[m_nItemRepeat].type > 0;
    case kIdWork:
    case kIdJig:
    case kIdChuck:
        m_current = RecordOfLine(Items(id), m_nItemRepeat);
        return m_current != nullptr;
    default:
        break;
    }
    // The file paths, switches and type-1 keys have no condition here and are always allowed.
    if (id < kIdParam || id > kIdNoCollisionCheck)
        return true;
    if (!m_current)
        return false;
    const tagWrkJigInterface& r = *m_current;
    switch (id) {
    // The path is tied to the shape code, not to the text: a path left in the record is not
    // written once the shape no longer comes from a file.
    case kIdPath: return (r.shape & kShapeFromFile) != 0;
    case kIdPos: return nonZero(r.pos);
    case kIdRot: return nonZero(r.rot);
    case kIdVmDiff: return nonZero(r.vmdiff);
    // OUTER is left out of the file, so a missing line stands for it.
    case kIdChuckType: return r.chucktype == 1;
    case kIdVmStl: return r.vmstl != 0;
    case kIdClamp: return r.clamp != 0;
    case kIdDoNotCut: return r.donotcut != 0;
    case kIdNoCollisionCheck: return r.donot_collisioncheck != 0;
    case kIdVmStlPath: return r.vmstlpath[0] != L'\0';
    case kIdJawPath: return (r.jawshape & kShapeFromFile) != 0;
    case kIdClampVal: return std::fabs(r.clampval) >= kZero;
    // Dimensions, colour, precision, fineness and jaw dimensions are written even when zero.
    default: return true;
    }
}

long CTxPrjSrWrkJig::ExchangeUnit0Line()
{
    std::wstring word = m_units[0].type == 2 ? kWorkSetPoint : kMachineZero;
    ExchangeString(0, word);
    // This line knows two words only; while loading, anything but WORKSETCOMP_POINT sets type 0.
    if (m_bLoading)
        m_units[0].type = word == kWorkSetPoint ? 2 : 0;
    return 0;
}

long CTxPrjSrWrkJig::ExchangeUnitLine()
{
    int32_t index = m_nItemRepeat;
    ExchangeLong(0, index);
    // The index comes from the file while loading, so it is checked before it selects a unit. A
    // line without a type word leaves the unit as it was.
    if (index < 0 || index >= kUnits || (m_bLoading && GetValueCount() < 2))
        return 0;
    UnitEntry& unit = m_units[index];
    std::wstring word = wordOfUnitType(unit.type);
    ExchangeString(1, word);
    if (!m_bLoading) {
        if (unit.type == 1)
            ExchangePoint(2, unit.point);
        return 0;
    }
    unit.type = unitTypeOfWord(word);
    if (unit.type == 1)
        for (int axis = 0; axis < 3 && 2 + axis < GetValueCount(); ++axis)
            ExchangeDouble(2 + axis, unit.point[axis], 0);
    return 0;
}

// Exchanges the parent line and leaves its record in m_current for the sub-lines that follow. The
// columns are id, shape, name and unit; a chuck has its jaw shape before the unit, which moves the
// unit to column 4.
long CTxPrjSrWrkJig::ExchangeItemLine(int32_t id)
{
    const ItemArray items = Items(id);
    if (!m_bLoading) {
        m_current = RecordOfLine(items, m_nItemRepeat);
    } else {
        // Starts at -1 so that an identifier that is not read is refused by FindOrAddRecord
        // instead of being taken as item 0.
        int32_t identifier = -1;
        ExchangeLong(0, identifier);
        if (id == kIdWork)
            m_workLineMarker = true;
        // a line with no record left is ignored together with its sub-lines
        m_current = FindOrAddRecord(items, identifier);
    }
    if (!m_current)
        return 0;
    tagWrkJigInterface& r = *m_current;
    // While loading, the values present set the limit, so a short line leaves the later fields at
    // their defaults. A save writes every column.
    const int values = m_bLoading ? GetValueCount() : (id == kIdChuck ? 5 : 4);
    ExchangeLong(0, r.id);
    if (values > 1)
        ExchangeLong(1, r.shape);
    if (values > 2)
        ExchangeName(2, r.name);
    int unitColumn = 3;
    if (id == kIdChuck) {
        if (values > 3)
            ExchangeLong(3, r.jawshape);
        unitColumn = 4;
    }
    if (values > unitColumn)
        ExchangeLong(unitColumn, r.unit);
    return 0;
}

// Works on the record chosen by the last parent line, and does nothing when that line was ignored.
long CTxPrjSrWrkJig::ExchangeSubItem(int32_t id)
{
    if (!m_current)
        return 0;
    tagWrkJigInterface& r = *m_current;
    switch (id) {
    case kIdParam: {
        // Limits a load to the slots of the array and the values on the line, so dimensions the
        // line omits keep what the record already had.
        const int count = m_bLoading ? std::min(GetValueCount(), kWrkShapeDims) : kWrkShapeDims;
        ExchangeNumbers(r.dims, count, kParamDigits);
        break;
    }
    case kIdJawParam: ExchangeNumbers(r.jawdims, kWrkShapeDims, kParamDigits); break;
    case kIdPath: ExchangePathBuffer(r.path, kWrkPathChars); break;
    case kIdVmStlPath: ExchangePathBuffer(r.vmstlpath, kWrkPathChars); break;
    case kIdJawPath: ExchangePathBuffer(r.jawpath, kWrkPathChars); break;
    case kIdPos: ExchangeTxpos(r.pos); break;
    case kIdRot: ExchangeTxpos(r.rot); break;
    case kIdVmDiff: ExchangeTxpos(r.vmdiff); break;
    case kIdCol: {
        // The colour is unsigned but goes through a 32-bit signed number; the cast back restores
        // the same bits, so a colour of 4294967295 travels as -1.
        int32_t colour = static_cast<int32_t>(r.col);
        ExchangeLong(0, colour);
        r.col = static_cast<uint32_t>(colour);
        break;
    }
    case kIdPrec: ExchangeDouble(0, r.prec, 0); break;
    case kIdFineness: ExchangeLong(0, r.fineness); break;
    case kIdClampVal: ExchangeDouble(0, r.clampval, 0); break;
    case kIdChuckType: {
        std::wstring word = r.chucktype == 1 ? kInner : kOuter;
        ExchangeString(0, word);
        // Any word other than OUTER is taken as INNER.
        r.chucktype = word == kOuter ? 0 : 1;
        break;
    }
    case kIdVmStl: ExchangeOnOffField(r.vmstl); break;
    case kIdClamp: ExchangeOnOffField(r.clamp); break;
    case kIdDoNotCut: ExchangeOnOffField(r.donotcut); break;
    case kIdNoCollisionCheck: ExchangeOnOffField(r.donot_collisioncheck); break;
    default: break;
    }
    return 0;
}

long CTxPrjSrWrkJig::ExchangeType1(int32_t id)
{
    // These keys belong to work 0 without naming it. Work0() adds the record if needed, so they
    // may come before any work definition.
    if (isWork0Key(id)) {
        tagWrkJigInterface* work = Work0();
        return work ? ExchangeWork0Key(id, *work) : 0;
    }
    switch (id) {
    case kIdWorkForm: {
        std::wstring word = wordOfForm(m_stockForm);
        ExchangeString(0, word);
        m_stockForm = formOfWord(word);
        return 0;
    }
    case kIdStockDef: return ExchangeStockDef();
    case kIdOldParams: return ExchangeOldParams();
    case kIdOldInfo:
        // The name is written by a save but not taken over by a load.
        if (!m_bLoading && m_current)
            ExchangeName(0, m_current->name);
        return 0;
    case kIdOldFile:
        if (m_current)
            ExchangePathBuffer(m_current->path, kWrkPathChars);
        return 0;
    default:
        // the chuck and jaw definitions and the old placement keys carry nothing this
        // program uses; a save writes their line numbers
        m_current = nullptr;
        if (!m_bLoading) {
            int32_t index = m_nItemRepeat;
            ExchangeLong(0, index);
        }
        return 0;
    }
}

long CTxPrjSrWrkJig::ExchangeWork0Key(int32_t id, tagWrkJigInterface& work)
{
    if (id >= kIdFirstPart0 && id < kIdFirstPart0 + 3) {
        // The three ids pick the coordinate by their distance from the first: 1461 - 1460 = 1 is
        // y.
        double* coords[] = {&work.pos.x, &work.pos.y, &work.pos.z};
        ExchangeDouble(0, *coords[id - kIdFirstPart0], 0);
    } else if (id == kIdPrecision) {
        ExchangeDouble(0, work.prec, 0);
    } else if (id == kIdFineness1) {
        ExchangeLong(0, work.fineness);
    } else if (id == kIdChucking) {
        std::wstring word = work.chucktype == 1 ? kInner : kOuter;
        ExchangeString(0, word);
        work.chucktype = word == kOuter ? 0 : 1;
    } else {
        ExchangePathBuffer(work.vmstlpath, kWrkPathChars);
        if (m_bLoading) {
            // The type-1 file has no separate switch, so the flag follows from the path: on when
            // there is one, off when it is empty.
            work.vmstl = work.vmstlpath[0] ? 1 : 0;
            m_stlMarker = true;
        }
    }
    return 0;
}

long CTxPrjSrWrkJig::ExchangeStockDef()
{
    int32_t index = m_nItemRepeat;
    ExchangeLong(0, index);
    // Only definition 0 selects a record. For the others the selection stays empty, which makes
    // their sub-lines do nothing, and a save writes just their number.
    m_current = nullptr;
    if (index != 0)
        return 0;
    m_current = Work0();
    // Marks the shape as given by a line, so that StockFormToWork0 does not replace a non-zero one
    // with the form keys.
    if (m_bLoading)
        m_workLineMarker = true;
    if (!m_current)
        return 0;
    const int values = m_bLoading ? GetValueCount() : 4;
    if (values > 1)
        ExchangeLong(1, m_type1StockValue);
    if (values > 2)
        ExchangeLong(2, m_current->shape);
    if (values > 3)
        ExchangeLong(3, m_type1StockCount);
    return 0;
}

// The definition-order values of the current record's shape, through its dimension slots.
long CTxPrjSrWrkJig::ExchangeOldParams()
{
    // The shape must already be in the record, because it decides how the values map to the slots;
    // the definition line therefore has to come before this one.
    if (!m_current)
        return 0;
    double params[kWrkShapeParams] = {};
    // The last argument sets the direction: 1 turns dimension slots into definition-order values,
    // 0 turns them back.
    if (!m_bLoading)
        guiConvShapeParamWJ(m_current->shape, m_current->dims, params, 1);
    // A save writes as many values as the definition line counted, but at least one: a count of 0
    // gives 1. A load with 3 values fills the first three and leaves the rest 0.
    const int count = m_bLoading ? std::min(GetValueCount(), kWrkShapeParams) : std::clamp(m_type1StockCount, 1, kWrkShapeParams);
    ExchangeNumbers(params, count, kParamDigits);
    if (m_bLoading) {
        // Clears the default dimensions first, so a slot this shape does not use cannot keep an
        // old value.
        std::fill(std::begin(m_current->dims), std::end(m_current->dims), 0.0);
        guiConvShapeParamWJ(m_current->shape, m_current->dims, params, 0);
    }
    return 0;
}

// An empty name is written as "" so that the values after it keep their places.
void CTxPrjSrWrkJig::ExchangeName(int column, wchar_t (&name)[kWrkNameChars])
{
    std::wstring text(name, wcsnlen(name, kWrkNameChars));
    if (!m_bLoading && text.empty())
        text = L"\"\"";
    ExchangeString(column, text);
    if (!m_bLoading)
        return;
    // A longer name is cut to kWrkNameChars - 1 characters, which leaves room for the terminator.
    const size_t copied = std::min(text.size(), static_cast<size_t>(kWrkNameChars - 1));
    std::wmemcpy(name, text.data(), copied);
    name[copied] = L'\0';
}

void CTxPrjSrWrkJig::ExchangeOnOffField(int16_t& value)
{
    // ExchangeOnOff needs an unsigned field, so the value goes through a local. Any non-zero value
    // is reduced to 1, in the record too, even during a save.
    uint16_t on = value ? 1 : 0;
    ExchangeOnOff(on);
    value = static_cast<int16_t>(on);
}

// Value i stands in column i, and count must not exceed the array behind values.
void CTxPrjSrWrkJig::ExchangeNumbers(double* values, int count, int digits)
{
    for (int i = 0; i < count; ++i)
        ExchangeStrictDouble(i, values[i], digits);
}

void CTxPrjSrWrkJig::ExchangeTxpos(txpos& point)
{
    // ExchangePoint works on an array, so the coordinates are copied out and the point is rebuilt
    // afterwards; in a save this puts back what was there.
    double values[3] = {point.x, point.y, point.z};
    ExchangePoint(0, values);
    point = txpos{values[0], values[1], values[2]};
}
