// What the run, the views and the analyses ask of the grid stocks, as stock-engine slots:
// the run's checks, the tool report's part, the picked cell's detail and material tests.
#pragma once

struct StockEngineSlots;

// The slots both grid modes answer.
void grdInstallQuerySlots(StockEngineSlots& slots);
// The slots of the 3-axis grid alone.
void grdInstall3AxisQuerySlots(StockEngineSlots& slots);
