// The holder optimisation dialogs.
#include "optimisation/opt_holder_dlg.h"

#include <cwchar>
#include <iterator>

#include "app/app_strings.h"
#include "filedlg/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_files_views.h"
#include "gui_holder_opt.h"
#include "gui_holder_opt_views.h"
#include "gui_report_views.h"
#include "gui_tools.h"
#include "gui_tools_views.h"
#include "gui_view.h"
#include "image_list.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "foundation/tool_kinds.h"
#include "toolparts/tool_pictures.h"

namespace {

using H = COptHolder;
using S = COptHolderSelect;
constexpr UINT kTextTitle = 21750, kTextLevel = 21751, kTextHolder = 21752, kTextName = 21753,
               kTextRequired = 21754, kTextFurther = 21755, kTextNear = 21756, kTextApply = 21757,
               kTextMargin = 21758, kTextShowUsed = 21759, kTextShowNear = 21760, kTextUpdate = 21761,
               kTextReport = 21762, kTextReset = 21763, kTextResultFile = 21764,
               kTextClose = 21766, kTextApplied = 40068, kTextToolColumn = 21767, kTextKindColumn = 21768,
               kTextLengthColumn = 21769, kTextHolderColumn = 21770, kTextCommentColumn = 21771;
constexpr UINT kTextSelectTitle = 21780, kTextOwnHolder = 21781, kTextBest = 21782, kTextGiven = 21783,
               kTextBestCount = 21784, kTextItems = 21785, kTextChosen = 21786;
constexpr UINT kLevelTitles[] = {1893, 1894, 1895};
constexpr UINT kRowLabels[] = {1906, 1909, 1912, 1915, 1918};
constexpr UINT kRowTexts[] = {kTextHolder, kTextName, kTextRequired, kTextFurther, kTextNear};
constexpr int kFileKindHolderResult = 14;
// The holder report's first item, the row number.
constexpr int kReportRowItem = 0;
// The tool's entry in channel 0's list: its number, kind, length, holder and comment.
constexpr uint32_t kToolFields = 0x100010F, kHolderField = 0x100, kSetHolderAndLength = 0x1000100;

#include "optimisation/opt_holder_dlg.txres.inc"

// Fixed to four decimals: 12.34567 becomes 12.3457. Apply reads the length back from such a text,
// so the tool gets the rounded value, not the one calculated.
std::wstring number4(double value)
{
    wchar_t text[64];
    std::swprintf(text, std::size(text), L"%.4lf", value);
    return text;
}

// Text without a leading number gives 0, so an empty combo box counts as holder 0.
long integerOf(const std::wstring& text) { return std::wcstol(text.c_str(), nullptr, 10); }

// The current candidate of the engine; false without one.
bool currentCandidate(tagGUIPackParams& block)
{
    // The candidate is the one that guiSetNextHolderCmp last stepped to, so callers have to step
    // first.
    block = tagGUIPackParams{};
    return guiGetCurHolderCmpData(&block) == 0;
}

// Turns an index of the holder optimisation's tools into the tool number that the tool list is
// searched by. The two must not be mixed; callers treat a negative number as no tool.
long toolNumberOf(int toolIndex)
{
    tagGUIPackParams block{};
    guiGetSafeHolderData(toolIndex, &block);
    return GuiSafeHolder{block}.tool();
}

// The tool's entry of channel 0's list with the groups of the mask; false when it has none.
bool toolEntry(long number, uint32_t mask, tagGUIPackParams& block)
{
    block = tagGUIPackParams{};
    // The order matters: the first call makes the tool the engine's current entry and the second
    // reads the current entry. A negative number stops before either, leaving the engine's
    // position alone.
    return number >= 0 && guiSetNextToolItem(0, 3, number, nullptr) == 0 &&
           guiGetCurToollistData(mask, &block, nullptr, nullptr, nullptr) >= 0;
}

std::wstring comboText(CTxFormDialog& form, UINT id)
{
    // An empty text stands for no selection or an index beyond the items.
    const TxFormControl& combo = form.Control(id);
    return combo.selection >= 0 && static_cast<size_t>(combo.selection) < combo.items.size()
               ? combo.items[static_cast<size_t>(combo.selection)]
               : std::wstring();
}

// The dialog's button icons, a strip of 15 images on red: the first, an opened folder, is
// the open button's; the others are left empty. Bitmap 377 holds 16 x 16 images, 378 the
// same pictures at 24 x 24 for the application's alternative image set.
constexpr UINT kButtonIcons = 377, kLargeButtonIcons = 378;
constexpr int kIconSize = 16, kLargeIconSize = 24, kIconCount = 15;
constexpr COLORREF kIconMask = RGB(255, 0, 0);

TxBitmap buttonIcons(int size)
{
    TxBitmap strip;
    // The whole strip starts in the mask colour, so whatever is not painted below stays
    // transparent once the image list is made with that mask.
    strip.pixels = TxPixels(size * kIconCount, size, kIconMask);
    // the folder is drawn on a 16-unit grid, scaled to the image
    const auto at = [size](int l, int t, int r, int b) {
        // Integer division rounds down. At size 24 the tab's 1, 3, 7, 5 becomes 1, 4, 10, 7; at
        // size 16 the numbers stay as they are.
        return TxRect{l * size / kIconSize, t * size / kIconSize, r * size / kIconSize, b * size / kIconSize};
    };
    const COLORREF edge = RGB(120, 90, 20), back = RGB(230, 190, 80), front = RGB(250, 215, 110);
    // Painted from back to front, with each fill inset one grid unit into its edge rectangle, so
    // that a border is left and the opened front covers the back.
    strip.pixels.FillRect(at(1, 3, 7, 5), edge);   // the tab
    strip.pixels.FillRect(at(1, 4, 14, 14), edge); // the back
    strip.pixels.FillRect(at(2, 5, 13, 13), back);
    strip.pixels.FillRect(at(3, 8, 15, 14), edge); // the opened front
    strip.pixels.FillRect(at(4, 9, 14, 13), front);
    return strip;
}

// The strip of the image set the application shows.
UINT enterButtonIcons()
{
    // The static's initialiser runs once per process, so the bitmaps are entered once however
    // often the dialog opens.
    static const bool entered = [] {
        AfxAddBitmap(kButtonIcons, buttonIcons(kIconSize));
        AfxAddBitmap(kLargeButtonIcons, buttonIcons(kLargeIconSize));
        return true;
    }();
    (void)entered;
    // Asked at each call, unlike the bitmaps, so a dialog opened after a change of image set gets
    // the matching strip.
    auto* app = DynamicDownCast<CTxshellApp>(AfxGetApp());
    return app && app->m_bAltImageSet ? kLargeButtonIcons : kButtonIcons;
}

} // namespace

