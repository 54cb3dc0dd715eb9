// Two project sections whose engine settings do not exist yet (turning section view, section
// output): each keeps what a file held and writes it back unchanged.
#include "project/prj_sr_turn.h"

void CTxPrjSrTurn::RegisterItems()
{
    RegisterLong(L".turn.viewsection", 1284, &m_viewSection, kPrjSaveUnlessDefault);
    RegisterLong(L".turn.viewsection_t", 1285, &m_viewSectionType, kPrjSaveUnlessDefault);
    RegisterDouble(L".turn.viewsection_b", 1286, &m_viewSectionBegin, kPrjSaveAlways);
    RegisterDouble(L".turn.viewsection_e", 1287, &m_viewSectionEnd, kPrjSaveAlways);
    RegisterDouble(L".turn.intolcomp", 1288, &m_innerTolerance, kPrjSaveUnlessDefault);
    RegisterDouble(L".turn.outolcomp", 1289, &m_outerTolerance, kPrjSaveUnlessDefault);
}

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
