// The shape dialog as a form over the shape chooser.
#include "workdlg/wrkjig_shape_dlg.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

#include "gui_assembly_views.h"
#include "gui_view.h"
#include "gui_work_views.h"
#include "list_ctrl_ex.h"
#include "modal_host.h"
#include "string_table.h"
#include "workdlg/append_sample_dlg.h"
#include "workdlg/setup_format.h"
#include "workdlg/wrkjig_item_dlg.h"

namespace {

constexpr UINT kTextCaption = 1855, kTextKind = 20324, kTextFile = 1470, kTextNoFile = 1471, kTextLibrary = 20139,
               kTextNumber = 20137, kTextComment = 31234, kTextAdd = 20138, kTextDelete = 1101, kTextNotComplete = 40011,
               kTextDeleteQuestion = 40012, kTextDamaged = 40014, kTextPartName = 31232;
constexpr int kNumberWidth = 60, kCommentWidth = 160;
constexpr size_t kCommentChars = 64; // with the closing zero, as the library keeps it
using D = CSetWrkJigShape;

#include "workdlg/wrkjig_shape_dlg.txres.inc"

// The kind buttons in two columns, the values right of them, the file below. The buttons of
// the kinds read elsewhere (IGES, STEP) sit in a row of their own below and are shown only
// when the chooser offers them.
constexpr size_t kButtons = 17, kButtonsShown = 15;
// Fifteen buttons are shown from the start, so the first column holds eight of them and the second
// seven.
constexpr int kButtonRows = 8;
using K = TxFormKind;
// The array size counts the items in the order they are pushed: the kind label, the buttons, a
// label and an edit per value, the file, the five name and library controls, and the preview. An
// item added below needs its place in the size as well.
constexpr auto kItems = [] {
    std::array<TxFormItem, 1 + kButtons + 2 * kMaxShapeValues + 1 + 5 + 1> items{};
    size_t n = 0;
    items[n++] = {D::kKindLabel, K::Label, kTextKind, 0, 0, 1, 2};
    for (size_t b = 0; b < kButtons; ++b) {
        const bool below = b >= kButtonsShown;
        // Button 9 lands in row 1 + 9 % 8 = 2 of column 1. Buttons 15 and 16 go to row 9, columns
        // 0 and 1, which is why the file starts at row 10.
        items[n++] = {static_cast<UINT>(1452 + b), K::RadioButton, static_cast<UINT>(1452 + b),
                      below ? 1 + kButtonRows : 1 + static_cast<int>(b) % kButtonRows,
                      below ? static_cast<int>(b - kButtonsShown) : static_cast<int>(b) / kButtonRows};
    }
    // Value v sits in row 1 + v, its label in column 2 and its edit in column 3. The ids of labels
    // and edits start ten apart (1480 and 1490), so the two ranges stay separate for up to ten
    // values.
    for (size_t v = 0; v < kMaxShapeValues; ++v) {
        items[n++] = {static_cast<UINT>(D::kValueLabel + v), K::Label, 0, 1 + static_cast<int>(v), 2};
        items[n++] = {static_cast<UINT>(D::kValue + v), K::Edit, 0, 1 + static_cast<int>(v), 3};
    }
    // a labelled control's label takes its first column: the edits end left of the preview
    items[n++] = {D::kFile, K::BrowseEdit, kTextFile, 2 + kButtonRows, 0, 1, 3};
    items[n++] = {D::kPartName, K::Edit, kTextPartName, 3 + kButtonRows, 0, 1, 3};
    items[n++] = {D::kLibraryLabel, K::Label, kTextLibrary, 0, 4, 1, 3};
    items[n++] = {D::kLibrary, K::List, 0, 1, 4, kButtonRows - 1, 3};
    items[n++] = {D::kAddToLibrary, K::PushButton, kTextAdd, kButtonRows, 4, 1, 2};
    items[n++] = {D::kDeleteFromLibrary, K::PushButton, kTextDelete, kButtonRows, 6};
    items[n++] = {D::kPreview, K::Preview, 0, 1 + kButtonRows, 4, 3, 3};
    return items;
}();
const TxFormTables g_tables{{}, {{D::IDD, kTextCaption, kItems}}};

// The kinds' names are the buttons' texts.
[[maybe_unused]] const bool g_kindNamesAdded = [] {
    static std::vector<TxStringEntry> names;
    for (size_t b = 0; b < kButtons; ++b)
        names.push_back({TxShapeKinds()[b].button, TxShapeKinds()[b].name});
    AfxAddStrings(names);
    return true;
}();

// A function-local static is constructed on first use, so the setter works however early it is
// called. Until then the function is empty and tests false, which OnBrowse takes as the sign to
// use the plain file dialog.
CSetWrkJigShape::ShapeFileChooser& fileChooser()
{
    static CSetWrkJigShape::ShapeFileChooser chooser;
    return chooser;
}

CSetWrkJigShape::FileShapeBuilder& fileShapeBuilder()
{
    static CSetWrkJigShape::FileShapeBuilder builder;
    return builder;
}

} // namespace