// ---- COptHolder -----------------------------------------------------------------------

COptHolder::COptHolder(std::function<void()> showErrors, std::function<void()> report, CWnd* parent)
    : TxDynamic(IDD_OPT_HOLDER, parent), m_showErrors(std::move(showErrors)), m_report(std::move(report))
{
    // Filled before the previews below are built with it. The lambda looks at m_showErrors when it
    // is called, so a dialog made without an error callback stays silent.
    m_services.showErrors = [this] {
        if (m_showErrors)
            m_showErrors();
    };
    for (UINT id : kPreviews)
        m_previews.push_back(std::make_unique<TxToolPreview>(*this, id, kPreviewKind, m_services));
}

COptHolder::~COptHolder()
{
    // Both switches are held by the engine and would outlast the dialog, so they are turned off
    // however it was closed.
    guiSetPreviewOptShowUsed(0);
    guiSetPreviewOptShowNear(0);
}

const TxMessageMap* COptHolder::GetThisMessageMap()
{
    return msgmap::Chain<COptHolder, CTxFormDialog>({
        msgmap::OnMessage<&COptHolder::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&COptHolder::OnListClick>(UM_LIST_CLICK),
    });
}

std::wstring COptHolder::FormOkText() { return TxshellString(kTextClose); }

BOOL COptHolder::OnInitDialog()
{
    // Comes before the lists are filled, since they are read from the engine's holder
    // optimisation.
    guiInitOptHolder();
    CTxImageList icons;
    if (icons.CreateFromResource(enterButtonIcons(), kIconCount, kIconMask))
        SetImage(kOpen, icons, 0);
    for (int k = 0; k < kLevels; ++k)
        Control(kLevelTitles[k]).text = TxshellString(kTextLevel) + std::to_wstring(k + 1);
    m_toolPictures.CreateFromBitmapGrid(TxToolPictures().KindStrip(), kPictureRows, kPictureColumns);
    CTxListCtrlEx& list = List(kToolList);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    const std::pair<UINT, int> columns[] = {{kTextToolColumn, 80},   {kTextKindColumn, 100},   {kTextLengthColumn, 100},
                                            {kTextHolderColumn, 80}, {kTextCommentColumn, 180}};
    for (size_t c = 0; c < std::size(columns); ++c)
        list.InsertColumn(static_cast<int>(c), TxshellString(columns[c].first).c_str(), columns[c].second);
    FillToolList();
    FillHolderCombos();
    Control(kMargin).text = number4(m_dMargin);
    ShowHolderLevels(m_nTool, -1);
    tagGUIPackParams path{};
    // The block carries the question and the answer: the file kind goes in, and the path is read
    // from the same block after the call.
    GuiRegisteredPath{path}.kind() = kFileKindHolderResult;
    guiGetPathName(&path);
    Control(kResultFile).text = GuiRegisteredPath{path}.path();
    const BOOL result = CTxFormDialog::OnInitDialog();
    // Repeats the filling for the first row and also tells the engine which tool to preview. With
    // no rows it returns at once, and the dialog stays as the calls above left it.
    ChooseRow(0);
    for (auto& preview : m_previews)
        if (preview->Open()) // a failed one showed the error list and stays empty
            FrontView(*preview);
    // ChooseRow fitted the previews before they were opened, so they are fitted again now that
    // each opened one has its front view.
    for (auto& preview : m_previews)
        preview->Fit();
    return result;
}

