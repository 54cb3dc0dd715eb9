// The attachment dialog as a form: one label and one value field per row of the kind.
#include "tooldlg/tool_indexhead_dlg.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "foundation/shell_status.h"
#include "gui_attach.h"
#include "gui_attach_views.h"
#include "gui_engine.h"
#include "gui_tools.h"
#include "gui_view.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "toolparts/tool_pictures.h"
#include "tooldlg/tool_setting_dlg.h"

namespace {

using S = CIndexheadShape;
// Edits one attachment as a block of numbers and texts. SetShapeParams unpacks a block into
// members, the form and the value list change them, and BuildShapeParams packs them again for the
// preview and for storing. The kind number decides which rows, files, picture and range checks
// apply. Register is the way into the lists; OnOK and the library buttons lead to it, and it
// checks before it stores. List rows and block positions differ for kinds 1 and 2, so the two
// conversions and checksOf have to change together.
constexpr UINT kTextTitle = 20000, kTextNumber = 20148, kTextName = 20149, kTextFile1 = 1889, kTextFile2 = 1890,
               kTextShapeFile = 20231, kTextSave = 20208, kTextClose = 20209, kTextContinuous = 2310,
               kTextToLibrary = 2426, kTextAbove = 20654, kTextTurn = 20655, kTextTilt = 20656,
               kTextNeedsFile = 29502, kTextOutOfRange = 40028, kTextLibOutOfRange = 29503, kTextInUse = 40002,
               kTextStored = 40003, kTextAttachment = 20072,
               kTextValueColumn = 31308, kTextBrowse = 21019;
// The value cells' background, the colour of a dialog's face.
constexpr COLORREF kButtonFace = RGB(0xF0, 0xF0, 0xF0);

#include "tooldlg/tool_indexhead_dlg.txres.inc"

// Kinds whose value 1 of the block is not used: the first value is stored ahead of it.
bool skipsSecond(int32_t kind) { return kind == 1 || kind == 2; }
// Kinds that keep their angle in the last value of the block.
bool hasAngle(int32_t kind)
{
    // The last value is number 10. Kinds 0x20000020 and 0x20000200 keep their row C in that same
    // place, so listing them here would let the angle overwrite it.
    return kind == 0x10000001 || kind == 0x10000002 || kind == 0x10000004 || kind == 0x10000008;
}

struct TxRangeCheck {
    int index;          // of the block's values
    const wchar_t* name;
    UINT message;
    double low, high;   // the bounds included; above `low` only for kTextAbove
};

// The index counts block values, not list rows. For kind 1 the row C is row 6 but block value 7,
// because block value 1 is skipped; for the other kinds that have checks, except 2, row and index
// agree. A kind without a case, such as 4 or 0x10000001, gets an empty list and passes.
std::vector<TxRangeCheck> checksOf(int32_t kind)
{
    // Only fills the upper bound of the kTextAbove entries; ValidateShapeParams does not compare
    // it for them.
    constexpr double kBig = 1e300;
    switch (kind) {
    case 1:
        return {{0, L"IX", kTextAbove, 1e-10, kBig}, {2, L"IZ", kTextAbove, 1e-10, kBig},
                {3, L"D1", kTextAbove, 1e-10, kBig}, {4, L"D2", kTextAbove, 1e-10, kBig},
                {5, L"H1", kTextAbove, 1e-10, kBig}, {6, L"H2", kTextAbove, 1e-10, kBig},
                {7, L"C", kTextTurn, 0, 360}};
    case 2:
        return {{0, L"D", kTextAbove, 1e-10, kBig}, {2, L"H1", kTextAbove, 1e-10, kBig},
                {3, L"H2", kTextAbove, 1e-10, kBig}, {4, L"B", kTextTilt, 0, 180}, {5, L"C", kTextTurn, 0, 360}};
    case 0x10000002:
        return {{0, L"W", kTextAbove, 1e-10, kBig}, {1, L"D", kTextAbove, 1e-10, kBig},
                {2, L"H", kTextAbove, 1e-10, kBig}, {6, L"B", kTextTilt, 0, 180}, {7, L"C", kTextTurn, 0, 360}};
    case 0x10000004:
        return {{0, L"D", kTextAbove, 1e-10, kBig}, {1, L"L", kTextAbove, 1e-10, kBig},
                {5, L"B", kTextTilt, 0, 180}, {6, L"C", kTextTurn, 0, 360}};
    case 0x20000008: case 0x20000010: case 0x20000080: case 0x20000100:
        return {{0, L"H1", kTextAbove, 1e-10, kBig}, {1, L"H2", kTextAbove, 1e-10, kBig},
                {2, L"C", kTextTurn, 0, 360}};
    case 0x20000020: case 0x20000200:
        return {{9, L"SB", kTextTilt, 0, 180}, {10, L"C", kTextTurn, 0, 360}};
    default: return {};
    }
}

} // namespace

