// The editor launchers.
#include "tooldlg/tool_launchers.h"

#include <algorithm>
#include <vector>

#include "gui_attach_views.h"
#include "gui_tools_views.h"
#include "gui_tools.h"
#include "tooldlg/tool_bite_dlg.h"
#include "gui_attach.h"
#include "tooldlg/tool_holder_dlg.h"
#include "tooldlg/tool_indexhead_dlg.h"
#include "foundation/tool_kinds.h"
#include "tooldlg/tool_mill_dlg.h"
#include "tooldlg/tool_offset_dlg.h"

namespace {

// Opens the modal editor for one item of a tool list: a milling tool, insert, holder, offset or
// attachment. Each launcher settles where the editor's starting values come from and then runs the
// dialog, in nearly every case through one of the run helpers, which share the services and the
// notify window of the target. Milling and holder editors get a mode and a key and load
// themselves; insert and attachment editors can be handed a parameter block filled here; offset
// editors load by number. IDCANCEL comes back both when the user cancels and when there was
// nothing to open, so a caller cannot tell the two apart.
const TxToolServices& servicesOf(const TxEditorTarget& target)
{
    return target.services ? *target.services : TxNoToolServices();
}

CWnd* notifyOf(const TxEditorTarget& target) { return target.notify ? target.notify : target.parent; }

// These pick the library in guiGetToolLibListEmptyID and guiGetToolLibList. Milling tools and
// inserts share library 1, which is why a loader has to check the kind of the entry it gets.
constexpr long kToolLibrary = 1, kAttachmentLibrary = 3;

// What key means depends on mode: a kind key for kNewTool, a list number for kListTool, an entry
// id for kLibraryTool. With kLibraryTool, libMode decides between editing the entry in place and
// using it as the start of a new channel tool.
INT_PTR runMill(const TxEditorTarget& target, int mode, long key, const wchar_t* textNumber, bool libMode = false)
{
    // the library's entries belong to no channel
    CToolMill editor(libMode ? 0 : target.channel, target.numberEditable, target.parent, servicesOf(target));
    editor.m_pNotifyWnd = notifyOf(target);
    // Must be set before DoModalEdit, which reads it to decide which number the tool gets.
    editor.m_bLibMode = libMode;
    return editor.DoModalEdit(mode, key, textNumber);
}

// The first free number of the library; -1 after the engine's error list when none is.
long freeLibraryNumber(const TxEditorTarget& target, long library)
{
    // A negative result is passed back as it is, so the caller has to test it before using it as a
    // number.
    const long id = guiGetToolLibListEmptyID(library);
    if (id < 0 && servicesOf(target).showErrors)
        servicesOf(target).showErrors();
    return id;
}

// Has two ways in. With a block the editor starts from it and number and textNumber are ignored;
// with a null block the insert is loaded from the list, and a failed load ends in IDCANCEL before
// a window opens.
INT_PTR runBite(const TxEditorTarget& target, const tagGUIPackParams* block, long number, bool libMode = false,
                const double* points = nullptr, const wchar_t* textNumber = nullptr)
{
    CToolBite editor(libMode ? 0 : target.channel, target.numberEditable, target.parent, servicesOf(target));
    editor.m_pNotifyWnd = notifyOf(target);
    editor.m_bLibMode = libMode;
    if (block)
        editor.SetParams(*block, points);
    else if (!editor.LoadListTool(number, textNumber))
        return IDCANCEL;
    return editor.DoModal();
}

INT_PTR runHolder(const TxEditorTarget& target, int mode, long key, bool libMode = false)
{
    CToolHolder editor(libMode ? 0 : target.channel, target.numberEditable, target.parent, servicesOf(target));
    editor.m_pNotifyWnd = notifyOf(target);
    editor.m_bLibMode = libMode;
    return editor.DoModalEdit(mode, key);
}

// The three offset editors share one constructor signature and LoadEntry, so one template serves
// D, H and P. For a new offset the number is not looked at.
template <class Dialog> INT_PTR runOffsetOf(const TxEditorTarget& target, long number, bool existing)
{
    Dialog editor(target.channel, target.numberEditable, target.parent, servicesOf(target));
    editor.m_pNotifyWnd = notifyOf(target);
    if (existing && !editor.LoadEntry(number))
        return IDCANCEL;
    return editor.DoModal();
}

// numberEditable is a parameter of its own because it does not always follow the target: new
// attachments and library entries pass true, while an existing one of the channel passes the
// target's flag.
INT_PTR runAttachment(const TxEditorTarget& target, const tagGUIPackParams& block, bool numberEditable, bool libMode)
{
    CIndexheadShape editor(target.channel, numberEditable, target.parent, libMode, servicesOf(target));
    editor.m_pNotifyWnd = notifyOf(target);
    editor.SetShapeParams(block);
    return editor.DoModal();
}

} // namespace