// Keeps the tools that pass the engine's check, have a readable first candidate and stand in
// channel 0's list. A row holds the tool's index, not its number: if tool 1 of 0, 1 and 2 drops
// out, the rows are 0 and 2, and row 1 means tool 2.
void COptHolder::FillToolList()
{
    m_rows.clear();
    tagGUIPackParams block{};
    for (long i = 0; i < guiGetOhToolCnt(); ++i) {
        // The test also moves the engine's candidate position, so code that walks the candidates
        // has to begin again with step 1.
        if (guiCheckOptHolder(i) != 1 || guiSetNextHolderCmp(i, 1) != 0 || !currentCandidate(block))
            continue;
        if (toolEntry(toolNumberOf(static_cast<int>(i)), kToolFields, block))
            m_rows.push_back(static_cast<int>(i));
    }
    // Only the count is given to the list; it asks for each cell's text through OnCellInfo.
    List(kToolList).SetItemCountEx(static_cast<int>(m_rows.size()));
}

std::wstring COptHolder::CellText(int row, int column) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return {};
    tagGUIPackParams block{};
    // Read from the engine for every cell and not cached, so a holder or length just applied shows
    // as soon as the cell is drawn again.
    if (!toolEntry(toolNumberOf(m_rows[static_cast<size_t>(row)]), kToolFields, block))
        return {};
    const GuiToolEntry tool{block};
    switch (column) {
    case 0: return std::to_wstring(tool.number());
    case 1: {
        std::wstring name;
        GetToolKindName(tool.kind(), name);
        return name;
    }
    case 2: return number4(tool.length());
    case 3: return std::to_wstring(tool.holder());
    case 4: return tool.comment();
    default: return {};
    }
}

bool COptHolder::CellPicture(int row, int& pictureRow, int& pictureColumn) const
{
    // Both stay at -1 when no picture is found.
    pictureRow = pictureColumn = -1;
    tagGUIPackParams block{};
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size() ||
        !toolEntry(toolNumberOf(m_rows[static_cast<size_t>(row)]), kToolFields, block))
        return false;
    const int colour = GuiToolEntry{block}.cutColour(), kind = GetToolKindIndex(GuiToolEntry{block}.kind());
    if (kind < 0 || kind >= kPictureColumns)
        return false;
    // A colour outside the range falls back to the first row, whereas an unknown kind above gives
    // no picture at all.
    pictureRow = colour >= 0 && colour < kPictureCutColours ? colour : 0;
    pictureColumn = kind;
    return true;
}

LRESULT COptHolder::OnCellInfo(WPARAM, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    cell->strText = CellText(cell->nItem, cell->nSubItem);
    // CellPicture writes the position straight into the cell. The image list is attached only when
    // it succeeds, and only in the first column.
    if (cell->nSubItem == 0 && CellPicture(cell->nItem, cell->nImageRow, cell->nImage))
        cell->pImageList = &m_toolPictures;
    return 0;
}