// The owner becomes both the parent window and the window told about a stored entry. The services
// are kept by reference, so they have to outlive the dialog.
CIndexheadShape::CIndexheadShape(long channel, bool numberEditable, CWnd* owner, bool libMode,
                                 const TxToolServices& services)
    : TxDynamic(565, owner), m_pNotifyWnd(owner), m_nUnit(channel), m_bNumberEditable(numberEditable),
      m_bLibMode(libMode), m_services(services), m_wndPreview(*this, kPreview, kPreviewKind, services)
{
}

const TxMessageMap* CIndexheadShape::GetThisMessageMap()
{
    return msgmap::Chain<CIndexheadShape, CTxFormDialog>({
        msgmap::OnMessage<&CIndexheadShape::OnValueList<UM_LIST_CELLINFO>>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CIndexheadShape::OnValueList<UM_LIST_BEGINEDIT>>(UM_LIST_BEGINEDIT),
        msgmap::OnMessage<&CIndexheadShape::OnValueList<UM_LIST_ENDEDIT>>(UM_LIST_ENDEDIT),
    });
}

// OnValueList looks an edited row up here to choose between MovePreview and RebuildPreview. For
// kind 1 only row 6 (C) moves the attachment, while a new IX in row 0 changes the solid. A kind
// without a case gives an empty list, so each edit rebuilds. The row numbers follow the order of
// RowNames.
std::vector<int> CIndexheadShape::PlacementRows(int32_t kind)
{
    const auto upTo = [](int last) {
        std::vector<int> rows;
        for (int i = 0; i <= last; ++i)
            rows.push_back(i);
        return rows;
    };
    switch (kind) {
    case 1: return {6};
    case 2: return {4};
    case 4: case 64: return upTo(6);
    case 0x20000008: case 0x20000080: return upTo(2);
    case 0x20000010: case 0x20000100: return upTo(3);
    case 0x20000020: case 0x20000200: return upTo(10);
    default: return {};
    }
}

// Both kinds of a pair have the same rows, placement rows, picture, file count, title and range
// checks. A new pair therefore needs its second number in those switches too, or the dialog would
// lose its rows as soon as a STEP file is chosen.
int32_t CIndexheadShape::StepVariantOf(int32_t kind)
{
    switch (kind) {
    case 4: return 64;
    case 0x10000001: return 0x10000008;
    case 0x20000008: return 0x20000080;
    case 0x20000010: return 0x20000100;
    case 0x20000020: return 0x20000200;
    default: return kind;
    }
}

int CIndexheadShape::PictureOf(int32_t kind)
{
    switch (kind) {
    case 1: return 0;
    case 2: return 1;
    case 4: case 64: return 2;
    case 0x20000008: case 0x20000080: return 3;
    case 0x20000010: case 0x20000100: return 4;
    case 0x10000001: case 0x10000008: return 5;
    case 0x10000002: return 6;
    case 0x10000004: return 7;
    case 0x20000020: case 0x20000200: return 8;
    default: return kNoPicture;
    }
}

