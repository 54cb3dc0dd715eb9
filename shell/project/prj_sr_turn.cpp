// Two project sections: the turning section view and the section output and measurement
// collation, moved to and from the engine's settings.
#include "project/prj_sr_turn.h"

#include <cwchar>
#include <memory>

#include "gui_modelcomp.h"
#include "gui_modelcomp_views.h"
#include "gui_section.h"
#include "gui_section_views.h"
#include "gui_work.h"
#include "gui_work_views.h"

namespace {

// Stops at the first terminator or after chars characters, whichever comes first, so a field
// filled to its very end is not read past.
std::wstring textOf(const wchar_t* field, size_t chars) { return std::wstring(field, wcsnlen(field, chars)); }

// Copies at most chars - 1 characters and ends the field itself, because wcsncpy writes no
// terminator when the text fills its count. With chars 8, a text of 10 characters keeps its first
// 7. chars must be at least 1.
void putText(wchar_t* field, size_t chars, const std::wstring& text)
{
    std::wcsncpy(field, text.c_str(), chars - 1);
    field[chars - 1] = L'\0';
}

} // namespace

// Each key is bound to the address of a member that GetFromEngine fills and SetToEngine hands on,
// so the members are the only storage between file and engine.
void CTxPrjSrTurn::RegisterItems()
{
    RegisterLong(L".turn.viewsection", 1284, &m_viewSection, kPrjSaveUnlessDefault);
    RegisterLong(L".turn.viewsection_t", 1285, &m_viewSectionType, kPrjSaveUnlessDefault);
    RegisterDouble(L".turn.viewsection_b", 1286, &m_viewSectionBegin, kPrjSaveAlways);
    RegisterDouble(L".turn.viewsection_e", 1287, &m_viewSectionEnd, kPrjSaveAlways);
    RegisterDouble(L".turn.intolcomp", 1288, &m_innerTolerance, kPrjSaveUnlessDefault);
    RegisterDouble(L".turn.outolcomp", 1289, &m_outerTolerance, kPrjSaveUnlessDefault);
}

void CTxPrjSrTurn::GetFromEngine()
{
    // The engine call takes pointers to long while the members are int32_t, so these two pass
    // through locals; the bounds are doubles and are written straight into the members.
    long mode = 0, flag = 0;
    guiGetSolidDispT(&mode, &m_viewSectionBegin, &m_viewSectionEnd, &flag);
    m_viewSection = static_cast<int32_t>(mode);
    m_viewSectionType = static_cast<int32_t>(flag);
    auto tolerances = std::make_unique<tagGUIPackParams>();
    guiGetModelCompT(tolerances.get());
    const GuiModelCompSettings given{*tolerances};
    m_innerTolerance = given.innerOffset();
    m_outerTolerance = given.outerOffset();
}

void CTxPrjSrTurn::SetToEngine()
{
    const long mode = m_viewSection, flag = m_viewSectionType;
    guiSetSolidDispT(&mode, &m_viewSectionBegin, &m_viewSectionEnd, &flag);
    auto tolerances = std::make_unique<tagGUIPackParams>();
    const GuiModelCompSettings taken{*tolerances};
    // The accessors give references into the block, so these assignments fill what
    // guiSetModelCompT receives and have to come before that call.
    taken.innerOffset() = m_innerTolerance;
    taken.outerOffset() = m_outerTolerance;
    guiSetModelCompT(tolerances.get());
}

// Binds a string member to an id, then adds the key under the same id. The target keeps the
// address of text, so only a string that lives as long as the section may be passed.
int CTxPrjSrWrkPrp::RegisterText(const wchar_t* key, int32_t id, std::wstring& text)
{
    Target(id) = TargetInfo{&text, kPrjTargetString, kPrjFormatPlain, kPrjSaveUnlessDefault, 0, 0};
    return AddCommand(key, id);
}

void CTxPrjSrWrkPrp::RegisterItems()
{
    RegisterText(L".property.leaderstring", 773, m_leader);
    RegisterText(L".property.separator", 774, m_separator);
    RegisterText(L".property.continuer", 775, m_continuer);
    RegisterText(L".property.terminator", 776, m_terminator);
    RegisterPath(L".property.sectionfile", 777, &m_sectionFile);
    RegisterLong(L".property.sectionout", 778, &m_sectionOut, kPrjSaveUnlessDefault);
    RegisterText(L".property.zfmdelims", 779, m_measureDelimiters);
    RegisterLong(L".property.itemnoforx", 780, &m_measureItems[0], kPrjSaveUnlessDefault);
    RegisterLong(L".property.itemnofory", 781, &m_measureItems[1], kPrjSaveUnlessDefault);
    RegisterLong(L".property.itemnoforz", 782, &m_measureItems[2], kPrjSaveUnlessDefault);
    RegisterDouble(L".property.zfmouttol", 783, &m_measureOuterTolerance, kPrjSaveAlways);
    RegisterDouble(L".property.zfmintol", 784, &m_measureInnerTolerance, kPrjSaveAlways);
}

void CTxPrjSrWrkPrp::GetFromEngine()
{
    auto section = std::make_unique<tagGUIPackParams>();
    guiGetSectionInfo(section.get());
    const GuiSection read{*section};
    // The order is the engine's numbering of the texts: 0 is the leader, 1 the separator, 2 the
    // continuer and 3 the terminator. Reordering the array would swap the texts in the project.
    std::wstring* texts[] = {&m_leader, &m_separator, &m_continuer, &m_terminator};
    for (size_t i = 0; i < std::size(texts); ++i)
        *texts[i] = textOf(read.text(static_cast<int>(i)), kGuiTextChars);
    m_sectionFile = textOf(read.file(), kGuiPathChars);
    m_sectionOut = read.kind();
    auto collate = std::make_unique<tagGUIPackParams>();
    guiGetMeasureCollate(collate.get());
    const GuiMeasureCollate matching{*collate};
    m_measureDelimiters = textOf(matching.delimiter(), kGuiTextChars);
    for (int axis = 0; axis < 3; ++axis)
        m_measureItems[axis] = matching.column(axis);
    m_measureOuterTolerance = matching.outTolerance();
    m_measureInnerTolerance = matching.inTolerance();
}

// The engine cuts the texts to what it keeps (the delimiters to 7 characters).
void CTxPrjSrWrkPrp::SetToEngine()
{
    // The section settings go out through two direct calls, but the collation travels as one block
    // that must be filled before guiSetMeasureCollate.
    guiSetSectionOut(m_sectionOut, m_sectionFile.c_str());
    guiSetSectionString(m_leader.c_str(), m_separator.c_str(), m_continuer.c_str(), m_terminator.c_str());
    auto collate = std::make_unique<tagGUIPackParams>();
    const GuiMeasureCollate matching{*collate};
    putText(matching.delimiter(), kGuiTextChars, m_measureDelimiters);
    for (int axis = 0; axis < 3; ++axis)
        matching.column(axis) = m_measureItems[axis];
    matching.outTolerance() = m_measureOuterTolerance;
    matching.inTolerance() = m_measureInnerTolerance;
    guiSetMeasureCollate(collate.get());
}
