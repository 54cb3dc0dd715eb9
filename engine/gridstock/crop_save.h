// Crop save of an assembled 3-axis grid: only the base work's rectangle of cells goes out,
// under the base file's own header record, with the cells the assembly's jig parts
// occupied taken back from the base file.
#pragma once

// Writes the crop of the engine's 3-axis grid to path through a temporary file beside it,
// renamed over it only when complete. 0, -1 (no 3-axis grid or no base file), -5, -6, -7,
// -1700 (short or inconsistent base file), -1707 (unknown base format) or a header check's
// code; the path of the failing file is the detail.
long wrkCropSaveGrid(const wchar_t* path);