// The order is the storage order: row n shows and edits m_dParams[n]. No kind may have more than
// kRows names, and the extended kind 0x20000020 already uses all 11. An empty result hides the
// list.
std::vector<std::wstring> CIndexheadShape::RowNames(int32_t kind)
{
    switch (kind) {
    case 1: return {L"IX", L"IZ", L"D1", L"D2", L"H1", L"H2", L"C"};
    case 2: return {L"D", L"H1", L"H2", L"B", L"C"};
    case 4: case 64: return {L"IX", L"IY", L"IZ", L"I", L"J", L"K", L"C"};
    case 0x10000002: return {L"W", L"D", L"H", L"X", L"Y", L"Z", L"B", L"C"};
    case 0x10000004: return {L"D", L"L", L"X", L"Y", L"Z", L"B", L"C"};
    case 0x20000008: case 0x20000080: return {L"H1", L"H2", L"C"};
    case 0x20000010: case 0x20000100: return {L"H1", L"H2", L"C", L"DP"};
    case 0x20000020: case 0x20000200:
        return {L"X", L"Y", L"Z", L"U", L"V", L"W", L"TA", L"TB", L"TC", L"SB", L"C"};
    default: return {};
    }
}

int CIndexheadShape::FilesOf(int32_t kind)
{
    // This one bit covers the whole 0x20000000 family, STEP variants included: 0x20000080 contains
    // it and needs two files.
    if ((kind & 0x20000000) != 0)
        return 2;
    if (kind == 4 || kind == 64 || kind == 0x10000001 || kind == 0x10000008)
        return 1;
    return 0;
}

// The inverse of BuildShapeParams for the rows the kind shows. It changes members only, so
// controls already on screen keep their old contents until ShowKind and UpdateData(false) run.
void CIndexheadShape::SetShapeParams(const tagGUIPackParams& block)
{
    const GuiAttachEntry entry{block};
    m_nAttachNo = entry.key();
    m_nKind = entry.kind();
    m_strName = entry.name();
    // The branch for kinds 1 and 2 fills rows 0 to 9 only; without this, row 10 would keep a value
    // of the attachment loaded before.
    m_dParams.fill(0.0);
    if (skipsSecond(m_nKind)) {
        m_dParams[0] = entry.dimension(0);
        // Closes the gap left by block value 1: value 2 goes to row 1, value 3 to row 2, and so on
        // up to value 10 in row 9.
        for (int i = 1; i <= 9; ++i)
            m_dParams[static_cast<size_t>(i)] = entry.dimension(i + 1);
    } else {
        for (int i = 0; i < kRows; ++i)
            m_dParams[static_cast<size_t>(i)] = entry.dimension(i);
    }
    m_dAngle = hasAngle(m_nKind) ? entry.dimension(10) : 0.0;
    for (int i = 0; i < 4; ++i)
        m_dStepParams[static_cast<size_t>(i)] = entry.dimension(11 + i);
    m_strFile1 = entry.file(0);
    m_strFile2 = entry.file(1);
    // The third file has no field on the form. It is kept only so that BuildShapeParams can write
    // it back unchanged.
    m_strFile3 = entry.file(2);
}

// Expects a zeroed block, which the callers here make with block{}. The text copies stop one
// character short of the field, so a text that fills it is ended by the zero already there, and
// values not written for the kind stay 0.
void CIndexheadShape::BuildShapeParams(tagGUIPackParams& block) const
{
    const GuiAttachEntry entry{block};
    entry.key() = static_cast<int32_t>(m_nAttachNo);
    entry.kind() = m_nKind;
    std::wcsncpy(entry.name(), m_strName.c_str(), kGuiTextChars - 1);
    if (skipsSecond(m_nKind)) {
        entry.dimension(0) = m_dParams[0];
        // Kind 2 repeats its diameter D in the place that has no row: with D = 50, block values 0
        // and 1 are both 50. Kind 1 gets 0 there.
        entry.dimension(1) = m_nKind == 2 ? m_dParams[0] : 0.0;
        // Six shifted rows are enough, as kind 1 has the most with seven: its last row, 6, goes to
        // block value 7.
        for (int i = 1; i <= 6; ++i)
            entry.dimension(i + 1) = m_dParams[static_cast<size_t>(i)];
    } else {
        for (int i = 0; i < kRows; ++i)
            entry.dimension(i) = m_dParams[static_cast<size_t>(i)];
    }
    // Has to follow the loop above, which has just written row 10 to this same place.
    if (hasAngle(m_nKind))
        entry.dimension(10) = m_dAngle;
    for (int i = 0; i < 4; ++i)
        entry.dimension(11 + i) = m_dStepParams[static_cast<size_t>(i)];
    std::wcsncpy(entry.file(0), m_strFile1.c_str(), kGuiPathChars - 1);
    std::wcsncpy(entry.file(1), m_strFile2.c_str(), kGuiPathChars - 1);
    std::wcsncpy(entry.file(2), m_strFile3.c_str(), kGuiPathChars - 1);
}

