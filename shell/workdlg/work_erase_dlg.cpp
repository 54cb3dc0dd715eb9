// The scrap removal's form: the preview of the edited work, the removal switch, save, reset
// and the choice of work.
#include "workdlg/work_erase_dlg.h"

#include <cwchar>

#include "gui_files.h"
#include "gui_files_views.h"
#include "gui_view.h"
#include "gui_work.h"
#include "gui_work_views.h"
#include "string_table.h"

namespace {

using D = CWorkErase;

constexpr long kKindWorkFile = 4;
constexpr long kPreviewErase = 0x4000, kPreviewScrap = 0x40000;
constexpr UINT kTextClose = 20209, kTextSaveStock = 40013;
// Texts of the view tools' own range: the program's table holds other words at the other numbers.
constexpr UINT kTextTitleScrap = 28038, kTextRemoval = 28039, kTextSave = 28040, kTextReset = 28041,
               kTextWork = 28042, kTextRemoved = 28043, kTextStandard = 28044, kTextNoScrap = 28045;

#include "workdlg/work_erase_dlg.txres.inc"

// Starts the engine's edit of one work from a zeroed block. It is called again after a save, a
// reset and a change of work, each time together with clearing m_tempSaved and m_removed.
void beginEdit(long id)
{
    tagGUIPackParams block{};
    const GuiWorkEdit edit{block};
    edit.work() = static_cast<int32_t>(id);
    edit.lathe() = 1;
    guiInitWorkEdit(&block);
}

} // namespace

// Fills ids in step with the combo, so row i stands for ids[i]; FormSelected relies on that. With
// fewer than two works, or when reading them fails, the combo is hidden and ids stays empty.
// Numbers are shown from 1: id 0 appears as "1 : name".
void TxFillWorkChoice(CTxFormDialog& dialog, UINT comboId, std::vector<long>& ids)
{
    ids.clear();
    long works = 0;
    guiGetAllItemCntWJ(&works, nullptr, nullptr);
    // A negative count is turned into 0, since converted to size_t it would ask for an enormous
    // vector.
    std::vector<tagWrkJigInterface> records(static_cast<size_t>(works > 0 ? works : 0));
    if (works < 2 || guiGetWorkParamsWJ(-1, works, records.data()) < 0) {
        dialog.Control(comboId).visible = false;
        return;
    }
    std::vector<std::wstring> items;
    for (const tagWrkJigInterface& w : records) {
        // The 32 characters beyond the name leave room for the number and the separator. The
        // name's length is bounded because it may fill its field without a closing zero.
        wchar_t item[kWrkNameChars + 32];
        std::swprintf(item, std::size(item), L"%ld : %ls", static_cast<long>(w.id) + 1,
                      std::wstring(w.name, wcsnlen(w.name, kWrkNameChars)).c_str());
        items.push_back(item);
        ids.push_back(w.id);
    }
    dialog.SetItems(comboId, items);
    dialog.Control(comboId).selection = 0;
}

CWorkErase::CWorkErase(long, long variant, TxWorkEraseServices services, CWnd* parent)
    : TxDynamic(IDD, parent, kPreview), m_variant(variant), m_services(std::move(services))
{
}

// OnCancel clears m_editing after ending the edit, so the edit is not ended a second time here.
CWorkErase::~CWorkErase()
{
    m_preview.Term();
    // a window closed without the dialog's own close still ends the engine's edit
    if (m_editing)
        guiTermWorkEdit();
}

std::wstring CWorkErase::FormCancelText() { return TxLoadString(kTextClose); }

void CWorkErase::ShowErrors()
{
    if (m_services.showErrors)
        m_services.showErrors();
}

BOOL CWorkErase::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    if (m_variant == 1)
        SetWindowText(TxLoadString(kTextTitleScrap).c_str());
    // the works' choice only when there is one to make
    TxFillWorkChoice(*this, kWorks, m_workIds);
    // The work has to be settled before beginEdit, and the edit begun before the preview is set
    // up. Without a choice m_workId keeps the value it had.
    if (!m_workIds.empty())
        m_workId = m_workIds.front();
    beginEdit(m_workId);
    m_editing = true;
    if (m_preview.Init(m_variant == 1 ? kPreviewScrap : kPreviewErase) != 0)
        ShowErrors();
    else
        FitPreview();
    WriteStatus();
    return TRUE;
}

void CWorkErase::FitPreview()
{
    if (m_preview.PreviewId() >= 0)
        m_preview.ApplyFit(true);
}

// Besides the text this refreshes m_workPath and m_standardWork, from which SettlePending makes
// its proposal. It therefore has to run after every change of m_workId.
void CWorkErase::WriteStatus()
{
    tagGUIPackParams block{};
    const GuiRegisteredPath path{block};
    path.kind() = kKindWorkFile;
    path.index() = static_cast<int32_t>(m_workId);
    guiGetPathName(&block);
    std::wstring name = path.path();
    m_workPath = name;
    if (guiCheckStdWrk(path.path())) {
        name = TxLoadString(kTextStandard);
        m_standardWork = 1;
    } else {
        m_standardWork = 0;
    }
    wchar_t count[32];
    std::swprintf(count, std::size(count), L" : %ld", m_removed);
    Control(kStatus).text = TxLoadString(kTextWork) + L" : " + name + L"\n" + TxLoadString(kTextRemoved) + count;
}

// The box is cleared first because SwitchRemoval reads it; it then takes the short way out and
// only drops the pick kinds.
void CWorkErase::RemovalOff()
{
    Control(kRemoval).checked = false;
    SwitchRemoval();
}

