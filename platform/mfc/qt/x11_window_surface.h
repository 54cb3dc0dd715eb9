// A drawing surface on an X window: an EGL window surface with a desktop-GL compatibility
// context on the program's own X connection (never Qt's), so that any thread may draw
// while the GUI thread runs Qt. Mesa follows the window's size; the surface is made once.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plat_draw_surface.h"

// The program's own X connection (opened on first use); null without a display.
struct _XDisplay;
_XDisplay* txX11Display();

std::unique_ptr<PlatDrawSurface> txCreateX11WindowSurface(unsigned long window, std::string* error);

// The window's pixels as the X server holds them (children included), RGBA rows from the
// top; false when the window cannot be read.
bool txX11ReadWindow(unsigned long window, int* width, int* height, std::vector<uint8_t>* rgba);