INT_PTR NewMillTool(const TxEditorTarget& target, int32_t kind)
{
    // In library mode DoModalEdit finds the free number itself, so none is looked up here, unlike
    // for inserts and attachments.
    return runMill(target, CToolMill::kNewTool, kind, nullptr, target.libraryMode);
}

INT_PTR EditCurMillTool(const TxEditorTarget& target, long number, const wchar_t* textNumber)
{
    return runMill(target, CToolMill::kListTool, number, textNumber);
}

INT_PTR EditViewMillTool(const TxEditorTarget& target, long entry)
{
    return runMill(target, CToolMill::kLibraryTool, entry, nullptr);
}

INT_PTR EditLibMillTool(const TxEditorTarget& target, long entry)
{
    return runMill(target, CToolMill::kLibraryTool, entry, nullptr, true);
}

INT_PTR NewBiteTool(const TxEditorTarget& target, int32_t kind)
{
    tagGUIPackParams block{};
    // The entry is a view of the block: what is assigned through it lands in the block that is
    // later handed to the editor.
    const GuiToolEntry tool{block};
    tool.kind() = kind;
    const TxInsertKind* row = TxFindInsertKind(kind);
    // The first shape and hand of the kind's row are the defaults; a kind without a row gets -1
    // for both.
    tool.insertLetter() = row ? row->shapes[0] : -1;
    tool.insertHand() = row ? row->hands[0] : -1;
    // a new insert points to -Z, towards the chuck
    tool.settingAngle() = CToolBite::kNewInsertAngle;
    // Runs after kind and shape letter are set, because both are its input. The kind's defaults
    // follow, so they win wherever both calls write the same value.
    GetBiteShapeDefaults(tool.insertLetter(), kind, block);
    GetBiteDefaultParams(kind, block);
    // the engine's nose code of the first nose position
    tool.insertCode() = static_cast<int32_t>(guiGetToolSettingCoordNoseInv(target.channel, 0));
    if (target.libraryMode) {
        // runBite does not choose a number, so a new library insert gets its free one here. With
        // none free the error list has already been shown and no editor opens.
        tool.number() = static_cast<int32_t>(freeLibraryNumber(target, kToolLibrary));
        if (tool.number() < 0)
            return IDCANCEL;
    }
    return runBite(target, &block, 0, target.libraryMode);
}

INT_PTR EditCurBiteTool(const TxEditorTarget& target, long number, const wchar_t* textNumber)
{
    return runBite(target, nullptr, number, false, nullptr, textNumber);
}

INT_PTR EditViewBiteTool(const TxEditorTarget& target, long entry)
{
    constexpr long kPoints = 3 * CToolBite::kPointRows;
    tagGUIPackParams block{};
    const GuiToolEntry tool{block};
    // Three doubles for each of the kPointRows point rows, zeroed so that rows the library does
    // not fill stay 0.
    std::vector<double> points(kPoints, 0.0);
    if (guiGetToolLibList(kToolLibrary, entry, &block, points.data()) != 0)
        return IDCANCEL;
    // the number is the channel's to choose; the entry's number is the library's. The library
    // keeps no cut colour: the insert gets a new insert's.
    tool.number() = 0;
    tool.cutColour() = 1;
    CToolBite editor(target.channel, target.numberEditable, target.parent, servicesOf(target));
    editor.m_pNotifyWnd = notifyOf(target);
    editor.SetParams(block, points.data());
    return editor.DoModal();
}

INT_PTR EditLibBiteTool(const TxEditorTarget& target, long entry)
{
    constexpr long kPoints = 3 * CToolBite::kPointRows;
    tagGUIPackParams block{};
    const GuiToolEntry tool{block};
    std::vector<double> points(kPoints, 0.0);
    // The library also holds milling tools, so an entry whose kind is not an insert kind is
    // refused.
    if (guiGetToolLibList(kToolLibrary, entry, &block, points.data()) != 0 || !TxFindInsertKind(tool.kind()))
        return IDCANCEL;
    tool.cutColour() = 1; // the library keeps no cut colour
    return runBite(target, &block, 0, true, points.data());
}

INT_PTR NewHolder(const TxEditorTarget& target, int32_t kind)
{
    return runHolder(target, CToolHolder::kNewHolder, kind, target.libraryMode);
}

INT_PTR EditCurHolder(const TxEditorTarget& target, long number)
{
    return runHolder(target, CToolHolder::kListHolder, number);
}

INT_PTR EditViewHolder(const TxEditorTarget& target, long entry) { return runHolder(target, CToolHolder::kLibraryHolder, entry); }

INT_PTR EditLibHolder(const TxEditorTarget& target, long entry)
{
    return runHolder(target, CToolHolder::kLibraryHolder, entry, true);
}