LRESULT COptHolder::OnListClick(WPARAM, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    // A click beside the rows keeps the present tool.
    if (click && click->nItem >= 0)
        ChooseRow(click->nItem);
    return 0;
}

// Makes the row's tool the current one for the combo boxes, the level fields and the previews.
void COptHolder::ChooseRow(int row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return;
    List(kToolList).SelectItem(row);
    m_nTool = m_rows[static_cast<size_t>(row)];
    // Has to come before ShowHolderLevels, which takes each level's holder from the combo box
    // text.
    FillHolderCombos();
    ShowHolderLevels(m_nTool, -1);
    guiSetPreviewOptHolderSafe(m_nTool);
    // The engine is given the tool twice, by index in the call above and by number in the one
    // below.
    const long number = toolNumberOf(m_nTool);
    guiSetPreviewOptHolderTool(number);
    tagGUIPackParams entry{};
    // A tool without an entry leaves the used holder of the previews as it was.
    if (toolEntry(number, kHolderField, entry))
        guiSetPreviewOptHolderUsed(GuiToolEntry{entry}.holder());
    // another tool has other sizes: each preview is fitted to it
    for (auto& preview : m_previews)
        preview->Fit();
}

void COptHolder::FillHolderCombos()
{
    std::vector<std::wstring> holders;
    tagGUIPackParams block{};
    // Step 1 goes to the tool's first candidate and step 2 to each following one; a nonzero result
    // ends the walk.
    for (long step = 1; guiSetNextHolderCmp(m_nTool, step) == 0; step = 2)
        if (currentCandidate(block) && GuiHolderCandidate{block}.holder() >= 0)
            holders.push_back(std::to_wstring(GuiHolderCandidate{block}.holder()));
    for (int k = 0; k < kLevels; ++k) {
        SetItems(kHolders[k], holders);
        const int count = static_cast<int>(holders.size());
        // with fewer candidates than levels, a level shows the first one
        Control(kHolders[k]).selection = count == 0 ? -1 : count > k ? k : 0;
    }
}

// Fills the fields of one level, or of all when level is negative, and gives the same values to
// the engine's previews. It walks the candidates once and matches them by holder number to what
// the combo boxes show.
void COptHolder::ShowHolderLevels(int tool, int level)
{
    if (guiCheckOptHolder(tool) != 1) {
        // Only greys the controls; the texts of the tool shown before stay in them.
        EnableHolderLevels(false);
        return;
    }
    long holders[kLevels];
    double lengths[kLevels] = {}, xs[kLevels] = {}, ys[kLevels] = {};
    for (int k = 0; k < kLevels; ++k)
        holders[k] = integerOf(comboText(*this, kHolders[k]));
    const auto shown = [level](int k) { return level < 0 || level == k; };
    tagGUIPackParams block{};
    // A view onto the block, not a copy: each currentCandidate call refills the block, and the
    // same object then reads the new candidate.
    const GuiHolderCandidate candidate{block};
    for (long step = 1; guiSetNextHolderCmp(tool, step) == 0; step = 2) {
        if (!currentCandidate(block))
            continue;
        for (int k = 0; k < kLevels; ++k) {
            // There is no break after a match, because several levels may show the same holder and
            // each has to be filled.
            if (!shown(k) || holders[k] != candidate.holder())
                continue;
            // The margin is added to what the candidate requires: 45.5 with a margin of 2 shows
            // 47.5000, and that is the length Apply would set.
            lengths[k] = candidate.requiredLength() + m_dMargin;
            Control(kLengths[k]).text = number4(lengths[k]);
            double value = 0;
            // The near point depends on the length, so it is asked for with the margin already
            // included.
            guiGetOptHolderNearPoint(holders[k], tool, lengths[k], &value, &xs[k], &ys[k]);
            Control(kNear[k]).text = number4(value);
            Control(kFurther[k]).text = number4(candidate.holderLength());
            Control(kNames[k]).text = candidate.name();
        }
    }
    for (int k = 0; k < kLevels; ++k) {
        if (!shown(k))
            continue;
        EnableHolderLevels(true);
        // A level whose holder matched no candidate is still handed over, with length and near
        // point at 0, so no values of an earlier tool remain in the preview.
        guiSetPreviewOptHolder(k, holders[k]);
        guiSetPreviewOptUnderneck(k, lengths[k]);
        guiSetPreviewOptHolderNearPoint(k, xs[k], ys[k]);
    }
}