// Works on the packed block, so the values tested are the ones about to be stored. It stops at the
// first failure, and the user sees one message for each attempt.
bool CIndexheadShape::ValidateShapeParams(const tagGUIPackParams& block)
{
    const GuiAttachEntry entry{block};
    for (const TxRangeCheck& check : checksOf(entry.kind())) {
        const double value = entry.dimension(check.index);
        // The lower bound itself is refused for kTextAbove but accepted for the angles: IX = 0
        // fails, while C = 0 and C = 360 pass and C = 360.5 fails.
        const bool fits = check.message == kTextAbove ? value > check.low : value >= check.low && value <= check.high;
        if (!fits) {
            TxToolBox(check.message, MB_ICONERROR, std::wstring(check.name) + L" : ");
            return false;
        }
    }
    return true;
}

// Brings everything that depends on m_nKind into line with it, so it has to run after each change
// of the kind. The row names and placement rows set first are what the list handlers use for their
// bounds and for choosing the preview update.
void CIndexheadShape::ShowKind()
{
    m_strRowNames = RowNames(m_nKind);
    m_placementRows = PlacementRows(m_nKind);
    std::wstring title;
    switch (m_nKind) {
    // The text number is computed from the kind: 1 gives 20094 and 2 gives 20095.
    case 1: case 2: title = TxLoadString(20093 + static_cast<UINT>(m_nKind)); break;
    case 4: case 64: title = TxLoadString(20096); break;
    case 0x10000001: case 0x10000008: title = TxLoadString(kTextAttachment) + L" FILE"; break;
    case 0x10000002: title = TxLoadString(kTextAttachment) + L" BOX"; break;
    case 0x10000004: title = TxLoadString(kTextAttachment) + L" CYLINDER"; break;
    case 0x20000008: case 0x20000080: title = TxLoadString(20097); break;
    case 0x20000010: case 0x20000100: title = TxLoadString(20098); break;
    case 0x20000020: case 0x20000200: title = TxLoadString(20657); break;
    default: break;
    }
    Control(kKindTitle).text = title;
    TxToolPictures(); // enters the kind bitmap
    CTxImageList pictures;
    pictures.CreateFromResource(kAttachmentKindBitmap, kAttachmentButtonImages, RGB(0xFF, 0xFF, 0xFF));
    SetImage(kPicture, pictures, PictureOf(m_nKind));
    Control(kList).visible = !m_strRowNames.empty();
    // The list receives only a row count; its texts are asked for cell by cell through
    // UM_LIST_CELLINFO.
    List(kList).SetItemCountEx(static_cast<int>(m_strRowNames.size()));
    const int files = FilesOf(m_nKind);
    Control(kFile1).enabled = Control(kBrowse1).enabled = files >= 1;
    Control(kFile2).enabled = Control(kBrowse2).enabled = files >= 2;
    // one file is "the" shape file; a file the kind does not take is not named
    Control(kFileLabel1).text = TxLoadString(files == 1 ? kTextShapeFile : kTextFile1);
    Control(kFileLabel1).visible = files >= 1;
    Control(kFileLabel2).visible = files >= 2;
}

