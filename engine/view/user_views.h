// Saved viewpoints: the 100 user views a user names and orders (shown as planes 14-113),
// and the last postures of the six main views that a project keeps (planes 114-119).
// Each holds a posture text of guiGetPostureTxView. Read and written under the engine lock.
#pragma once
#include <array>
#include <cstdint>
#include <string>

constexpr int kUserViewCount = 100;
constexpr long kUserViewFirstPlane = 14;
constexpr long kLastViewFirstPlane = kUserViewFirstPlane + kUserViewCount;
constexpr size_t kUserViewNameChars = 127; // longer names are cut

struct UserView {
    bool used = false;
    int32_t order = 0; // display order, bits 0-27
    std::wstring name;
    std::wstring posture;
};

std::array<UserView, kUserViewCount>& userViewTable();
// The posture a plane number of 14 and above stands for; null for a free or unknown one.
const std::wstring* viewSavedPosture(long plane);
// Forgets every user view and last posture (engine start and end).
void userViewsClear();

constexpr long kViewErrPlaneRefused = -3950;
// Turns view number to the saved viewpoint of a plane of 14 and above and makes it the
// view's plane: -1 without the view or the viewpoint; in the five-axis grid edition
// kViewErrPlaneRefused (reported). Under the engine lock.
long viewSetPlane(long number, long plane);