// Switches all levels together. The tool list and the open button are left out, so another tool or
// result file can still be chosen while the rest is greyed.
void COptHolder::EnableHolderLevels(bool on)
{
    for (UINT id : kRowLabels)
        Control(id).enabled = on;
    for (const auto& ids : {kHolders, kNames, kLengths, kFurther, kNear, kApply})
        for (UINT id : ids)
            Control(id).enabled = on;
    for (UINT id : {kShowUsed, kShowNear, kUpdate, kMargin, kReport, kReset})
        Control(id).enabled = on;
}

void COptHolder::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    for (int k = 0; k < kLevels; ++k)
        if (id == kHolders[k]) {
            // Only the changed level is worked out again; the other levels keep their texts and
            // their view.
            ShowHolderLevels(m_nTool, k);
            m_previews[static_cast<size_t>(k)]->Fit();
        }
}

void COptHolder::OnButton(UINT id)
{
    // The apply buttons form an array with one per level, so they are searched here and not listed
    // as cases.
    for (int k = 0; k < kLevels; ++k)
        if (id == kApply[k]) {
            Apply(k);
            return;
        }
    switch (id) {
    case kUpdate:
        guiSetPreviewOptShowUsed(Control(kShowUsed).checked ? 1 : 0);
        guiSetPreviewOptShowNear(Control(kShowNear).checked ? 1 : 0);
        // The margin is taken over only at this button: a number typed but not updated affects
        // neither the lengths nor the report. Text that is no number gives 0.
        m_dMargin = std::wcstod(Control(kMargin).text.c_str(), nullptr);
        // Writes the length of each level that has a matching candidate afresh, replacing what its
        // field held.
        ShowHolderLevels(m_nTool, -1);
        RepaintPreviews();
        break;
    case kReport:
        // The selection dialog stores its choices in the engine at OK, so the margin and the
        // report follow only after that.
        if (COptHolderSelect(this).DoModal() == IDOK) {
            guiSetOptHolderMarginZ(m_dMargin);
            if (m_report)
                m_report();
        }
        break;
    case kReset:
        guiResetOptHolder();
        // EndDialog does not pass through OnOK or OnCancel, which otherwise close the previews.
        EndPreviews();
        EndDialog(IDOK);
        break;
    case kOpen: OpenResultFile(); break;
    default: break;
    }
}

void COptHolder::Apply(int level)
{
    const long holder = integerOf(comboText(*this, kHolders[level]));
    // The length comes from the field and not from the candidate, so what is shown is what is
    // applied.
    const double length = std::wcstod(Control(kLengths[level]).text.c_str(), nullptr);
    ApplyHolderToTool(m_nTool, length, holder);
    FillToolList();
    // The tool's entry now names this holder, so the previews are told of it before they are
    // painted again.
    guiSetPreviewOptHolderUsed(holder);
    RepaintPreviews();
}

// Changes the holder and length of the tool in channel 0's list and confirms it with a message. It
// returns without one when the index gives no tool number or the list has no such tool.
void ApplyHolderToTool(int toolIndex, double length, long holder)
{
    const long number = toolNumberOf(toolIndex);
    if (number < 0 || guiSetNextToolItem(0, 3, number, nullptr) != 0)
        return;
    // Prepares the entry before it is set; the tool search above has already made it the current
    // one.
    guiInitCurToollistData();
    tagGUIPackParams block{};
    GuiToolEntry{block}.holder() = static_cast<int32_t>(holder);
    GuiToolEntry{block}.length() = length;
    // The mask names the holder and the length alone, so the zeros in the rest of the block do not
    // overwrite the tool's other values.
    guiSetCurToollistData(kSetHolderAndLength, &block, nullptr, nullptr, nullptr);
    // For tool 7 the text starts with T7, then an empty line, then the confirmation.
    const std::wstring text = L"T" + std::to_wstring(number) + L"\r\n\r\n" + TxshellString(kTextApplied);
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION, kTextApplied);
}