BOOL CIndexheadShape::OnInitDialog()
{
    // An attachment not stored yet has number -1 and is shown as 0, which is a valid number in a
    // channel but not in the library.
    m_strNumber = std::to_wstring(m_nAttachNo < 0 ? 0 : m_nAttachNo);
    Control(kContinuous).checked = m_services.continuousInput();
    if (m_bLibMode) {
        Control(kNumber).visible = false;
        Control(kContinuous).visible = false;
        Control(kToLibrary).visible = false;
    }
    Control(kSaveAsNew).visible = m_bLibMode;
    if (!m_bNumberEditable)
        Control(kNumber).readOnly = true;
    Control(kNumber).maxChars = 3; // numbers 0 to 999
    // the angle of the file, box and cylinder kinds is kept as it came: the user sets none
    Control(kAngleLabel).visible = Control(kAngle).visible = false;
    SetItems(kAngle, {L"0", L"45"});
    CTxListCtrlEx& list = List(kList);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // Keeps the two columns from being inserted again if the list already has them.
    if (list.GetColumnCount() == 0) {
        list.InsertColumn(0, TxLoadString(kTextName).c_str(), 40);
        list.InsertColumn(1, TxLoadString(kTextValueColumn).c_str(), 80);
    }
    ShowKind();
    const BOOL shown = CTxFormDialog::OnInitDialog();
    // Comes after the base class has set up the form, because RebuildPreview reads the fields back
    // into the members. Without an open preview there is nothing to build.
    if (m_wndPreview.Open())
        RebuildPreview();
    return shown;
}

void CIndexheadShape::DoDataExchange(TxFormExchange& dx)
{
    dx.Text(kNumber, m_strNumber);
    dx.Text(kName, m_strName);
    dx.Text(kFile1, m_strFile1);
    dx.Text(kFile2, m_strFile2);
    // The choice has only 0 and 45 degrees, so any other angle appears as index 0. Saving index 0
    // leaves m_dAngle alone: an attachment that came with 30 keeps 30 instead of being set to 0.
    int angle = std::fabs(m_dAngle - 45.0) <= 1e-10 ? 1 : 0;
    dx.Index(kAngle, angle);
    if (dx.Saving() && angle == 1)
        m_dAngle = 45.0;
}

// One body serves three messages, and the message is chosen at compile time. WPARAM carries the
// address of the list control, which is how messages from other lists are told apart and answered
// with 0.
template <UINT Message> LRESULT CIndexheadShape::OnValueList(WPARAM list, LPARAM lParam)
{
    if (reinterpret_cast<CTxListCtrlEx*>(list) != &List(kList))
        return 0;
    if constexpr (Message == UM_LIST_CELLINFO) {
        auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
        if (!cell || cell->nItem < 0 || static_cast<size_t>(cell->nItem) >= m_strRowNames.size())
            return 0;
        cell->clrBack = kButtonFace;
        if (cell->nSubItem == 0) {
            cell->strText = m_strRowNames[static_cast<size_t>(cell->nItem)];
        } else {
            cell->strText = TxToolNumberText(m_dParams[static_cast<size_t>(cell->nItem)]);
            cell->nEditKind = kListEditText;
            cell->nFormat = 2;
        }
        return 0;
    } else if constexpr (Message == UM_LIST_BEGINEDIT) {
        // the engine's preview is not to be rebuilt while a run or a job holds the program
        return m_services.busy() ? 0 : 1;
    } else {
        // In the list-view convention a null text means that the edit was cancelled, so the value
        // stays as it was. Only column 1 holds values.
        const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
        if (!info || !info->item.pszText || info->item.iSubItem != 1 || info->item.iItem < 0 ||
            static_cast<size_t>(info->item.iItem) >= m_strRowNames.size())
            return 0;
        const int row = info->item.iItem;
        // read back through the number format, so the value keeps the precision shown
        m_dParams[static_cast<size_t>(row)] = TxToolNumber(TxToolNumberText(TxToolNumber(info->item.pszText)));
        // The new value has to be in m_dParams before either call, since both pack the block from
        // the members.
        if (std::find(m_placementRows.begin(), m_placementRows.end(), row) != m_placementRows.end())
            MovePreview();
        else
            RebuildPreview();
        return 0;
    }
}