void CSetWrkJigShape::SetFileChooser(ShapeFileChooser chooser) { fileChooser() = std::move(chooser); }

// Passing an empty function takes the builder away again; UpdatePreview then builds file shapes
// directly.
void CSetWrkJigShape::SetFileShapeBuilder(FileShapeBuilder builder) { fileShapeBuilder() = std::move(builder); }

const TxMessageMap* CSetWrkJigShape::GetThisMessageMap()
{
    return msgmap::Chain<CSetWrkJigShape, CTxFormDialog>({
        msgmap::OnMessage<&CSetWrkJigShape::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CSetWrkJigShape::OnDoubleClick>(UM_LIST_DBLCLK),
    });
}

// This covers a dialog that is destroyed without OK or Cancel. After either of those Term runs
// here a second time, so it has to bear being repeated.
CSetWrkJigShape::~CSetWrkJigShape() { m_preview.Term(); }

// The members are set before DoModal because OnInitDialog reads them. The block is kept as a
// pointer and must live until this returns; with a null block the dialog starts without a given
// shape and OK writes nothing back.
INT_PTR CSetWrkJigShape::RunModal(int kind, bool lathe, tagGUIPackParams* block, std::wstring libraryPath)
{
    m_nKind = kind;
    m_bLathe = lathe;
    m_pBlock = block;
    m_strLibraryPath = std::move(libraryPath);
    return DoModal();
}

// Without a path m_pLibrary stays null and the three library controls are disabled; the library
// methods test the pointer for that reason.
void CSetWrkJigShape::OpenLibrary()
{
    const bool usable = !m_strLibraryPath.empty();
    for (UINT id : {kLibrary, kAddToLibrary, kDeleteFromLibrary})
        Control(id).enabled = usable;
    if (!usable)
        return;
    // Only kind 1 opens the jigs; a stock and an assembly part both draw on the stocks.
    m_pLibrary = std::make_unique<CWrkJigLIB>(m_strLibraryPath, m_nKind == 1 ? CWrkJigLIB::kJig : CWrkJigLIB::kWork);
    // A missing file is an ordinary start and passes silently, while a damaged one is reported. In
    // both cases the list begins with the engine's samples.
    if (m_pLibrary->Read() == 0) {
        if (m_pLibrary->Damaged())
            AfxMessageBox((TxLoadString(kTextDamaged) + m_strLibraryPath).c_str(), MB_ICONWARNING);
        m_pLibrary->FillFromSamples();
    }
    CTxListCtrlEx& list = List(kLibrary);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    list.m_bDblClkNotify = TRUE; // a double click takes the entry, it edits no cell
    // The columns are added only once, so opening the dialog again on the same list does not
    // double them.
    if (list.GetColumnCount() == 0) {
        list.InsertColumn(0, TxLoadString(kTextNumber).c_str(), kNumberWidth);
        list.InsertColumn(1, TxLoadString(kTextComment).c_str(), kCommentWidth);
    }
}

// Destroying the library object is what writes the changes, so each way of closing the dialog
// calls this. m_libraryRows is left filled; its readers test m_pLibrary first.
void CSetWrkJigShape::CloseLibrary() { m_pLibrary.reset(); }

// The rows are indexes into Entries(), so they go stale as soon as an entry is added or removed.
// Whoever changes the library must call this straight afterwards.
void CSetWrkJigShape::FillLibraryList()
{
    m_libraryRows.clear();
    if (m_pLibrary && m_chooser.Selection() >= 0) {
        const auto& entries = m_pLibrary->Entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].nForm == m_chooser.Kind().code)
                m_libraryRows.push_back(i);
        // Entries with the same number keep their library order. Numbers 5, 2, 2 at indexes 0, 1,
        // 2 give the rows 1, 2, 0.
        std::stable_sort(m_libraryRows.begin(), m_libraryRows.end(),
                         [&](size_t a, size_t b) { return entries[a].nId < entries[b].nId; });
    }
    // The list receives only the row count; it asks for the texts cell by cell through OnCellInfo.
    if (m_pLibrary)
        List(kLibrary).SetItemCountEx(static_cast<int>(m_libraryRows.size()));
}