void COptHolder::OpenResultFile()
{
    CTxFileDialog dialog(TRUE, this, kFileKindHolderResult, 0, FALSE, -1);
    dialog.LoadInitialFolder();
    if (dialog.DoModal() != IDOK)
        return;
    std::wstring path = dialog.GetPathName();
    if (guiFileOpenHop(path.c_str()) < 0) {
        if (m_showErrors)
            m_showErrors();
        // A failed opening does not return: the field is emptied and everything below is read
        // again from what the engine then holds.
        path.clear();
    }
    Control(kResultFile).text = path;
    FillToolList();
    // The old index may mean another tool in the new results, or none, so it is replaced before
    // the combo boxes and levels are read with it.
    m_nTool = m_rows.empty() ? 0 : m_rows.front();
    FillHolderCombos();
    Control(kMargin).text = number4(m_dMargin);
    ShowHolderLevels(m_nTool, -1);
    // Selects the row and passes the tool to the previews; with an empty list it does nothing, and
    // the calls above have already set the fields.
    ChooseRow(0);
    ShowStatesAgain();
    RepaintPreviews();
}

void COptHolder::RepaintPreviews()
{
    for (UINT id : kPreviews)
        RedrawPreview(id);
}

void COptHolder::FrontView(const TxToolPreview& preview)
{
    // the tool and the holders are side profiles: seen from the front they show their true
    // diameters and lengths
    guiSetPlaneTxView(preview.Number(), kFrontPlane);
}

void COptHolder::EndPreviews()
{
    for (auto& preview : m_previews)
        preview->Close();
}

void COptHolder::OnPreviewPaint(UINT id, PlatDrawSurface& surface)
{
    // Every preview is offered the paint together with the control's id, which tells it whether
    // the surface is its own.
    for (auto& preview : m_previews)
        preview->Paint(id, surface);
}

void COptHolder::FormSurface(UINT id, PlatDrawSurface* surface)
{
    CTxFormDialog::FormSurface(id, surface);
    // A preview that reports a changed surface is turned to the front and fitted again; the others
    // keep their view.
    for (auto& preview : m_previews)
        if (preview->SurfaceChanged(id, surface)) {
            FrontView(*preview);
            preview->Fit();
        }
}

void COptHolder::OnOK()
{
    // The previews are closed while the dialog is still there, before the base class ends it.
    EndPreviews();
    CTxFormDialog::OnOK();
}

void COptHolder::OnCancel()
{
    EndPreviews();
    CTxFormDialog::OnCancel();
}

// ---- COptHolderSelect -------------------------------------------------------------------

COptHolderSelect::COptHolderSelect(CWnd* parent) : TxDynamic(IDD_OPT_HOLDER_SELECT, parent) {}

const TxMessageMap* COptHolderSelect::GetThisMessageMap()
{
    return msgmap::Chain<COptHolderSelect, CTxFormDialog>({
        msgmap::OnMessage<&COptHolderSelect::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&COptHolderSelect::OnListClick>(UM_LIST_CLICK),
    });
}

BOOL COptHolderSelect::OnInitDialog()
{
    for (size_t i = 0; i < kGiven.size(); ++i)
        Control(kGiven[i]).text = TxshellString(kTextGiven) + std::to_wstring(i + 1);
    tagGUIPackParams items{};
    // Starts from the report items the engine holds now, which OnOK writes back.
    guiGetOptHolderReportItem(&items);
    // The row number always leads the report, and the other items follow in their own
    // order: the chosen list keeps itself sorted, so its order buttons have nothing to do.
    m_chooser.m_nPinnedItem = kReportRowItem;
    m_chooser.m_bSortChosen = 1;
    for (UINT id : {CSelectItem::kUp, CSelectItem::kDown})
        Control(id).visible = false;
    // Comes after the pinned item and the sorting are set, so the chooser already has both rules
    // when it receives the items.
    m_chooser.SetItems(&items);
    const std::pair<UINT, UINT> lists[] = {{CSelectItem::kAvailable, kTextItems}, {CSelectItem::kChosen, kTextChosen}};
    for (const auto& [id, heading] : lists) {
        CTxListCtrlEx& list = List(id);
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list.InsertColumn(0, TxshellString(heading).c_str(), 180);
    }
    ShowRows();
    SetItems(kBestCount, {L"1", L"2", L"3"});
    Control(kBestCount).selection = 0;
    std::vector<std::wstring> holders;
    tagGUIPackParams holder{};
    // Walks the engine's whole holder list, not one tool's candidates: step 1 is the first holder,
    // step 2 each next. Entries that cannot be read or have a negative number are left out.
    for (long step = 1; guiSetNextHolderItem(0, step, 0) == 0; step = 2) {
        holder = tagGUIPackParams{};
        if (guiGetCurHolderlistData(1, &holder, nullptr) >= 0 && GuiHolderEntry{holder}.number() >= 0)
            holders.push_back(std::to_wstring(GuiHolderEntry{holder}.number()));
    }
    for (UINT id : kGivenNumbers) {
        SetItems(id, holders);
        Control(id).selection = holders.empty() ? -1 : 0;
    }
    Control(kOwnHolder).checked = true;
    // Called once the ticks are set, since each number box is enabled according to its own tick.
    Enable();
    return CTxFormDialog::OnInitDialog();
}