// Reads the form first, so typed names and files are part of the block. With no preview open it
// returns before that, and a caller that needs the fields has to read them itself.
void CIndexheadShape::RebuildPreview()
{
    if (m_wndPreview.Number() < 0)
        return;
    UpdateData(true);
    tagGUIPackParams block{};
    BuildShapeParams(block);
    if (m_services.rebuildAttachmentPreview(this, block) != 0)
        m_services.showErrors();
    RedrawPreview(kPreview);
}

// Uses the members as they are, without reading the form. A failed plain move is not reported;
// errors are shown only when the solids were to be built.
void CIndexheadShape::MovePreview(bool rebuild)
{
    if (m_wndPreview.Number() < 0)
        return;
    tagGUIPackParams block{};
    BuildShapeParams(block);
    if (guiSetPreviewIdxhead(&block, rebuild ? 1 : 0) != 0 && rebuild)
        m_services.showErrors();
    RedrawPreview(kPreview);
}

void CIndexheadShape::ChooseFile(int file)
{
    if (!m_services.chooseShapeFile || file < 0 || file > 1 || FilesOf(m_nKind) <= file)
        return;
    // Takes over what has been typed so far; otherwise UpdateData(false) below would replace it
    // with the old member values.
    UpdateData(true);
    std::wstring& path = file == 0 ? m_strFile1 : m_strFile2;
    const TxShapeFileChosen chosen = m_services.chooseShapeFile(this, kShapeFileKind, path);
    // An empty path means that no file was chosen: path, kind and tessellation values all stay.
    if (!chosen.path.empty()) {
        path = chosen.path;
        if (chosen.step) {
            const int32_t variant = StepVariantOf(m_nKind);
            if (variant != m_nKind) {
                m_nKind = variant;
                ShowKind();
            }
            double deflection = 0, angle = 0;
            wchar_t setFor[kGuiPathChars] = {};
            guiGetOCCSTEPParam(&deflection, &angle, setFor);
            // a tessellation set for another file than the one finally chosen is not this file's
            const bool forThisFile = chosen.path == setFor;
            // Deflections sit in places 0 and 1 and angles in 2 and 3. For the second file (file =
            // 1) that is 1 and 3, which BuildShapeParams writes to block values 12 and 14.
            m_dStepParams[static_cast<size_t>(file)] = forThisFile ? deflection : 0.0;
            m_dStepParams[static_cast<size_t>(file + 2)] = forThisFile ? angle : 0.0;
        }
        UpdateData(false);
        RebuildPreview();
    }
    // the values now travel with the attachment's block, not with the engine's next STEP file
    guiSetOCCSTEPParam(0, 0, L"");
}

void CIndexheadShape::OnPreviewPaint(UINT id, PlatDrawSurface& surface) { m_wndPreview.Paint(id, surface); }

void CIndexheadShape::FormSurface(UINT id, PlatDrawSurface* surface)
{
    CTxFormDialog::FormSurface(id, surface);
    // closing the first view freed the attachment's solids with it, so the new view builds
    // them again; at once, as the window is being shown, not behind a progress dialog
    if (m_wndPreview.SurfaceChanged(id, surface))
        MovePreview(true);
}

void CIndexheadShape::RestoreTitle() { SetWindowText(TxLoadString(kTextTitle).c_str()); }