INT_PTR NewOffset(const TxEditorTarget& target, wchar_t letter)
{
    // The letter must be a capital: L'H' opens the H editor, while L'h' falls to the default and
    // returns IDCANCEL.
    switch (letter) {
    case L'D': return runOffsetOf<CToolOffsetD>(target, 0, false);
    case L'H': return runOffsetOf<CToolOffsetH>(target, 0, false);
    case L'P': return runOffsetOf<CToolOffsetP>(target, 0, false);
    default: return IDCANCEL;
    }
}

// For these three a number that LoadEntry cannot find returns IDCANCEL without a dialog.
INT_PTR EditCurOffsetD(const TxEditorTarget& target, long number) { return runOffsetOf<CToolOffsetD>(target, number, true); }
INT_PTR EditCurOffsetH(const TxEditorTarget& target, long number) { return runOffsetOf<CToolOffsetH>(target, number, true); }
INT_PTR EditCurOffsetP(const TxEditorTarget& target, long number) { return runOffsetOf<CToolOffsetP>(target, number, true); }

namespace {

// A new head's first dimensions, the same from the tool setting and from the library: they
// make a solid, so a save without changes works.
std::vector<double> firstAttachmentDimensions(int32_t kind)
{
    // The values go to the front of the block's doubles in this order. Kind 0x10000002, for
    // example, sets the first three to 100, 80 and 60 and leaves the rest 0; a kind not listed
    // gives an empty vector, so all of them stay 0.
    return kind == 1            ? std::vector<double>{70, 0, 100, 50, 70, 80, 60, 0}
           : kind == 2          ? std::vector<double>{70, 70, 50, 45, 60, 0}
           : kind == 4          ? std::vector<double>{0, 0, 0, 0, 0, 1.0}
           : kind == 0x10000002 ? std::vector<double>{100, 80, 60}
           : kind == 0x10000004 ? std::vector<double>{100, 150}
                                : std::vector<double>{};
}

} // namespace

INT_PTR NewAttachment(const TxEditorTarget& target, int32_t kind)
{
    tagGUIPackParams block{};
    const GuiAttachEntry attachment{block};
    attachment.kind() = kind;
    const std::vector<double> first = firstAttachmentDimensions(kind);
    std::copy(first.begin(), first.end(), block.dbls);
    if (target.libraryMode) {
        attachment.key() = static_cast<int32_t>(freeLibraryNumber(target, kAttachmentLibrary));
        if (attachment.key() < 0)
            return IDCANCEL;
        // A library entry belongs to no channel, so the target is rebuilt with channel 0 while
        // parent, notify window and services are carried over.
        return runAttachment(TxEditorTarget{0, target.parent, target.notify, true, target.services}, block, true, true);
    }
    // -1 stands for an attachment that has no number in the channel yet.
    attachment.key() = -1;
    return runAttachment(target, block, true, false);
}

INT_PTR EditCurAttachment(const TxEditorTarget& target, long number)
{
    tagGUIPackParams block{};
    const GuiAttachEntry attachment{block};
    if (guiGetAttachParams(target.channel, number, &block) != 0)
        return IDCANCEL;
    // Set after the load, so the block carries the number it was asked for.
    attachment.key() = static_cast<int32_t>(number);
    return runAttachment(target, block, target.numberEditable, false);
}

INT_PTR EditViewAttachment(const TxEditorTarget& target, long entry)
{
    tagGUIPackParams block{};
    const GuiAttachEntry attachment{block};
    guiGetToolLibList(kAttachmentLibrary, entry, &block, nullptr);
    // Replaces the key read from the library, so the entry's number there does not become the
    // number in the channel.
    attachment.key() = -1;
    return runAttachment(target, block, true, false);
}

INT_PTR EditLibAttachment(const TxEditorTarget& target, long entry)
{
    tagGUIPackParams block{};
    guiGetToolLibList(kAttachmentLibrary, entry, &block, nullptr);
    return runAttachment(TxEditorTarget{0, target.parent, target.notify, true, target.services}, block, true, true);
}

INT_PTR EditListItem(const TxEditorTarget& target, uint32_t rowFlags, long number, const wchar_t* textNumber)
{
    // The flags are tested in this order and the first match wins: a row with both kViewMill and
    // kViewHolder set opens the milling editor. A text number matters for milling tools and
    // inserts alone.
    if (rowFlags & kViewMill)
        return EditCurMillTool(target, number, textNumber);
    if (rowFlags & kViewInsert)
        return EditCurBiteTool(target, number, textNumber);
    if (rowFlags & kViewHolder)
        return EditCurHolder(target, number);
    if (rowFlags & kViewD)
        return EditCurOffsetD(target, number);
    if (rowFlags & kViewH)
        return EditCurOffsetH(target, number);
    if (rowFlags & kViewP)
        return EditCurOffsetP(target, number);
    if (rowFlags & kViewAttachments)
        return EditCurAttachment(target, number);
    return IDCANCEL;
}
