// The MULTUS and MULTUS_L hooks: request dispatchers over an OSP controller object of their
// own, so that the hook and the controller class run one implementation of the dialect.
#pragma once

class CNCOspBase;

constexpr long kControllerMultus = 20, kControllerMultusL = 21;

long hookMultus(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
long hookMultusL(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);

// Hands a request to the operation of the OSP object that the controller class would run for it.
long ospDispatch(CNCOspBase& o, long request, wchar_t* text, void* value, long number, void* word, void* definition);

// The OSP object that serves the selected dialect: the active controller object, or the
// object of the selected MULTUS hook; null when no OSP dialect is selected.
CNCOspBase* ospActiveObject();