LRESULT CSetWrkJigShape::OnCellInfo(WPARAM wParam, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    // The rows are rebuilt before the list learns the new count, so a request for a row that is
    // gone is ignored rather than read past the end.
    if (!m_pLibrary || reinterpret_cast<CWnd*>(wParam) != &List(kLibrary) || !cell || cell->nItem < 0 ||
        cell->nItem >= static_cast<int>(m_libraryRows.size()))
        return 0;
    const auto& entry = m_pLibrary->Entries()[m_libraryRows[static_cast<size_t>(cell->nItem)]];
    cell->strText = cell->nSubItem == 0 ? std::to_wstring(entry.nId) : entry.strComment;
    return 0;
}

LRESULT CSetWrkJigShape::OnDoubleClick(WPARAM wParam, LPARAM lParam)
{
    if (m_pLibrary && reinterpret_cast<CWnd*>(wParam) == &List(kLibrary))
        TakeLibraryRow(static_cast<int>(lParam));
    return 0;
}

// Packs the entry into a block of the same layout RunModal receives, so that the chooser loads it
// by the same route as the shape given on entry.
void CSetWrkJigShape::TakeLibraryRow(int row)
{
    if (!m_pLibrary || row < 0 || row >= static_cast<int>(m_libraryRows.size()))
        return;
    const auto& entry = m_pLibrary->Entries()[m_libraryRows[static_cast<size_t>(row)]];
    tagGUIPackParams block{};
    const GuiPackCounts count{block};
    const GuiPackShape shape{block};
    // The counts declare what the block carries: one integer for the shape code, one path for the
    // shape file and thirteen doubles for the dimensions.
    count.ints() = 1;
    shape.code() = entry.nForm;
    count.paths() = 1;
    TxCopyToField(entry.strFile, shape.file(), kGuiPathChars);
    count.dbls() = CWrkJigLIB::kParams;
    std::copy(entry.dParam.begin(), entry.dParam.end(), block.dbls);
    // Any result but 0 leaves the controls and the preview as they were.
    if (m_chooser.LoadShapeParams(block) == 0)
        ShowKind();
}

// Only the choice of a kind and the existence of a shape file are judged here. Whether typed sizes
// make a buildable shape is known from m_bPreviewFailed, so callers that hand a shape on test
// both.
bool CSetWrkJigShape::ShapeComplete()
{
    if (m_chooser.Selection() < 0)
        return false;
    // The overload with an error code makes an unreadable or malformed path count as no file
    // instead of throwing.
    std::error_code error;
    return !TxIsFileShape(m_chooser.Kind()) ||
           std::filesystem::is_regular_file(std::filesystem::path(m_chooser.File()), error);
}

void CSetWrkJigShape::AddToLibrary()
{
    if (!m_pLibrary)
        return;
    if (!ShapeComplete() || m_bPreviewFailed) {
        AfxMessageBox(kTextNotComplete, MB_ICONERROR);
        return;
    }
    tagGUIPackParams block{};
    const GuiPackShape shape{block};
    m_chooser.StoreShapeParams(block);
    CAppendSample ask(this);
    ask.m_strNumber = std::to_wstring(m_pLibrary->NextFreeId());
    // The field has a fixed length and may be full without a closing zero, so the length is
    // bounded by wcsnlen.
    ask.m_strDescription = std::wstring(shape.kindName(), wcsnlen(shape.kindName(), kGuiTextChars));
    if (ask.DoModal() != IDOK)
        return;
    CWrkJigLIB::WRKJIGLIBDATA entry;
    double number = 0;
    // Text that is no whole number, or a negative one such as -3, falls back to the lowest free
    // number. Zero is accepted, and a number already taken is left to AddItem, which asks before
    // replacing.
    entry.nId = TxReadWholeNumber(ask.m_strNumber, number) && number >= 0 ? static_cast<int32_t>(number)
                                                                          : m_pLibrary->NextFreeId();
    entry.strComment = ask.m_strComment.substr(0, kCommentChars - 1);
    entry.nForm = shape.code();
    entry.strFile = std::wstring(shape.file(), wcsnlen(shape.file(), kGuiPathChars));
    // All thirteen values are copied whatever the kind uses. The block was zeroed above, so those
    // the chooser does not store are kept as 0.
    std::copy_n(block.dbls, CWrkJigLIB::kParams, entry.dParam.begin());
    m_pLibrary->AddItem(entry);
    FillLibraryList();
}

