// The readings live here, below every engine and every reader, so the readers name no engine.
#include "stockengine/stock_readings.h"

#include <cmath>

txpos& stkTouchPoint()
{
    static txpos point{};
    return point;
}

double& stkRemovedVolume()
{
    static double removed = 0.0;
    return removed;
}

StockClearance& stkMoveClearance()
{
    static StockClearance clearance{NAN, 0.0};
    return clearance;
}

StockFeedContact& stkFeedContact()
{
    static StockFeedContact contact;
    return contact;
}