// Refusals come in this order: missing shape file, number out of range, overwriting declined,
// value out of range. Nothing is stored until all of them are passed, and the owner is told only
// after the engine has accepted the entry.
int CIndexheadShape::Register(long number)
{
    RestoreTitle();
    RebuildPreview(); // the preview shows what is stored
    // Needed although RebuildPreview also reads the form, because that one returns early when no
    // preview is open.
    UpdateData(true);
    // OnOK passes 0 to use the number field. In library mode that field is hidden but still holds
    // the number the dialog was opened with.
    if (number < 1)
        number = TxToolInteger(m_strNumber);
    const int files = FilesOf(m_nKind);
    if ((files >= 1 && m_strFile1.empty()) || (files >= 2 && m_strFile2.empty())) {
        TxToolBox(kTextNeedsFile, MB_ICONERROR);
        return static_cast<int>(kShellFailed);
    }
    if (!m_bLibMode) {
        if (number < 0 || number > 999) {
            TxToolBox(kTextOutOfRange, MB_ICONERROR);
            return static_cast<int>(kShellFailed);
        }
        // Here -1 is the answer for a number already in the list. Storing again under the
        // attachment's own number asks nothing.
        if (number != m_nAttachNo && guiExistAttachlist(m_nUnit, number) == -1 &&
            TxToolBox(kTextInUse, MB_YESNO | MB_ICONQUESTION, std::to_wstring(number)) != IDYES) {
            RestoreTitle();
            return static_cast<int>(kShellFailed);
        }
    } else if (number < 1 || number > 9999) {
        TxToolBox(kTextLibOutOfRange, MB_ICONERROR);
        return static_cast<int>(kShellFailed);
    }
    // Has to come before BuildShapeParams, which takes the block's key from this member.
    m_nAttachNo = number;
    tagGUIPackParams block{};
    BuildShapeParams(block);
    if (!ValidateShapeParams(block))
        return static_cast<int>(kShellFailed);
    if (m_bLibMode) {
        if (guiAddToolLibList(3, number, &block, nullptr, 0) != 0) {
            m_services.showErrors();
            return static_cast<int>(kShellFailed);
        }
    } else {
        // The list entry is made first and then given its values; if adding fails, the values are
        // not sent.
        if (guiAddAttachlist(m_nUnit, number) != 0 || guiSetAttachParams(m_nUnit, number, &block) != 0) {
            m_services.showErrors();
            return static_cast<int>(kShellFailed);
        }
        m_services.attachmentsChanged();
    }
    SetWindowText((TxLoadString(kTextTitle) + L" / " + TxLoadString(kTextStored)).c_str());
    if (m_pNotifyWnd)
        TxTellItemStored(m_pNotifyWnd, number, 0xC0000000u);
    RedrawPreview(kPreview);
    return 0;
}

void CIndexheadShape::OnButton(UINT id)
{
    if (id == kCancel) {
        EndDialog(IDCANCEL);
    } else if (id == kOk) {
        OnOK();
    } else if (id == kBrowse1 || id == kBrowse2) {
        ChooseFile(id == kBrowse1 ? 0 : 1);
    } else if (id == kSaveAsNew && m_bLibMode) {
        // The entry number comes from the engine, with -1 when it has none to give; Register then
        // uses it in place of the number field.
        const long entry = guiGetToolLibListEmptyID(3);
        if (entry == -1)
            m_services.showErrors();
        else
            Register(entry);
    } else if (id == kToLibrary) {
        const long entry = guiGetToolLibListEmptyID(3);
        if (entry == -1) {
            m_services.showErrors();
            return;
        }
        // Register overwrites m_nAttachNo with the library's entry number. For channel attachment
        // 5 copied to entry 12, restoring the 5 keeps the next save from asking whether number 5
        // may be overwritten.
        const long kept = m_nAttachNo;
        // Switched on just for this call, so that Register applies the library's number range and
        // stores there instead of in the channel's list.
        m_bLibMode = true;
        const int stored = Register(entry);
        m_bLibMode = false;
        m_nAttachNo = kept;
        // the tool setting dialog asks to save its attachment library before it closes
        if (auto* owner = dynamic_cast<CToolSetting*>(m_pNotifyWnd); owner && stored == 0)
            owner->m_wLibModified[2] = true;
    }
}

// A refused save leaves the dialog open for correction. After a successful one it stays open only
// if continuous input is on, the number can be edited and it is not in library mode.
void CIndexheadShape::OnOK()
{
    if (Register(0) != 0)
        return;
    if (!m_bLibMode && m_services.continuousInput() && m_bNumberEditable)
        return;
    EndDialog(IDOK);
}

void CIndexheadShape::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    if (id == kContinuous)
        m_services.setContinuousInput(Control(kContinuous).checked);
}