void CSetWrkJigShape::DeleteLibraryRow(int row)
{
    if (!m_pLibrary || row < 0 || row >= static_cast<int>(m_libraryRows.size()))
        return;
    // This refers into the library's own vector and is no longer valid once DeleteItem has run, so
    // the question is put together first.
    const auto& entry = m_pLibrary->Entries()[m_libraryRows[static_cast<size_t>(row)]];
    const std::wstring question =
        std::to_wstring(entry.nId) + L", " + entry.strComment + L"\n" + TxLoadString(kTextDeleteQuestion);
    if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_pLibrary->DeleteItem(entry.nId);
    FillLibraryList();
}

void CSetWrkJigShape::OnButton(UINT id)
{
    if (id == kAddToLibrary)
        AddToLibrary();
    else if (id == kDeleteFromLibrary && m_pLibrary)
        DeleteLibraryRow(List(kLibrary).GetSelectedItem());
    else
        CTxFormDialog::OnButton(id);
}

// The caller's block is not touched, but closing the library still saves what was added or
// deleted.
void CSetWrkJigShape::OnCancel()
{
    m_preview.Term();
    CloseLibrary();
    CTxFormDialog::OnCancel();
}

// The order matters. The excluded kinds are set before the block's shape is loaded, and the
// library is opened and the preview initialised before ShowKind, which lists the entries and
// builds the shape at once.
BOOL CSetWrkJigShape::OnInitDialog()
{
    if (m_bLathe) {
        tagGUIPackParams turning{};
        GuiExcludedShapes{turning}.turning() = 1;
        m_chooser.SetExcludedKinds(turning);
    }
    if (m_pBlock)
        m_chooser.LoadShapeParams(*m_pBlock);
    const BOOL shown = CTxFormDialog::OnInitDialog();
    OpenLibrary();
    // A kind the chooser refuses is greyed among the first fifteen buttons, while the last two
    // disappear altogether.
    for (size_t b = 0; b < kButtons; ++b) {
        TxFormControl& button = Control(static_cast<UINT>(1452 + b));
        button.enabled = m_chooser.Enabled(static_cast<int>(b));
        button.visible = b < kButtonsShown || button.enabled;
    }
    // an assembly's part is named here; no other shape has a name
    Control(kPartName).visible = m_nKind == kAssemblyPart;
    if (m_nKind == kAssemblyPart && m_pBlock)
        Control(kPartName).text = std::wstring(GuiAssemItem{*m_pBlock}.name(), wcsnlen(GuiAssemItem{*m_pBlock}.name(), kGuiTextChars));
    // A failed Init is reported but does not close the dialog. The handler is tested first because
    // calling an empty std::function throws.
    if (m_preview.Init(kPreviewKind) != 0 && m_showErrors)
        m_showErrors();
    ShowKind();
    return shown;
}

// m_bPreviewFailed keeps the outcome of the latest build for OnOK, AddToLibrary and PreviewBox.
// Without a chosen kind nothing is built and the flag keeps its value.
bool CSetWrkJigShape::UpdatePreview()
{
    if (m_chooser.Selection() < 0)
        return false;
    tagGUIPackParams block{};
    m_chooser.StoreShapeParams(block);
    // A typed size builds at once; a shape file is read and tessellated behind a progress
    // dialog, once its name is a file (a path being typed is refused at once, without one).
    const bool fromFile = TxIsFileShape(m_chooser.Kind()) && ShapeComplete() && fileShapeBuilder();
    // The id is tested first, so nothing is built without a preview. On either route a negative
    // result means failure.
    m_bPreviewFailed = m_preview.PreviewId() < 0 ||
                       (fromFile ? fileShapeBuilder()(this, m_preview.PreviewId(), 0, block)
                                 : guiCreatePreviewFacet(m_preview.PreviewId(), 0, &block)) < 0;
    if (m_bPreviewFailed) {
        if (m_showErrors)
            m_showErrors();
        return false;
    }
    m_preview.ApplyFit(true);
    return true;
}

// Both min and max are meaningful only when this returns true; after a failed build the engine is
// not asked.
bool CSetWrkJigShape::PreviewBox(txpos& min, txpos& max) const
{
    return m_preview.PreviewId() >= 0 && !m_bPreviewFailed &&
           guiGetPreviewFacetMinMax(m_preview.PreviewId(), 0, &min, &max) == 0;
}