// A number can be chosen only while its option is ticked. FormClicked calls this after every
// click, so the boxes follow the ticks.
void COptHolderSelect::Enable()
{
    Control(kBestCount).enabled = Control(kBest).checked;
    for (size_t i = 0; i < kGiven.size(); ++i)
        Control(kGivenNumbers[i]).enabled = Control(kGiven[i]).checked;
}

void COptHolderSelect::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    Enable();
}

LRESULT COptHolderSelect::OnCellInfo(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    for (UINT id : {CSelectItem::kAvailable, CSelectItem::kChosen}) {
        // The message names its list by the control's address, so that is compared to find out
        // which of the two is asking.
        if (reinterpret_cast<WPARAM>(&List(id)) != list)
            continue;
        const std::vector<int>& rows = m_chooser.Rows(id);
        if (cell->nItem >= 0 && static_cast<size_t>(cell->nItem) < rows.size()) {
            tagGUIPackParams names{};
            m_chooser.GetItems(&names);
            // The row leads to an item index and the index to the name, so moving an item between
            // the lists needs no copied texts.
            cell->strText = GuiReportItems{names}.name(rows[static_cast<size_t>(cell->nItem)]);
        }
    }
    return 0;
}

LRESULT COptHolderSelect::OnListClick(WPARAM list, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    // A click beside the rows passes an empty selection and so clears it, unlike in the tool list,
    // where the tool stays chosen.
    for (UINT id : {CSelectItem::kAvailable, CSelectItem::kChosen})
        if (reinterpret_cast<WPARAM>(&List(id)) == list)
            m_chooser.Select(id, click->nItem >= 0 ? std::vector<int>{click->nItem} : std::vector<int>{});
    return 0;
}

void COptHolderSelect::OnButton(UINT id)
{
    // Every button id goes to the chooser. The row counts are set afterwards because a move
    // changes both lists.
    m_chooser.OnButton(id);
    ShowRows();
}

void COptHolderSelect::ShowRows()
{
    for (UINT id : {CSelectItem::kAvailable, CSelectItem::kChosen})
        List(id).SetItemCountEx(static_cast<int>(m_chooser.Rows(id).size()));
}

void COptHolderSelect::OnOK()
{
    UpdateData(true);
    tagGUIPackParams items{};
    m_chooser.GetItems(&items);
    guiSetOptHolderReportItem(&items);
    // an unticked choice still carries the number its combo box shows
    tagGUIPackParams block{};
    // The info is a view onto the block, so the assignments below fill the block that is handed to
    // the engine.
    const GuiHolderReportInfo info{block};
    info.ownHolder() = Control(kOwnHolder).checked ? 1 : 0;
    info.best() = Control(kBest).checked ? 1 : 0;
    for (size_t i = 0; i < kGiven.size(); ++i) {
        info.given(static_cast<int>(i)) = Control(kGiven[i]).checked ? 1 : 0;
        // With no holders in the list the combo box text is empty and the number becomes 0.
        info.givenHolder(static_cast<int>(i)) = static_cast<int32_t>(integerOf(comboText(*this, kGivenNumbers[i])));
    }
    // The box offers the texts 1 to 3, and the text itself is converted, not the selection index,
    // which would be one too low.
    info.bestCount() = static_cast<int32_t>(integerOf(comboText(*this, kBestCount)));
    guiSetOptHolderReportInfo(&block);
    // The IDOK result is what makes COptHolder pass on its margin and run the report.
    EndDialog(IDOK);
}
