// What slSetUseBackImage's switch names: 0 no back image, kSlBackGradientUp a gradient from
// the bottom row to the top one, kSlBackGradientAcross one from the left column to the right.
#pragma once

constexpr int kSlBackGradientUp = 1, kSlBackGradientAcross = 2;