void CSetWrkJigShape::ShowKind()
{
    if (m_chooser.Selection() < 0)
        return;
    const TxShapeKind& kind = m_chooser.Kind();
    for (size_t b = 0; b < kButtons; ++b)
        Control(static_cast<UINT>(1452 + b)).checked = static_cast<int>(b) == m_chooser.Selection();
    // The loop runs over all value rows, not just those of the kind, so that a move from five
    // values to three blanks and disables the two left over.
    for (size_t v = 0; v < kMaxShapeValues; ++v) {
        TxFormControl& label = Control(static_cast<UINT>(kValueLabel + v));
        TxFormControl& edit = Control(static_cast<UINT>(kValue + v));
        const bool used = v < kind.values.size();
        label.text = used ? std::wstring(kind.values[v].name) + L": " + kind.values[v].label : L" ";
        edit.enabled = used;
        edit.text = used ? TxSetupNumberText(m_chooser.Value(v)) : L"";
    }
    TxFormControl& file = Control(kFile);
    file.enabled = TxIsFileShape(kind);
    file.text = TxIsFileShape(kind) ? m_chooser.File() : L"";
    FillLibraryList();
    // a new kind, or the same kind with other values from the library, is built anew
    UpdatePreview();
}

void CSetWrkJigShape::FormClicked(UINT id)
{
    // The base class runs first, so that the checked state read below is already the one after the
    // click.
    CTxFormDialog::FormClicked(id);
    // the kind already chosen keeps its preview: only a move to another kind rebuilds it
    const int row = static_cast<int>(id) - 1452;
    if (id >= 1452 && id < 1452 + kButtons && Control(id).checked && row != m_chooser.Selection() &&
        m_chooser.Select(row))
        ShowKind();
    if (id == kFile && TxIsFileShape(m_chooser.Kind()) && m_chooser.File() != Control(kFile).text) {
        // Picks up a path that reached the control without FormTyped; the comparison keeps a mere
        // click from rebuilding the shape.
        m_chooser.File() = Control(kFile).text;
        UpdatePreview();
    }
}

void CSetWrkJigShape::OnBrowse(UINT id)
{
    if (id != kFile || m_chooser.Selection() < 0 || !TxIsFileShape(m_chooser.Kind()))
        return;
    if (!fileChooser()) {
        CTxFormDialog::OnBrowse(id);
        return;
    }
    const ShapeFileChoice chosen = fileChooser()(this, m_chooser.Kind().fileKind, Control(kFile).text);
    // An empty path means the user cancelled, and the former file stays.
    if (chosen.path.empty())
        return;
    Control(kFile).text = chosen.path;
    // The tessellation is set before UpdatePreview so that this build already uses it; for other
    // kinds the two numbers are ignored.
    if (m_chooser.Kind().code == 13440)
        m_chooser.SetStepTessellation(chosen.deflection, chosen.angle);
    // the same file chosen again may come with another tessellation: built anew either way
    m_chooser.File() = chosen.path;
    UpdatePreview();
}

void CSetWrkJigShape::FormTyped(UINT id, const std::wstring& text)
{
    CTxFormDialog::FormTyped(id, text);
    if (m_chooser.Selection() < 0)
        return;
    // The range ends with the chosen kind's values: with three of them, ids 1490 to 1492 are
    // taken.
    if (id >= kValue && id < kValue + m_chooser.Kind().values.size()) {
        const size_t item = id - kValue;
        double value = TxSetupNumber(text);
        if (m_chooser.Kind().values[item].integer)
            value = static_cast<double>(static_cast<long>(value));
        m_chooser.Value(item) = value;
        UpdatePreview();
    } else if (id == kFile) {
        m_chooser.File() = text;
        UpdatePreview();
    }
}

// Each early return leaves the dialog open with the block unwritten. The file is looked up again
// because it may have gone since the preview was built.
void CSetWrkJigShape::OnOK()
{
    if (m_chooser.Selection() < 0)
        return;
    if (TxIsFileShape(m_chooser.Kind())) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(std::filesystem::path(m_chooser.File()), error)) {
            AfxMessageBox(kTextNoFile, MB_ICONWARNING);
            return;
        }
    }
    // a shape the engine could not build is not handed on
    if (m_bPreviewFailed)
        return;
    if (m_pBlock) {
        m_chooser.StoreShapeParams(*m_pBlock);
        if (m_nKind == kAssemblyPart)
            TxCopyToField(Control(kPartName).text, GuiAssemItem{*m_pBlock}.name(), kGuiTextChars);
    }
    m_preview.Term();
    CloseLibrary();
    EndDialog(IDOK);
}