void CWorkErase::SwitchRemoval()
{
    if (!Control(kRemoval).checked) {
        // Only the bits of the pick kinds go; other bits in the word survive switching off and on.
        m_pickWord &= ~kPickKinds;
        return;
    }
    // This is only a warning: the removal is switched on all the same.
    if (m_variant == 1 && !guiIsValidWorkEditScrap(m_workId))
        AfxMessageBox(TxLoadString(kTextNoScrap).c_str(), MB_OK | MB_ICONWARNING, kTextNoScrap);
    // The temporary copy is made once per edit, at the first switch-on and so before the first
    // pick. Switching off and on again must not replace it with a work that already lacks parts.
    if (m_tempSaved == 0) {
        if (guiSaveTmpWrkWorkEdit(m_workId) < 0)
            ShowErrors();
        m_tempSaved = 1;
    }
    m_pickWord |= kScrapPick;
}

void CWorkErase::FormClicked(UINT id)
{
    CTxFormDialog::FormClicked(id);
    if (id == kRemoval)
        SwitchRemoval();
}

// Clicks count only with a live preview and the removal switched on. A pick that hits nothing
// changes neither the count nor the picture.
void CWorkErase::FormPreviewClicked(UINT id, int x, int y)
{
    if (id != kPreview || m_preview.PreviewId() < 0 || !(m_pickWord & kPickKinds))
        return;
    if (guiPickTxView(m_preview.PreviewId(), m_pickWord, x, y) > 0)
        OnPreviewPick();
}

void CWorkErase::OnPreviewPick()
{
    ++m_removed;
    WriteStatus();
    RedrawPreview(kPreview);
}

void CWorkErase::OnButton(UINT id)
{
    if (id == kSave)
        Save();
    else if (id == kReset)
        Reset();
}

// Switches the removal off even if the file dialog is then dismissed; in that case the count and
// the temporary copy stay, and Reset still works. After a save the edit begins anew with a count
// of 0, so closing does not ask about it again.
void CWorkErase::Save()
{
    RemovalOff();
    const std::wstring path = m_services.chooseWorkFile ? m_services.chooseWorkFile(this, L"") : L"";
    if (path.empty())
        return;
    if (guiSaveWorkEdit(m_workId, path.c_str()) < 0)
        ShowErrors();
    guiDeleteTmpWrkWorkEdit();
    beginEdit(m_workId);
    m_tempSaved = 0;
    m_removed = 0;
    WriteStatus();
}

void CWorkErase::Reset()
{
    RemovalOff();
    // Without a temporary copy the removal was not switched on in this edit, so there is nothing
    // to take back.
    if (m_tempSaved != 1)
        return;
    if (guiResetWorkEdit(m_workId, 1) < 0)
        ShowErrors();
    beginEdit(m_workId);
    FitPreview();
    m_tempSaved = 0;
    m_removed = 0;
    WriteStatus();
}

// False means the user cancelled and the caller must stay where it is. True has two meanings, told
// apart by m_removed: -1 when the removals were saved or given up, unchanged when the file dialog
// was dismissed.
bool CWorkErase::SettlePending()
{
    if (m_removed <= 0)
        return true;
    const int answer = AfxMessageBox(TxLoadString(kTextSaveStock).c_str(), MB_YESNOCANCEL | MB_ICONQUESTION, kTextSaveStock);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES) {
        // A standard work's own path is not proposed; the dialog then opens without a name.
        const std::wstring proposal = m_standardWork ? L"" : m_workPath;
        const std::wstring path = m_services.chooseWorkFile ? m_services.chooseWorkFile(this, proposal) : L"";
        if (path.empty())
            return true; // dismissed: the caller decides what becomes of the removals
        guiResetWorkEdit(m_workId, 0);
        if (guiSaveWorkEdit(m_workId, path.c_str()) < 0)
            ShowErrors();
        m_removed = -1; // settled
        return true;
    }
    guiResetWorkEdit(m_workId, 1);
    m_removed = -1;
    return true;
}

void CWorkErase::FormSelected(UINT id, int index)
{
    // Noted before the base class handles the selection, so that a cancel can put the old row
    // back.
    const int before = Control(kWorks).selection;
    CTxFormDialog::FormSelected(id, index);
    if (id != kWorks || index < 0 || index >= static_cast<int>(m_workIds.size()))
        return;
    const long next = m_workIds[static_cast<size_t>(index)];
    if (next == m_workId)
        return;
    if (m_removed > 0) {
        const long pending = m_removed;
        if (!SettlePending()) {
            Control(kWorks).selection = before; // the dialog stays on the old work
            return;
        }
        // With 3 removals pending, a dismissed file dialog leaves the count at 3 and they are
        // undone here; after Yes with a file, or No, it is -1 and SettlePending has already dealt
        // with the work.
        if (m_removed == pending) // the file dialog was dismissed: the removals go back
            guiResetWorkEdit(m_workId, 1);
    }
    // The old work's temporary copy is dropped before m_workId moves on. With m_tempSaved at 0 the
    // next switch-on then makes a copy of the new work.
    guiDeleteTmpWrkWorkEdit();
    RemovalOff();
    m_workId = next;
    beginEdit(m_workId);
    m_tempSaved = 0;
    m_removed = 0;
    WriteStatus();
    FitPreview();
}

// A cancelled question keeps the dialog open with the edit intact. If only the file dialog was
// dismissed, closing goes on and the removals are not saved.
void CWorkErase::OnCancel()
{
    if (m_removed > 0) {
        if (!SettlePending())
            return;
    } else if (m_removed == 0) {
        guiResetWorkEdit(m_workId, 0);
    }
    // The preview ends before the edit, as in the destructor. The views are redrawn last, when the
    // engine's edit is over.
    m_preview.Term();
    EndDialog(IDCANCEL);
    guiTermWorkEdit();
    m_editing = false;
    if (m_services.redrawViews)
        m_services.redrawViews();
}

