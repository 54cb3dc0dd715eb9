// The set-up dialog: its units, reference modes, item tabs and the engine's preview of them.
#include "workdlg/set_wrkjig_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "foundation/shell_status.h"
#include "foundation/stock_savers.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_messages.h"
#include "gui_pick_reference.h"
#include "gui_view.h"
#include "gui_work_views.h"
#include "modal_host.h"
#include "string_table.h"
#include "workdlg/setup_format.h"
#include "workdlg/jig_chuck_dlg.h"
#include "workdlg/work_coord_views.h"
#include "workdlg/work_dlg.h"

namespace {

// Most ids here are string-table texts. Some share a number with a control, as 1442 and 1443 do in
// the add page, but a text is reached through TxLoadString or AfxMessageBox and a control through
// Control().
constexpr UINT kTextCaption = 707, kTextRefLabel = 20066, kTextRefOrigin = 20067, kTextRefUser = 2461,
               kTextRefMachine = 20145, kTextRefPoint = 2462, kTextUnit = 20610, kTextLatheUnit = 20611,
               kTextWork = 1274, kTextJig = 20326, kTextChuck = 20612, kTextSize = 20150, kTextMin = 20572,
               kTextMax = 20571, kTextTooManyWorks = 20615, kTextTooManyJigs = 20613, kTextTooManyChucks = 20614,
               kTextLastWork = 20617, kTextDeleteQuestion = 40012, kTextCutStock = 20630,
               kTextAddWork = 1442, kTextDeleteItem = 1549, kTextUnitLabel = 2320, kTextWorkCoords = 2332,
               kTextAddJig = 1443, kTextAddChuck = 1444, kTextItemList = 29816,
               kTextAddWorkFromFile = 29820, kTextFaceToFace = 2460, kTextFacesNotParallel = 20639,
               kTextShowWorkModels = 2357;
using D = CSetWrkJigDlg;

#include "workdlg/set_wrkjig_dlg.txres.inc"

// What the item functions give when they have no page, identifier or facet to give.
constexpr int kNoPage = -1, kNoFreeId = -1, kNoFacet = -1;
// The preview's facet ids form a pool of 56, numbered 0 to 55 and kept per unit. The limits below
// fill it exactly: 8 stocks and 32 jigs take one id each and 8 chucks take two each, body and
// jaws, so 8 + 32 + 16 = 56. Id 56, just past the pool, is the facet of the machine's work
// component, so raising a limit means moving that one too.
constexpr long kPreviewKind = 16;
constexpr uint32_t kFiveAxisGridMode = 0x02;
constexpr int kFacetIds = 56;
constexpr long kPlacementAxis = 0, kOriginMarker = 0, kCoordMarker = 1, kPickArrow = 0;
constexpr long kWorkComponentFacet = 56;
constexpr long kPickFacets = 0x10000, kPickKindFacet = 1;
constexpr int kMaxWorksPerUnit = 8, kMaxJigs = 32, kMaxChucks = 8;
// The engine's standard position type of a unit uses these same values. ReadUnits takes it over
// unchanged once it lies in 0 to 2, and WriteUnit hands it back, so the numbers must not be
// reordered.
constexpr int kRefOriginMode = 0, kRefUserMode = 1, kRefMachineMode = 2;
constexpr uint32_t kThreeAxisGrid = 0x01, kDisplayOnly = 0x04;
// Lengths below this count as zero, both for the info text and for the test whether an item is
// placed or turned at all.
constexpr double kTiny = 1e-10;
// A new stock: a 100 mm box in the item colour of a new work.
constexpr int32_t kBoxCode = 8451;
// A COLORREF holds red in its lowest byte, then green, then blue. 0x8080 is thus red 128 and green
// 128, a dark yellow, and 0x8000 below is green 128 alone.
constexpr COLORREF kNewItemColour = 0x8080;
constexpr int32_t kChuckBarCode = 16642, kBlockJawCode = 21765;
constexpr int32_t kStlCode = 11904, kCylinderCode = 8706, kCylinderExCode = 8964;
constexpr COLORREF kNewChuckColour = 0x8000, kJawColour = RGB(156, 156, 156);

// Ids count from 0 and names from 1, so id 0 gives the text followed by 1. The result is cut to
// the length of a record's name field.
std::wstring numbered(UINT text, int32_t id)
{
    wchar_t number[16];
    std::swprintf(number, 16, L"%ld", static_cast<long>(id) + 1);
    std::wstring name = TxLoadString(text) + number;
    return name.substr(0, kWrkNameChars);
}

// The three helpers work axis by axis. nearZero needs every axis to be below kTiny, so a point off
// by 1 on z alone is not zero.
txpos plus(txpos a, txpos b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
txpos minus(txpos a, txpos b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
bool nearZero(txpos p) { return std::fabs(p.x) < kTiny && std::fabs(p.y) < kTiny && std::fabs(p.z) < kTiny; }

std::wstring infoValues(txpos p)
{
    std::wstring line;
    for (double v : {p.x, p.y, p.z}) {
        wchar_t cell[32];
        std::swprintf(cell, 32, L"%10.4lf", std::fabs(v) < kTiny ? 0.0 : v);
        line += (line.empty() ? L"" : L", ") + std::wstring(cell);
    }
    return line;
}

// A preview's solid: a shape code, its file and its values.
tagGUIPackParams shapeBlock(int32_t code, const std::wstring& file, const double (&values)[kWrkShapeDims])
{
    // The block starts out zeroed, and the count and shape views write into that same block. Each
    // count goes in beside the values it announces: one int for the code, one path and
    // kWrkShapeDims doubles. The values are copied, so a caller may change the block afterwards
    // without touching the page they came from.
    tagGUIPackParams block{};
    const GuiPackCounts count{block};
    const GuiPackShape shape{block};
    count.ints() = 1;
    shape.code() = code;
    count.paths() = 1;
    TxCopyToField(file, shape.file(), kGuiPathChars);
    count.dbls() = kWrkShapeDims;
    std::copy_n(values, kWrkShapeDims, block.dbls);
    return block;
}

} // namespace

// The base class receives RefillPreview as a callback for a renewed preview. The services are
// moved in and kept for the dialog's lifetime, and several of them are handed on to the item pages
// in AddItem.
CSetWrkJigDlg::CSetWrkJigDlg(TxSetupServices services, CWnd* parent)
    : TxDynamic(IDD, parent, kPreview, [this](long) { RefillPreview(); }, false), m_services(std::move(services))
{
}

// OnOK and OnCancel have already closed the preview by the time the destructor does it again.
// ClosePreview is written to be repeated: the marker is gone and the ids are already -1.
CSetWrkJigDlg::~CSetWrkJigDlg() { ClosePreview(); }

// Stays silent when the caller gave no error window or the engine has counted no error, so it can
// be called after any step, failed or not.
void CSetWrkJigDlg::ShowErrors() const
{
    if (m_services.showErrors && guiGetErrorCount() > 0)
        m_services.showErrors();
}

// Positions are held relative to the unit's chosen reference while the engine's are relative to
// the origin. The way from one to the other is to add the source reference and take off the
// target's. With a user reference at x = 100, an origin position of x = 10 becomes 10 + 0 - 100 =
// -90, and converting back gives 10. The references are those of m_curUnit, so a caller handling
// another unit must switch m_curUnit first.
txpos CSetWrkJigDlg::ConvertPosition(txpos point, int source, int target) const
{
    const CWudData& unit = m_units[static_cast<size_t>(m_curUnit)];
    const auto reference = [&](int mode) {
        return mode == kRefUserMode ? unit.m_userRef : mode == kRefMachineMode ? unit.m_machineRef : txpos{};
    };
    return minus(plus(point, reference(source)), reference(target));
}

// ---- opening -------------------------------------------------------------------------------

void CSetWrkJigDlg::RefillPreview()
{
    // The facets belonged to the preview that was replaced, so their ids are just forgotten here,
    // not destroyed. With the ids at -1, the rebuild in UpdateAllPreviews draws new ones from an
    // empty pool. This has to be done for every unit, as the units not shown now would otherwise
    // keep stale ids.
    for (CWudData& unit : m_units) {
        unit.m_facetUsed.fill(false);
        for (auto& page : unit.m_pages)
            page->m_nPreviewId = page->m_nJawPreviewId = -1;
    }
    m_pCoordMarker.reset(); // the new preview holds no marker yet
    if (m_units.empty())
        return;
    UpdateAllPreviews();
    UpdateSelection();
    UpdateWorkCoordMarker();
}

void CSetWrkJigDlg::ClosePreview()
{
    // The marker goes before Term, because its destructor still calls the engine with the
    // preview's id.
    m_pCoordMarker.reset();
    m_preview.Term();
    for (CWudData& unit : m_units) {
        unit.m_facetUsed.fill(false);
        for (auto& page : unit.m_pages)
            page->m_nPreviewId = page->m_nJawPreviewId = -1;
    }
}

BOOL CSetWrkJigDlg::OnInitDialog()
{
    // A preview that can't be opened is reported but doesn't stop the dialog. The drawing methods
    // check PreviewId() for a negative value and do nothing then, while the items remain editable.
    if (m_preview.Init(kPreviewKind) != 0)
        ShowErrors();
    // These must be known before ReadUnits. AddItem, which it calls for each record, checks the
    // stock limit and gives each page the lathe flag, the machine flag and the buffer range.
    m_maxWorks = guiGetEnableWorkCnt();
    guiGetParamsWJ(&m_hasMachine, &m_lathe, &m_bufMin, &m_bufMax);
    ReadUnits();
    m_curUnit = 0;
    Control(kUnit).selection = 0;
    RebuildTabs();
    const int mode = m_units.empty() ? 0 : m_units[0].m_refMode;
    Control(kRefOrigin).checked = mode == kRefOriginMode;
    Control(kRefUser).checked = mode == kRefUserMode;
    Control(kRefMachine).checked = mode == kRefMachineMode;
    // the add page is made before the window, which lays it out inside its control
    if (CanAdd())
        CreateChild(kAddPage, m_addPage);
    // The base class sets up the window from the control states prepared above. The previews, the
    // first tab and the enabling follow after it, and errors gathered on the way are shown last.
    const BOOL shown = CTxFormDialog::OnInitDialog();
    UpdateAllPreviews();
    FitPreview();
    SelectTab(0);
    EnableControls();
    ShowErrors();
    return shown;
}

void CSetWrkJigDlg::ReadUnits()
{
    const long count = std::max(0L, guiGetWUDCnt());
    m_units.clear();
    m_units.resize(static_cast<size_t>(count));
    std::vector<std::wstring> names;
    for (long u = 0; u < count; ++u) {
        // ConvertPosition and AddItem both look at m_curUnit, so it follows the loop. OnInitDialog
        // sets it back to the first unit afterwards.
        m_curUnit = static_cast<int>(u);
        tagGUIPackParams params{};
        const GuiPackCounts count{params};
        const GuiWorkUnit unitBlock{params};
        guiGetWUDParamsWJ(u, &params);
        CWudData& unit = m_units[static_cast<size_t>(u)];
        unit.m_refMode = unitBlock.standardPositionType();
        // A reference mode the dialog can't offer falls back to the origin: any mode on the 3-axis
        // grid, the machine mode without a machine, and a value outside 0 to 2. This comes before
        // the items are read, because their positions are converted to the mode settled here.
        if ((m_services.modeFlags & kThreeAxisGrid) || (unit.m_refMode == kRefMachineMode && !m_hasMachine) ||
            unit.m_refMode < 0 || unit.m_refMode > kRefMachineMode)
            unit.m_refMode = kRefOriginMode;
        unit.m_machineRef = {unitBlock.machinePoint(0), unitBlock.machinePoint(1), unitBlock.machinePoint(2)};
        unit.m_userRef = {unitBlock.standardPosition(0), unitBlock.standardPosition(1), unitBlock.standardPosition(2)};
        wchar_t number[16];
        std::swprintf(number, 16, L"%ld", u + 1);
        std::wstring name = TxLoadString(m_lathe ? kTextLatheUnit : kTextUnit) + number;
        // The unit's own name is added in brackets after its number. wcsnlen bounds the read to
        // the field, which matters when a name fills it without a terminating zero.
        if (count.texts() > 0)
            name += L"(" + std::wstring(unitBlock.name(), wcsnlen(unitBlock.name(), kGuiTextChars)) + L")";
        names.push_back(name);
        // One row per kind lets a single loop read stocks, jigs and chucks. The order matters
        // little, as AddItem puts each page at its kind's place in the unit.
        const struct {
            int kind, capacity, count;
            long (*read)(long, long, tagWrkJigInterface*);
            UINT text;
        } lists[] = {{kItemWork, kMaxWorksPerUnit, unitBlock.works(), guiGetWorkParamsWJ, kTextWork},
                     {kItemJig, kMaxJigs, unitBlock.jigs(), guiGetJigParamsWJ, kTextJig},
                     {kItemChuck, kMaxChucks, unitBlock.chucks(), guiGetChuckParamsWJ, kTextChuck}};
        for (const auto& list : lists) {
            // The engine's count sizes the buffer, so it is held within 0 and the kind's capacity:
            // a count of 40 jigs reads 32, and a negative count reads none.
            const int n = std::clamp(list.count, 0, list.capacity);
            if (n == 0)
                continue;
            std::vector<tagWrkJigInterface> records(static_cast<size_t>(n));
            // A failed read drops this kind for this unit only. The other kinds and units are
            // still read.
            if (list.read(u, n, records.data()) < 0)
                continue;
            for (tagWrkJigInterface& record : records) {
                record.pos = ConvertPosition(record.pos, kRefOriginMode, unit.m_refMode);
                if (record.name[0] == L'\0')
                    TxCopyToField(numbered(list.text, record.id), record.name, kWrkNameChars);
                // The first stock of the first unit lends its precision, buffer and density to
                // stocks added later in OnAddItem. m_nWorks is still 0 at that moment because
                // AddItem, which raises it, runs below.
                if (list.kind == kItemWork && u == 0 && m_nWorks == 0) {
                    m_stockPrecision = record.prec;
                    m_stockBuffer = record.modelmemory;
                    m_stockDensity = record.fineness;
                }
                AddItem(static_cast<int>(u), list.kind, record, false);
            }
        }
    }
    SetItems(kUnit, names);
}

// ---- items ---------------------------------------------------------------------------------

int CSetWrkJigDlg::KindOf(const CWrkJigChuckDlg& page) const
{
    // The stock test comes first, since stocks have a page class of their own. Jigs and chucks
    // share CJigChuckDlg and differ in the m_bChuck flag, which AddItem sets when it creates the
    // page.
    if (DynamicDownCast<CWorkDlg>(const_cast<CWrkJigChuckDlg*>(&page)))
        return kItemWork;
    return page.m_bChuck ? kItemChuck : kItemJig;
}

int CSetWrkJigDlg::AddItem(int u, int kind, const tagWrkJigInterface& record, bool interactive)
{
    // Adds one page for the record and returns its index in the unit, or kNoPage if the kind is
    // unknown, its limit is reached or the user cancels. The limits count items over all units,
    // not within one. At a limit of 8, the eighth item is accepted with the count at 7, and the
    // ninth is refused with a message.
    const struct {
        int kind, count, limit;
        UINT text;
    } limits[] = {{kItemWork, m_nWorks, static_cast<int>(m_maxWorks), kTextTooManyWorks},
                  {kItemJig, m_nJigs, kMaxJigs, kTextTooManyJigs},
                  {kItemChuck, m_nChucks, kMaxChucks, kTextTooManyChucks}};
    const auto limit = std::find_if(std::begin(limits), std::end(limits), [kind](const auto& l) { return l.kind == kind; });
    if (limit == std::end(limits))
        return kNoPage;
    if (limit->count >= limit->limit) {
        AfxMessageBox(limit->text, MB_ICONERROR);
        return kNoPage;
    }
    CWudData& unit = m_units[static_cast<size_t>(u)];
    std::unique_ptr<CWrkJigChuckDlg> page;
    int index = 0;
    // Pages stand in a fixed order, stocks, then jigs, then chucks, and the index is worked out
    // from the counts before the increment. With two stocks, one jig and one chuck, a new jig gets
    // 2 + 1 = 3 and pushes the chuck to 4. The unit's count and the dialog's total rise together
    // here and fall together in RemoveItem, and they must stay in step with m_pages.
    if (kind == kItemWork) {
        index = unit.m_nWorks++;
        ++m_nWorks;
        auto work = std::make_unique<CWorkDlg>(m_services.modeFlags);
        work->m_strLibraryPath = m_services.stockLibrary;
        work->m_chooseStlFile = m_services.chooseStlFile;
        work->m_openWorkFile = m_services.openWorkFile;
        work->m_showErrors = m_services.showErrors;
        page = std::move(work);
    } else if (kind == kItemJig) {
        auto jig = std::make_unique<CJigChuckDlg>();
        jig->m_showErrors = m_services.showErrors;
        jig->m_strLibraryPath = m_services.stockLibrary; // one file holds every kind
        page = std::move(jig);
        index = unit.m_nWorks + unit.m_nJigs++;
        ++m_nJigs;
    } else {
        auto chuck = std::make_unique<CJigChuckDlg>();
        chuck->m_showErrors = m_services.showErrors;
        chuck->m_bChuck = 1;
        page = std::move(chuck);
        index = unit.m_nWorks + unit.m_nJigs + unit.m_nChucks++;
        ++m_nChucks;
    }
    page->m_bLathe = m_lathe != 0;
    page->m_bMachineModel = m_hasMachine != 0;
    page->SetItem(record, FALSE);
    page->m_dBufferRange[0] = static_cast<double>(m_bufMin);
    page->m_dBufferRange[1] = static_cast<double>(m_bufMax);
    // the page stands in this window under its tab and tells it every change at once
    page->m_changed = [this](bool rebuild, bool fit) { OnItemChanged(rebuild, fit); };
    page->Create(page->GetTemplateId(), this);
    // The vector takes ownership, so the local pointer is empty from here on and the page must be
    // reached through unit.m_pages. Pages behind the index move up by one, which makes earlier
    // indices to them stale.
    unit.m_pages.insert(unit.m_pages.begin() + index, std::move(page));
    if (u == m_curUnit)
        RebuildTabs();
    // Callers that pass false finish the work themselves. ReadUnits leaves the page unmodified, so
    // that OK doesn't write back what was merely read, while CopyItem and the work-file path mark
    // the page and draw it.
    if (!interactive)
        return index;
    CWrkJigChuckDlg& added = *unit.m_pages[static_cast<size_t>(index)];
    Control(kTabs).selection = index;
    // The shape is asked for with the page already in place. Cancelling therefore has to take the
    // page out again, counts and tab included.
    if (added.EditShape() != IDOK) {
        RemoveItem(index);
        return kNoPage;
    }
    added.m_bModified = 1;
    // Once an item is added or removed, marking single pages no longer suffices. This flag makes
    // OK write every item of every unit with new ids.
    m_structureChanged = true;
    UpdateItemPreview(index, true);
    FitPreview();
    SelectTab(index);
    return index;
}

void CSetWrkJigDlg::RemoveItem(int index)
{
    CWudData& unit = CurrentUnit();
    if (index < 0 || index >= static_cast<int>(unit.m_pages.size()))
        return;
    CWrkJigChuckDlg& page = *unit.m_pages[static_cast<size_t>(index)];
    // The engine's facets and boxes are destroyed while the page still holds their ids.
    // FreeFacetIds, next, returns the ids to the pool and sets them to -1.
    if (m_preview.PreviewId() >= 0) {
        if (page.m_nPreviewId >= 0) {
            if (!page.m_bFromFile)
                guiDestroyPreviewFacet(m_preview.PreviewId(), page.m_nPreviewId);
            guiSetPvMinMaxBox(m_preview.PreviewId(), page.m_nPreviewId, nullptr, nullptr);
        }
        if (page.m_nJawPreviewId >= 0)
            guiDestroyPreviewFacet(m_preview.PreviewId(), page.m_nJawPreviewId);
    }
    FreeFacetIds(index);
    // A slot may be showing this page. It has to let go before the erase below deletes the page,
    // or it would keep a dangling pointer.
    for (CItemPageSlot* slot : {&m_jigPageSlot, &m_stockPageSlot})
        if (slot->Shown() == &page)
            slot->Show(nullptr);
    // The kind is read from the page, so the counts are lowered before the erase.
    switch (KindOf(page)) {
    case kItemWork: --unit.m_nWorks, --m_nWorks; break;
    case kItemJig: --unit.m_nJigs, --m_nJigs; break;
    default: --unit.m_nChucks, --m_nChucks; break;
    }
    unit.m_pages.erase(unit.m_pages.begin() + index);
    RebuildTabs();
    m_structureChanged = true;
    // The tab to the left is taken: after removing index 3 the selection is 2, and after removing
    // index 0 it stays at 0, now the next item or the add tab.
    SelectTab(index > 0 ? index - 1 : 0);
}

int CSetWrkJigDlg::NextFreeItemId(int kind) const
{
    // Finds the lowest free id of a kind over all units, so gaps are filled first: with 0, 1 and 3
    // in use it returns 2. Jigs may use 0 to 31, stocks and chucks 0 to 7. When the last one is
    // taken as well the result is kNoFreeId, which callers must test before using it as an id.
    const int last = kind == kItemJig ? kMaxJigs - 1 : kMaxWorksPerUnit - 1;
    for (int candidate = 0;; ++candidate) {
        bool taken = false;
        for (const CWudData& unit : m_units)
            for (const auto& page : unit.m_pages)
                taken = taken || (KindOf(*page) == kind && page->m_nId == candidate);
        if (!taken)
            return candidate;
        if (candidate >= last)
            return kNoFreeId;
    }
}

void CSetWrkJigDlg::OnAddItem(int kind, bool fromFile)
{
    if (kind != kItemWork && kind != kItemJig && kind != kItemChuck)
        return;
    // The record starts zeroed, so whatever isn't set below stays 0, the position and rotation
    // among them. A new item thus begins at the reference point of its unit.
    tagWrkJigInterface record{};
    record.id = NextFreeItemId(kind);
    if (record.id < 0) {
        AfxMessageBox(kind == kItemWork ? kTextTooManyWorks : kind == kItemJig ? kTextTooManyJigs : kTextTooManyChucks,
                      MB_ICONERROR);
        return;
    }
    if (kind == kItemChuck) {
        // a bar chuck of 100 by 100 with three block jaws on its face
        record.shape = kChuckBarCode;
        record.dims[1] = record.dims[5] = 100.0;
        record.col = kNewChuckColour;
        record.unit = m_curUnit;
        record.jawshape = kBlockJawCode;
        record.jawdims[0] = 10.0;
        record.jawdims[1] = 15.0;
        record.jawdims[2] = 35.0;
        record.jawdims[5] = 25.0;
        record.jawdims[7] = 100.0;
        record.jawdims[8] = 3.0;
        TxCopyToField(numbered(kTextChuck, record.id), record.name, kWrkNameChars);
        AddItem(m_curUnit, kind, record, true);
        return;
    }
    if (kind == kItemJig) {
        record.shape = kBoxCode;
        record.dims[0] = record.dims[1] = record.dims[4] = 100.0;
        record.col = kNewItemColour;
        record.unit = m_curUnit;
        TxCopyToField(numbered(kTextJig, record.id), record.name, kWrkNameChars);
        AddItem(m_curUnit, kind, record, true);
        return;
    }
    record.has_wrkfile = fromFile ? 1 : 0;
    // a lathe turns a bar: its new stock is a cylinder, a mill's a box
    record.shape = m_lathe ? kCylinderCode : kBoxCode;
    if (m_lathe)
        record.dims[1] = record.dims[5] = 100.0;
    else
        record.dims[0] = record.dims[1] = record.dims[4] = 100.0;
    record.col = kNewItemColour;
    // These come from the first stock read in ReadUnits, so a new stock is modelled like the one
    // the set-up opened with.
    record.prec = m_stockPrecision;
    record.modelmemory = m_stockBuffer;
    record.fineness = m_stockDensity;
    record.unit = m_curUnit;
    TxCopyToField(numbered(kTextWork, record.id), record.name, kWrkNameChars);
    if (!fromFile) {
        AddItem(m_curUnit, kind, record, true);
        return;
    }
    // a stock from a work file takes its shape from the file, chosen at once instead of
    // a shape; without a file there is no stock
    const int index = AddItem(m_curUnit, kind, record, false);
    if (index < 0)
        return;
    // Only a stock reaches this line, as jigs and chucks have returned above, so the cast to a
    // reference finds the right type.
    auto& added = dynamic_cast<CWorkDlg&>(*CurrentUnit().m_pages[static_cast<size_t>(index)]);
    Control(kTabs).selection = index;
    // An accepted choice with no file name counts as a cancel too. Either way the page added a
    // moment ago is removed again.
    if (added.SelectWorkFile() != IDOK || added.m_strWorkFile.empty()) {
        RemoveItem(index);
        return;
    }
    added.m_bModified = 1;
    m_structureChanged = true;
    UpdateItemPreview(index, true);
    FitPreview();
    RebuildTabs();
    SelectTab(index);
}

void CSetWrkJigDlg::OnDeleteItem(int row)
{
    CWudData& unit = CurrentUnit();
    // The add tab's index equals the number of pages, so a delete request from there ends here.
    if (row < 0 || row >= static_cast<int>(unit.m_pages.size()))
        return;
    CWrkJigChuckDlg& page = *unit.m_pages[static_cast<size_t>(row)];
    // The total over all units decides. With one stock in each of two units either may be deleted,
    // but the one left after that may not.
    if (KindOf(page) == kItemWork && m_nWorks == 1) {
        AfxMessageBox(kTextLastWork, MB_ICONERROR);
        return;
    }
    const std::wstring question = page.m_strName + L"\n" + TxLoadString(kTextDeleteQuestion);
    if (AfxMessageBox(question.c_str(), MB_YESNO) == IDYES)
        RemoveItem(row);
}

// ---- the list of items ---------------------------------------------------------------------

std::vector<CSetWrkJigList::WRKJIGITEM> CSetWrkJigDlg::ListRows()
{
    // The rows follow the order of the unit's pages, so a row number is also a page index.
    // TakeListRow, CopyItem and OnDeleteItem rely on this, and the list must get new rows whenever
    // a page is added or removed.
    std::vector<CSetWrkJigList::WRKJIGITEM> rows;
    for (const auto& page : CurrentUnit().m_pages) {
        CSetWrkJigList::WRKJIGITEM row;
        row.nKind = KindOf(*page);
        row.ptPos = page->m_ptPos;
        row.ptRot = page->m_ptRot;
        row.ptMin = page->m_ptMin;
        row.ptMax = page->m_ptMax;
        row.crColor = page->m_crColor;
        row.strName = page->m_strName;
        row.bNoCut = page->m_bNoCut;
        row.bNoCollision = page->m_bNoCollision;
        rows.push_back(std::move(row));
    }
    return rows;
}

void CSetWrkJigDlg::TakeListRow(int row, const CSetWrkJigList::WRKJIGITEM& item)
{
    CWudData& unit = CurrentUnit();
    if (row < 0 || row >= static_cast<int>(unit.m_pages.size()))
        return;
    // Takes over the values that a row can change. The kind and the box stay the page's own, and
    // no rebuild is asked for, since moving, turning or colouring an item leaves its solid as it
    // is.
    CWrkJigChuckDlg& page = *unit.m_pages[static_cast<size_t>(row)];
    page.m_ptPos = item.ptPos;
    page.m_ptRot = item.ptRot;
    page.m_crColor = item.crColor;
    // One character is kept free for the terminating zero of the record's name field.
    page.m_strName = item.strName.substr(0, kWrkNameChars - 1);
    page.m_bNoCut = item.bNoCut;
    page.m_bNoCollision = item.bNoCollision;
    page.m_bModified = 1;
    UpdateItemPreview(row, false);
    InvalidatePreview();
}

int CSetWrkJigDlg::CopyItem(int row)
{
    CWudData& unit = CurrentUnit();
    if (row < 0 || row >= static_cast<int>(unit.m_pages.size()))
        return kNoPage;
    CWrkJigChuckDlg& page = *unit.m_pages[static_cast<size_t>(row)];
    const int kind = KindOf(page);
    // The copy is made through a record: the page writes itself out, and the record gets a free id
    // and a fresh numbered name before AddItem builds a second page from it. The position needs no
    // conversion, as both pages use the same unit's reference, so the copy first stands exactly on
    // its source.
    tagWrkJigInterface record{};
    page.GetItem(record);
    record.id = NextFreeItemId(kind);
    if (record.id < 0) {
        AfxMessageBox(kind == kItemWork ? kTextTooManyWorks : kind == kItemJig ? kTextTooManyJigs : kTextTooManyChucks,
                      MB_ICONERROR);
        return kNoPage;
    }
    TxCopyToField(numbered(kind == kItemWork ? kTextWork : kind == kItemJig ? kTextJig : kTextChuck, record.id),
                  record.name, kWrkNameChars);
    const int index = AddItem(m_curUnit, kind, record, false);
    if (index < 0)
        return kNoPage;
    unit.m_pages[static_cast<size_t>(index)]->m_bModified = 1;
    m_structureChanged = true;
    UpdateItemPreview(index, true);
    FitPreview();
    return index;
}

void CSetWrkJigDlg::OnItemList()
{
    // The callbacks are made before the list exists, so they capture this pointer by reference,
    // and it is set once the list is built. They are called while the list is open, when both are
    // alive.
    CSetWrkJigList* shown = nullptr;
    CSetWrkJigList::Owner owner;
    owner.edited = [this, &shown](int row, bool nameChanged) {
        CSetWrkJigList::WRKJIGITEM item;
        shown->GetItemData(row, item);
        TakeListRow(row, item);
        if (nameChanged)
            RebuildTabs();
    };
    owner.deleteRow = [this, &shown](int row) {
        // The user may refuse the deletion, or the last stock may be protected. The rows are read
        // again in either case and show what is really there.
        OnDeleteItem(row);
        shown->SetRows(ListRows());
    };
    owner.copyRow = [this, &shown](int row) {
        if (CopyItem(row) >= 0)
            shown->SetRows(ListRows());
    };
    CSetWrkJigList list(std::move(owner), this);
    shown = &list;
    list.m_bLathe = m_lathe != 0;
    list.m_bMachineModel = m_hasMachine != 0;
    list.m_nModeFlags = m_services.modeFlags;
    list.m_pCoordItems.reset(new CoordValueTable);
    m_workCoords.GetValueTable(*list.m_pCoordItems);
    list.SetRows(ListRows());
    list.DoModal();
    RebuildTabs();
    // The selection is kept on an item where there is one. With three items and the add tab at 3
    // selected, the result is min(3, 2) = 2. With no items the -1 is raised to 0 by SelectTab if
    // an add tab remains.
    SelectTab(std::min(m_curTab, static_cast<int>(CurrentUnit().m_pages.size()) - 1));
}

// ---- the preview ---------------------------------------------------------------------------

int CSetWrkJigDlg::AllocFacetIds(int index)
{
    // Gives the page the lowest free ids of its unit's pool. A chuck takes two, the jaws first: on
    // an empty pool its jaws get 0 and its body 1. The jaw id is reserved even for a chuck without
    // jaws, so choosing jaws later needs no new id.
    CWudData& unit = CurrentUnit();
    CWrkJigChuckDlg& page = *unit.m_pages[static_cast<size_t>(index)];
    const auto take = [&]() {
        for (int id = 0; id < kFacetIds; ++id)
            if (!unit.m_facetUsed[static_cast<size_t>(id)]) {
                unit.m_facetUsed[static_cast<size_t>(id)] = true;
                return id;
            }
        return kNoFacet;
    };
    if (page.m_bChuck)
        page.m_nJawPreviewId = take();
    page.m_nPreviewId = take();
    return page.m_nPreviewId;
}

void CSetWrkJigDlg::FreeFacetIds(int index)
{
    CWudData& unit = CurrentUnit();
    CWrkJigChuckDlg& page = *unit.m_pages[static_cast<size_t>(index)];
    // The range check skips an id of -1, so a page that was never drawn can be freed without harm
    // to the pool.
    for (int32_t* id : {&page.m_nPreviewId, &page.m_nJawPreviewId}) {
        if (*id >= 0 && *id < kFacetIds)
            unit.m_facetUsed[static_cast<size_t>(*id)] = false;
        *id = -1;
    }
}

void CSetWrkJigDlg::UpdateItemPreview(int index, bool rebuild)
{
    CWudData& unit = CurrentUnit();
    if (m_preview.PreviewId() < 0 || index < 0 || index >= static_cast<int>(unit.m_pages.size()))
        return;
    CWrkJigChuckDlg& page = *unit.m_pages[static_cast<size_t>(index)];
    const bool work = KindOf(page) == kItemWork;
    // A stock from a work file has two looks: the bounds of its box, or its model when work models
    // are shown. Everything below depends on this choice, so a change of m_showWorkModels must be
    // followed by a call with rebuild set.
    const bool modelShape = work && m_showWorkModels;
    // A rebuild creates the solid or box anew under the id the page already has. Without it only
    // the placement, the colour and the jaws' placement are renewed, which is enough when an item
    // moves.
    if (rebuild) {
        if (page.m_nPreviewId < 0)
            AllocFacetIds(index);
        if (!work || !page.m_bFromFile || modelShape) {
            guiSetPvMinMaxBox(m_preview.PreviewId(), page.m_nPreviewId, nullptr, nullptr);
            tagGUIPackParams block = shapeBlock(page.m_nShape, page.m_strShapeFile, page.m_dParam);
            const GuiPackCounts count{block};
            const GuiPackShape shape{block};
            // The block is cleared before it is filled again, so no dimension of the page's own
            // shape remains beside the model's file.
            if (modelShape && page.m_bVmFlag) {
                // the shape file the machine model gives the stock
                block = tagGUIPackParams{};
                count.ints() = 1;
                shape.code() = kStlCode;
                count.paths() = 1;
                TxCopyToField(page.m_strVmText, shape.file(), kGuiPathChars);
            }
            if (guiCreatePreviewFacet(m_preview.PreviewId(), page.m_nPreviewId, &block) != 0)
                ShowErrors();
            // the model box is the solid's own, before it is placed
            guiSetPreviewFacetOffset(m_preview.PreviewId(), page.m_nPreviewId, txpos{}, 0);
            guiSetPreviewFacetMatrix(m_preview.PreviewId(), page.m_nPreviewId, txpos{}, 0);
            txpos min{}, max{};
            guiGetPreviewFacetMinMax(m_preview.PreviewId(), page.m_nPreviewId, &min, &max);
            page.SetModelBox(&min, &max);
        } else {
            guiDestroyPreviewFacet(m_preview.PreviewId(), page.m_nPreviewId);
            guiSetPvMinMaxBox(m_preview.PreviewId(), page.m_nPreviewId, &page.m_ptMin, &page.m_ptMax);
        }
    }
    // The model's own offset is added to the stock's position and the rotation is left at zero. A
    // stock at x = 50 whose model is offset by 20 is drawn at x = 70. UpdateSelection adds the
    // same offset for its box and axis, and the two must agree.
    if (modelShape) {
        const txpos offset{page.m_dVmValue[0], page.m_dVmValue[1], page.m_dVmValue[2]};
        guiSetPreviewFacetOffset(m_preview.PreviewId(), page.m_nPreviewId, plus(page.m_ptPos, offset), 0);
        guiSetPreviewFacetMatrix(m_preview.PreviewId(), page.m_nPreviewId, txpos{}, 0);
    } else if (!work || !page.m_bFromFile) {
        guiSetPreviewFacetOffset(m_preview.PreviewId(), page.m_nPreviewId, page.m_ptPos, 0);
        guiSetPreviewFacetMatrix(m_preview.PreviewId(), page.m_nPreviewId, page.m_ptRot, 0);
    } else if (!page.m_strWorkFile.empty()) {
        guiSetPvMinMaxBoxOffset(m_preview.PreviewId(), page.m_nPreviewId, page.m_ptPos);
        guiSetPvMinMaxBoxMatrix(m_preview.PreviewId(), page.m_nPreviewId, page.m_ptRot);
    }
    if (!work || modelShape || (m_services.modeFlags & kDisplayOnly))
        guiSetPreviewFacetColor(m_preview.PreviewId(), page.m_nPreviewId, GetRValue(page.m_crColor), GetGValue(page.m_crColor),
                                GetBValue(page.m_crColor));
    if (page.m_bChuck && page.m_nJawPreviewId >= 0)
        UpdateJawPreview(page, rebuild);
    if (page.m_bChuck && page.m_nJawShape != 0)
        UpdateGripDiameters(index);
}

void CSetWrkJigDlg::UpdateGripDiameters(int chuckPage)
{
    CWudData& unit = CurrentUnit();
    auto* chuck = DynamicDownCast<CJigChuckDlg>(unit.m_pages[static_cast<size_t>(chuckPage)].get());
    if (!chuck)
        return;
    // The diameter is cleared first, so a chuck whose stock was removed or reshaped doesn't keep
    // the old one. If several stocks qualify, the last in page order wins.
    chuck->SetGripDiameter(CJigChuckDlg::kNoGripDiameter, 0);
    for (const auto& page : unit.m_pages) {
        if (KindOf(*page) != kItemWork || page->m_bFromFile)
            continue;
        if (std::fabs(page->m_ptPos.x - chuck->m_ptPos.x) >= kTiny && std::fabs(page->m_ptPos.y - chuck->m_ptPos.y) >= kTiny)
            continue;
        // a plain bar only where its option leaves it solid; a bar with a bore by its option
        if (page->m_nShape == kCylinderCode && page->m_nOption == 0)
            chuck->SetGripDiameter(page->m_dParam[1], 0);
        else if (page->m_nShape == kCylinderExCode)
            chuck->SetGripDiameter(page->m_nOption != 0 ? page->m_dParam[2] : page->m_dParam[1], page->m_nOption);
    }
}

void CSetWrkJigDlg::OnShowWorkModels()
{
    m_showWorkModels = Control(kShowWorkModels).checked;
    CWudData& unit = CurrentUnit();
    for (int i = 0; i < static_cast<int>(unit.m_pages.size()); ++i) {
        CWrkJigChuckDlg& page = *unit.m_pages[static_cast<size_t>(i)];
        if (KindOf(page) != kItemWork)
            continue;
        // Each stock page writes itself to a record and takes it back before it is drawn again
        // with a rebuild, since its solid changes with the option. Jigs and chucks look the same
        // either way and are left out.
        tagWrkJigInterface record{};
        page.GetItem(record);
        page.SetItem(record, FALSE);
        UpdateItemPreview(i, true);
    }
    FitPreview();
    UpdateSelection();
}

void CSetWrkJigDlg::UpdateJawPreview(CWrkJigChuckDlg& chuck, bool rebuild)
{
    const long preview = m_preview.PreviewId();
    // Without a jaw shape the facet is destroyed, but the page keeps its id, and jaws chosen later
    // are created under it again.
    if (chuck.m_nJawShape == 0) {
        guiDestroyPreviewFacet(preview, chuck.m_nJawPreviewId);
        return;
    }
    if (rebuild) {
        // the jaws as the run sees them: moved in by their travel while they are closed
        tagGUIPackParams block = shapeBlock(chuck.m_nJawShape, chuck.m_strJawFile, chuck.m_dJawParam);
        // The travel goes into the block after shapeBlock has copied the values, so the page's own
        // jaw values are unchanged. With a travel of 5 the block gets 5 while m_bJawPos is set and
        // 0 otherwise.
        GuiPackShape{block}.value(4) = chuck.m_bJawPos ? chuck.m_dJawPos : 0.0;
        if (guiCreatePreviewFacet(preview, chuck.m_nJawPreviewId, &block) != 0)
            ShowErrors();
    }
    guiSetPreviewFacetOffset(preview, chuck.m_nJawPreviewId, chuck.m_ptPos, 0);
    guiSetPreviewFacetMatrix(preview, chuck.m_nJawPreviewId, chuck.m_ptRot, 0);
    guiSetPreviewFacetColor(preview, chuck.m_nJawPreviewId, GetRValue(kJawColour), GetGValue(kJawColour),
                            GetBValue(kJawColour));
}

void CSetWrkJigDlg::UpdateAllPreviews()
{
    if (m_preview.PreviewId() < 0)
        return;
    // Draws the current unit from scratch. Items come first, then the machine component under its
    // own id 56, then the origin point marked O. Only one unit is in the preview at a time, so
    // OnUnitChange clears the old one before calling this.
    for (int i = 0; i < static_cast<int>(CurrentUnit().m_pages.size()); ++i)
        UpdateItemPreview(i, true);
    if (m_hasMachine) {
        // the component the unit's works stand on
        const CWudData& unit = CurrentUnit();
        guiCreatePvWorkCompFacet(m_preview.PreviewId(), kWorkComponentFacet, m_curUnit, unit.m_refMode, &unit.m_userRef);
    }
    const txpos origin = guiGetSettingOrigin();
    guiCreatePreviewPoint(m_preview.PreviewId(), kOriginMarker, &origin, L"O", 0);
}

void CSetWrkJigDlg::DestroyPreviews(int u)
{
    // CurrentUnit and FreeFacetIds work on m_curUnit, so it is pointed at the given unit for the
    // loop and put back at the end.
    const int current = m_curUnit;
    m_curUnit = u;
    CWudData& unit = CurrentUnit();
    for (int i = 0; i < static_cast<int>(unit.m_pages.size()); ++i) {
        CWrkJigChuckDlg& page = *unit.m_pages[static_cast<size_t>(i)];
        if (m_preview.PreviewId() >= 0 && page.m_nPreviewId >= 0) {
            guiDestroyPreviewFacet(m_preview.PreviewId(), page.m_nPreviewId);
            guiSetPvMinMaxBox(m_preview.PreviewId(), page.m_nPreviewId, nullptr, nullptr);
        }
        if (m_preview.PreviewId() >= 0 && page.m_nJawPreviewId >= 0)
            guiDestroyPreviewFacet(m_preview.PreviewId(), page.m_nJawPreviewId);
        FreeFacetIds(i);
    }
    m_curUnit = current;
}

void CSetWrkJigDlg::FitPreview() { m_preview.ApplyFit(true); }

void CSetWrkJigDlg::InvalidatePreview()
{
    if (m_preview.PreviewId() >= 0)
        RedrawPreview(kPreview);
}

void CSetWrkJigDlg::UpdateSelection()
{
    CWudData& unit = CurrentUnit();
    const int pages = static_cast<int>(unit.m_pages.size());
    // On the add tab no item is selected. The value -1 then matches no page, and the loop clears
    // every highlight.
    const int selected = m_curTab >= 0 && m_curTab < pages ? m_curTab : -1;
    if (m_preview.PreviewId() >= 0)
        guiDestroyPreviewAxis(m_preview.PreviewId(), kPlacementAxis);
    Control(kInfo).text = L" ";
    for (int i = 0; i < pages && m_preview.PreviewId() >= 0; ++i) {
        CWrkJigChuckDlg& page = *unit.m_pages[static_cast<size_t>(i)];
        const bool work = KindOf(page) == kItemWork;
        const bool fileBox = work && page.m_bFromFile && !m_showWorkModels;
        const txpos modelOffset = work && m_showWorkModels ? txpos{page.m_dVmValue[0], page.m_dVmValue[1], page.m_dVmValue[2]} : txpos{};
        const txpos origin = plus(page.m_ptPos, modelOffset);
        // With a single item there is nothing to tell apart, so a solid gets no box around it. The
        // box of a file stock is its only picture and therefore stays, merely losing or gaining
        // its highlight.
        if (i != selected || pages == 1) {
            if (fileBox)
                guiSetPvMinMaxBoxHiLight(m_preview.PreviewId(), page.m_nPreviewId, i == selected);
            else
                guiSetPvMinMaxBox(m_preview.PreviewId(), page.m_nPreviewId, nullptr, nullptr);
        }
        if (i != selected)
            continue;
        ShowItemInfo(i);
        if (pages > 1) {
            if (!fileBox)
                guiSetPvMinMaxBox(m_preview.PreviewId(), page.m_nPreviewId, &page.m_ptMin, &page.m_ptMax);
            guiSetPvMinMaxBoxHiLight(m_preview.PreviewId(), page.m_nPreviewId, TRUE);
            if (!fileBox) {
                guiSetPvMinMaxBoxOffset(m_preview.PreviewId(), page.m_nPreviewId, origin);
                guiSetPvMinMaxBoxMatrix(m_preview.PreviewId(), page.m_nPreviewId, page.m_ptRot);
            }
        }
        // An item placed at zero gets no axis of its own. The previous item's axis was destroyed
        // at the top, so none is left behind.
        if (!nearZero(origin)) {
            guiCreatePreviewAxis(m_preview.PreviewId(), kPlacementAxis, 255, 0, 0, 255, 0, 0, 255, 0, 0);
            guiSetPreviewAxisOrigin(m_preview.PreviewId(), kPlacementAxis, &origin);
            guiSetPrevieAxisMcWorkTable(m_preview.PreviewId(), kPlacementAxis);
        }
    }
    InvalidatePreview();
}

void CSetWrkJigDlg::ShowItemInfo(int index)
{
    const CWrkJigChuckDlg& page = *CurrentUnit().m_pages[static_cast<size_t>(index)];
    txpos min = page.m_ptMin, max = page.m_ptMax;
    // The size is taken from the unturned box, so turning an item doesn't change it. The minimum
    // and maximum below are turned and then moved to the position. A box from 0 to 100 placed at x
    // = 50 reads size 100, minimum 50 and maximum 150.
    std::wstring info = TxLoadString(kTextSize) + L" : " + infoValues(txpos{std::fabs(max.x - min.x), std::fabs(max.y - min.y), std::fabs(max.z - min.z)}) + L"\r\n";
    if (!nearZero(page.m_ptRot))
        guiRotateMinMax(&min, &max, &page.m_ptRot);
    info += TxLoadString(kTextMin) + L" : " + infoValues(plus(min, page.m_ptPos)) + L"\r\n";
    info += TxLoadString(kTextMax) + L" : " + infoValues(plus(max, page.m_ptPos)) + L"\r\n";
    Control(kInfo).text = info;
}

// ---- tabs, units and references ------------------------------------------------------------

void CSetWrkJigDlg::RebuildTabs()
{
    // The titles must match AddTab: one for each page in order, then the add tab if adding is
    // possible. The old selection is clamped to the new row, so a selection of 5 among three tabs
    // becomes 2.
    std::vector<std::wstring> titles;
    for (const auto& page : CurrentUnit().m_pages)
        titles.push_back(page->m_strName);
    if (CanAdd())
        titles.push_back(L"   +");
    const int selection = Control(kTabs).selection;
    SetItems(kTabs, titles);
    Control(kTabs).selection = std::clamp(selection, 0, std::max(0, static_cast<int>(titles.size()) - 1));
}

bool CSetWrkJigDlg::CanAdd() const
{
    // the 3-axis grid adds nothing; the 5-axis grid adds its one stock, and jigs and chucks
    // only onto a machine model
    const uint32_t modes = m_services.modeFlags;
    if (modes & kThreeAxisGrid)
        return false;
    return !(modes & kFiveAxisGridMode) || m_hasMachine != 0 || m_nWorks == 0;
}

int CSetWrkJigDlg::AddTab() const
{
    // The add tab follows the last item, so with two pages, 0 and 1, it is tab 2.
    return CanAdd() ? static_cast<int>(m_units[static_cast<size_t>(m_curUnit)].m_pages.size()) : kShellNoIndex;
}

void CSetWrkJigDlg::SelectTab(int tab)
{
    const int pages = static_cast<int>(CurrentUnit().m_pages.size());
    // The last reachable tab is the add tab where there is one, otherwise the last item. A request
    // beyond it is clamped, and a unit with no tab at all gives -1.
    const int last = std::max(pages - 1, AddTab());
    m_curTab = last >= 0 ? std::clamp(tab, 0, last) : -1;
    Control(kTabs).selection = m_curTab;
    Control(kAddPage).visible = m_curTab >= 0 && m_curTab == AddTab();
    m_addPage.Offer(CurrentUnit().m_nWorks > 0, m_hasMachine != 0);
    CWrkJigChuckDlg* page = m_curTab >= 0 && m_curTab < pages ? CurrentUnit().m_pages[static_cast<size_t>(m_curTab)].get() : nullptr;
    auto* stockPage = DynamicDownCast<CWorkDlg>(page);
    auto* jigPage = DynamicDownCast<CJigChuckDlg>(page);
    // Both slots are set on every change, and the one whose cast failed gets null. At most one
    // page is thus shown, which ShownPage depends on.
    m_stockPageSlot.Show(stockPage);
    m_jigPageSlot.Show(jigPage);
    Control(kStockPage).visible = stockPage != nullptr;
    Control(kItemPage).visible = jigPage != nullptr;
    if (page) {
        // The chuck's grip diameters and the work coordinates are handed over before ShowValues,
        // so that the page displays the current ones.
        if (page->m_bChuck)
            UpdateGripDiameters(m_curTab);
        HandWorkCoordinates(*page);
        page->ShowValues();
    }
    UpdateSelection();
    EnableControls();
}

CWrkJigChuckDlg* CSetWrkJigDlg::ShownPage() const
{
    if (CWorkDlg* stock = ShownStockPage())
        return stock;
    return ShownJigPage();
}

CWorkDlg* CSetWrkJigDlg::ShownStockPage() const { return DynamicDownCast<CWorkDlg>(m_stockPageSlot.Shown()); }
CJigChuckDlg* CSetWrkJigDlg::ShownJigPage() const { return DynamicDownCast<CJigChuckDlg>(m_jigPageSlot.Shown()); }

void CSetWrkJigDlg::HandWorkCoordinates(CWrkJigChuckDlg& page)
{
    // the page's chooser shows the work coordinates as edited here, before OK stores them
    if (!page.m_pCoordItems)
        page.m_pCoordItems.reset(new CoordValueTable);
    m_workCoords.GetValueTable(*page.m_pCoordItems);
}

TxDialogForm* CSetWrkJigDlg::FormChild(UINT id)
{
    if (id == kStockPage)
        return &m_stockPageSlot;
    return id == kItemPage ? &m_jigPageSlot : CTxPreviewDialog::FormChild(id);
}

bool CSetWrkJigDlg::FormShortcut(TxFormShortcut shortcut)
{
    CWrkJigChuckDlg* page = ShownPage();
    return page && page->FormShortcut(shortcut);
}

void CSetWrkJigDlg::OnItemChanged(bool rebuild, bool fit)
{
    // The page's callback doesn't say which item changed. It is taken to be the one on the
    // selected tab, and a call while the add tab is selected is ignored.
    if (m_curTab < 0 || m_curTab >= static_cast<int>(CurrentUnit().m_pages.size()))
        return;
    UpdateItemPreview(m_curTab, rebuild);
    if (fit)
        FitPreview();
    UpdateSelection();
}

void CSetWrkJigDlg::ShowPageValues()
{
    if (CWrkJigChuckDlg* page = ShownPage())
        page->ShowValues();
}

void CSetWrkJigDlg::EnableControls()
{
    // False on the add tab, which has nothing to delete.
    const bool item = m_curTab >= 0 && m_curTab < static_cast<int>(CurrentUnit().m_pages.size());
    Control(kDeleteItem).enabled = item;
    Control(kRefMachine).enabled = m_hasMachine != 0;
    Control(kRefPoint).enabled = Control(kRefUser).checked;
    const bool references = !(m_services.modeFlags & kThreeAxisGrid);
    for (UINT id : {kRefOrigin, kRefUser})
        Control(id).enabled = references;
    Control(kRefMachine).enabled = references && m_hasMachine != 0;
    Control(kItemList).visible = !(m_services.modeFlags & kThreeAxisGrid);
    Control(kFaceToFace).visible = !(m_services.modeFlags & kThreeAxisGrid);
    Control(kShowWorkModels).visible = (m_services.modeFlags & kFiveAxisGridMode) != 0;
    Control(kShowWorkModels).enabled = m_hasMachine != 0;
}

void CSetWrkJigDlg::OnUnitChange(int u)
{
    if (u == m_curUnit || u < 0 || u >= static_cast<int>(m_units.size()))
        return;
    // Both units number their facets from 0, so the old unit's must be gone before the new unit's
    // are created under the same ids.
    DestroyPreviews(m_curUnit);
    m_curUnit = u;
    Control(kUnit).selection = u;
    const int mode = CurrentUnit().m_refMode;
    Control(kRefOrigin).checked = mode == kRefOriginMode;
    Control(kRefUser).checked = mode == kRefUserMode;
    Control(kRefMachine).checked = mode == kRefMachineMode;
    RebuildTabs();
    UpdateAllPreviews();
    FitPreview();
    SelectTab(0);
}

void CSetWrkJigDlg::OnReferenceMode()
{
    const int mode = Control(kRefOrigin).checked ? kRefOriginMode : Control(kRefMachine).checked ? kRefMachineMode : kRefUserMode;
    CWudData& unit = CurrentUnit();
    const int old = unit.m_refMode;
    // A new reference changes the numbers but not the place. With a user reference at z = 50, an
    // item at z = 80 from the origin reads 30 afterwards. Each page counts as modified, which
    // makes OK write the unit together with its new mode.
    if (mode != old) {
        for (int i = 0; i < static_cast<int>(unit.m_pages.size()); ++i) {
            CWrkJigChuckDlg& page = *unit.m_pages[static_cast<size_t>(i)];
            page.m_ptPos = ConvertPosition(page.m_ptPos, old, mode);
            page.m_bModified = 1;
            UpdateItemPreview(i, false);
        }
        unit.m_refMode = mode;
    }
    ShowPageValues();
    FitPreview();
    UpdateSelection();
    EnableControls();
}

void CSetWrkJigDlg::OnReferencePoint()
{
    CWudData& unit = CurrentUnit();
    // The editor works on a copy, so a cancelled edit leaves the unit's reference as it was.
    txpos point = unit.m_userRef;
    if (!m_services.editPoint || !m_services.editPoint(point))
        return;
    const txpos old = unit.m_userRef;
    unit.m_userRef = point;
    // the items keep their place in the machine: their positions from the new point change
    for (int i = 0; i < static_cast<int>(unit.m_pages.size()); ++i) {
        CWrkJigChuckDlg& page = *unit.m_pages[static_cast<size_t>(i)];
        // Only in the user mode are positions measured from this point. Moving it from x = 50 to x
        // = 60 turns a position of 30 into 30 + 50 - 60 = 20. In the other modes the positions
        // stay, but the pages are still marked, because OnOK decides by its pages whether a unit
        // is written.
        if (unit.m_refMode == kRefUserMode)
            page.m_ptPos = minus(plus(page.m_ptPos, old), point);
        page.m_bModified = 1;
        UpdateItemPreview(i, false);
    }
    ShowPageValues();
    FitPreview();
    UpdateSelection();
}

// ---- what the user does ----------------------------------------------------------------------

void CSetWrkJigDlg::OnButton(UINT id)
{
    switch (id) {
    case kDeleteItem: OnDeleteItem(m_curTab); break;
    case kRefPoint: OnReferencePoint(); break;
    case kWorkCoords: OnWorkCoordinates(); break;
    case kItemList: OnItemList(); break;
    default: break;
    }
}

void CSetWrkJigDlg::FormClicked(UINT id)
{
    // The base class handles the click first, since the handlers below read the controls' checked
    // state.
    CTxFormDialog::FormClicked(id);
    if (id == kRefOrigin || id == kRefUser || id == kRefMachine)
        OnReferenceMode();
    else if (id == kFaceToFace)
        OnFaceToFace();
    else if (id == kShowWorkModels)
        OnShowWorkModels();
}

void CSetWrkJigDlg::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    if (id == kTabs) {
        // what was typed into the page left becomes a step of its own
        if (CWrkJigChuckDlg* left = ShownPage(); left && left->ApplyFocusedEdit())
            UpdateItemPreview(m_curTab, false);
        if (CWorkDlg* left = ShownStockPage())
            left->CheckModelSettings(); // the user is told, and the nearer limit is kept
        // This must come after the two steps above, which work on the page still shown and on the
        // old m_curTab.
        SelectTab(index);
    }
    else if (id == kUnit)
        OnUnitChange(index);
}

// ---- OK and Cancel ----------------------------------------------------------------------------

bool CSetWrkJigDlg::OfferCutStocks(int u)
{
    // Reads the unit's stocks from the engine, not from the pages, because the question concerns
    // stocks as they stand before WriteUnit replaces them. Returns false only when the user
    // cancels. A unit without stocks or a failed read has nothing to ask.
    tagGUIPackParams params{};
    const GuiWorkUnit unitBlock{params};
    guiGetWUDParamsWJ(u, &params);
    const int n = std::clamp(unitBlock.works(), 0, kMaxWorksPerUnit);
    std::vector<tagWrkJigInterface> works(static_cast<size_t>(n));
    if (n == 0 || guiGetWorkParamsWJ(u, n, works.data()) < 0)
        return true;
    for (const tagWrkJigInterface& work : works) {
        if (!guiIsModifiedStock(work.id))
            continue;
        const std::wstring question =
            TxLoadString(kTextCutStock) + L"(" + std::wstring(work.name, wcsnlen(work.name, kWrkNameChars)) + L")";
        const int answer = AfxMessageBox(question.c_str(), MB_YESNOCANCEL);
        if (answer == IDCANCEL)
            return false;
        // The answer No goes on without saving, and so does a Yes followed by an empty path.
        // Neither of them holds up OK.
        if (answer != IDYES || !m_services.chooseWorkFile)
            continue;
        const std::wstring path = m_services.chooseWorkFile(work.id);
        if (!path.empty())
            CSaveWrk(1).Save(work.id, path);
    }
    return true;
}

void CSetWrkJigDlg::WriteUnit(int u, std::array<int, 4>& renumbered)
{
    CWudData& unit = m_units[static_cast<size_t>(u)];
    // The unit's reference and the structure flag are sent before its items.
    guiSetWUDParamsWJ(u, unit.m_refMode, unit.m_userRef, m_structureChanged ? 1 : 0);
    const int current = m_curUnit;
    m_curUnit = u; // the positions convert from this unit's reference
    for (const auto& page : unit.m_pages) {
        if (!m_structureChanged && !page->IsModified())
            continue;
        tagWrkJigInterface record{};
        page->GetItem(record);
        // Goes back to the engine's origin, the reverse of the conversion in ReadUnits: -90 from a
        // user reference at 100 is written as 10.
        record.pos = ConvertPosition(record.pos, unit.m_refMode, kRefOriginMode);
        record.unit = u;
        const int kind = KindOf(*page);
        // Ids are handed out afresh per kind, counting on across the units. With two stocks in the
        // first unit they get 0 and 1, and the first stock of the second unit gets 2. A structure
        // change marks every unit as dirty in OnOK, so none is left out of the count.
        if (m_structureChanged)
            record.id = renumbered[static_cast<size_t>(kind)]++;
        if (kind == kItemWork)
            guiSetWorkParamsWJ(u, &record);
        else if (kind == kItemJig)
            guiSetJigParamsWJ(u, &record);
        else
            guiSetChuckParamsWJ(u, &record);
    }
    m_curUnit = current;
    m_applied = true;
}

bool CSetWrkJigDlg::CheckStockPages()
{
    for (int u = 0; u < static_cast<int>(m_units.size()); ++u) {
        const auto& pages = m_units[static_cast<size_t>(u)].m_pages;
        for (size_t i = 0; i < pages.size(); ++i) {
            auto* stock = DynamicDownCast<CWorkDlg>(pages[i].get());
            if (!stock || stock->CheckModelSettings())
                continue;
            // The offending stock is brought into view. If its unit is already shown, OnUnitChange
            // returns at once and only the tab changes.
            OnUnitChange(u);
            SelectTab(static_cast<int>(i));
            return false;
        }
    }
    return true;
}

void CSetWrkJigDlg::OnOK()
{
    if (!CheckStockPages())
        return; // the page shows the value it takes instead
    // One counter per kind, indexed by the kind itself. The kinds are 1 to 3, so four places are
    // needed and place 0 stays unused. It begins at zero with each OK.
    std::array<int, 4> renumbered{};
    for (int u = 0; u < static_cast<int>(m_units.size()); ++u) {
        const auto& pages = m_units[static_cast<size_t>(u)].m_pages;
        const bool dirty = m_structureChanged ||
                           std::any_of(pages.begin(), pages.end(), [](const auto& page) { return page->IsModified(); });
        if (!dirty)
            continue;
        // Asked before this unit is written, while the engine still has the cut stock under its
        // old id.
        if (!OfferCutStocks(u))
            return; // the user stays in the dialog
        WriteUnit(u, renumbered);
    }
    // Edited work coordinates reach the engine here and not when their own window closes, so
    // cancelling the set-up drops them.
    if (m_workCoords.IsModified())
        m_workCoords.SaveToEngine();
    ClosePreview();
    EndDialog(IDOK);
}

void CSetWrkJigDlg::OnWorkCoordinates()
{
    // The marker follows the chosen row while the window is open. The flag is set before the first
    // update, which would otherwise remove the marker, and cleared before the last one, which then
    // does so.
    m_workCoords.m_onChosenRow = [this] { UpdateWorkCoordMarker(); };
    m_coordsOpen = true;
    UpdateWorkCoordMarker();
    m_workCoords.DoModal();
    m_coordsOpen = false;
    m_workCoords.m_onChosenRow = nullptr;
    if (CWrkJigChuckDlg* page = ShownPage())
        HandWorkCoordinates(*page);
    UpdateWorkCoordMarker();
}

CSetWrkJigDlg::CoordMarker::~CoordMarker()
{
    // The marker's point and axis live in the engine, so resetting m_pCoordMarker is what removes
    // them. The struct keeps the preview's id for that and must be dropped while that preview
    // still exists.
    guiDestroyPreviewPoint(preview, kCoordMarker);
    guiDestroyPreviewAxis(preview, kCoordMarker);
}

void CSetWrkJigDlg::UpdateWorkCoordMarker()
{
    const long preview = m_preview.PreviewId();
    if (!m_coordsOpen || preview < 0) {
        if (m_pCoordMarker) {
            m_pCoordMarker.reset();
            InvalidatePreview();
        }
        return;
    }
    // The point and axis are created once and then moved under the same id with each chosen row.
    if (!m_pCoordMarker) {
        const txpos zero{};
        guiCreatePreviewPoint(preview, kCoordMarker, &zero, L"", 0);
        guiSetPreviewPointColor(preview, kCoordMarker, 255, 0, 0);
        guiCreatePreviewAxis(preview, kCoordMarker, 255, 0, 0, 255, 0, 0, 255, 0, 0);
        m_pCoordMarker.reset(new CoordMarker{preview});
    }
    tagGUIPackParams block{};
    m_workCoords.GetSelectedCoord(&block);
    const TxWorkCoordRow row{block};
    // the coordinate plus its shift, as the run takes it
    const txpos position{row.point(0) + row.shift(0), row.point(1) + row.shift(1), row.point(2) + row.shift(2)};
    const txpos rotation{row.rotation(0), row.rotation(1), row.rotation(2)};
    const txpos point = ConvertPosition(guiPreviewWorkCoord(position, rotation), kRefOriginMode, CurrentUnit().m_refMode);
    guiSetPreviewAxisOrigin(preview, kCoordMarker, &point);
    guiSetPreviewWorkCoordAxisRotate(preview, kCoordMarker, rotation);
    guiCreatePreviewPoint(preview, kCoordMarker, &point, row.name(), 1);
    InvalidatePreview();
}

// ---- face to face ------------------------------------------------------------------------------

void CSetWrkJigDlg::OnFaceToFace()
{
    // Switching the option either way forgets a first face already picked, so the next pick starts
    // a new pair. Switching it off also takes the arrow away.
    m_pickState = 0;
    if (!Control(kFaceToFace).checked && m_preview.PreviewId() >= 0) {
        guiDestroyPreviewArrow(m_preview.PreviewId(), kPickArrow);
        InvalidatePreview();
    }
}

void CSetWrkJigDlg::FormPreviewClicked(UINT id, int x, int y)
{
    if (id != kPreview || m_preview.PreviewId() < 0 || !Control(kFaceToFace).checked)
        return;
    if (guiPickTxView(m_preview.PreviewId(), kPickFacets, x, y) > 0)
        OnPreviewPick();
}

void CSetWrkJigDlg::OnPreviewPick()
{
    const long preview = m_preview.PreviewId();
    long kind = 0, facet = -1;
    txpos point{}, normal{};
    if (guiGetPreviewPickInfo(preview, &kind, &facet, &point, &normal) != 0 || kind != kPickKindFacet)
        return;
    CWudData& unit = CurrentUnit();
    // The first pick chooses the item to move and keeps its point and normal. It must hit an
    // item's body or jaws, so the machine component is ignored here. The second pick has no such
    // test, and an item can be set against the component.
    if (m_pickState == 0) {
        const auto found = std::find_if(unit.m_pages.begin(), unit.m_pages.end(), [facet](const auto& page) {
            return page->m_nPreviewId == facet || page->m_nJawPreviewId == facet;
        });
        if (found == unit.m_pages.end())
            return;
        m_pickState = 1;
        m_pickItem = static_cast<int>(found - unit.m_pages.begin());
        m_pickPoint = point;
        m_pickNormal = normal;
        const CWrkJigChuckDlg& page = **found;
        // Half the mean edge of the item's box: a 100 mm cube gives 300 / 6 = 50.
        const double length = ((page.m_ptMax.x - page.m_ptMin.x) + (page.m_ptMax.y - page.m_ptMin.y) +
                               (page.m_ptMax.z - page.m_ptMin.z)) / 6;
        guiSetPreviewArrow(preview, kPickArrow, point, normal, &length, 0);
        guiSetPreviewArrowColor(preview, kPickArrow, 0, 255, 0);
        SelectTab(m_pickItem);
        return;
    }
    // The arrow and the state are cleared before the result is known, so after faces that don't
    // fit the user starts again with a first face.
    guiDestroyPreviewArrow(preview, kPickArrow);
    m_pickState = 0;
    txpos move{};
    // The index is tested again because items may have been removed between the two picks.
    if (m_pickItem < 0 || m_pickItem >= static_cast<int>(unit.m_pages.size()) ||
        guiGetFaceToFaceDist(&m_pickPoint, &m_pickNormal, &point, &normal, &move) != 1) {
        AfxMessageBox(kTextFacesNotParallel, MB_ICONERROR);
        InvalidatePreview();
        return;
    }
    CWrkJigChuckDlg& page = *unit.m_pages[static_cast<size_t>(m_pickItem)];
    tagWrkJigInterface record{};
    page.GetItem(record);
    record.pos = plus(record.pos, move);
    page.SetItem(record, TRUE);
    page.m_bModified = 1;
    UpdateItemPreview(m_pickItem, false);
    SelectTab(m_pickItem);
}

void CSetWrkJigDlg::OnCancel()
{
    // Closes the preview without writing anything. The changes held in the pages and in the work
    // coordinates go with the dialog.
    ClosePreview();
    EndDialog(IDCANCEL);
}
