// The axis-limit checker: before a rapid move is queued it finds where the move would
// cross the stroke limits and gives the positions, clamped into the limits, at which the
// move is split. The machine definition's AXIS_LIMIT_TYPE chooses the kind.
#pragma once
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "handlers/motion_generator.h"
#include "motion/axis_values.h"

// X, Y, Z and the values of the 15 axes, in axis-table order.
using AxisPositionRecord = std::array<double, 3 + kMachineAxes>;

class CAxisLimitMove {
public:
    CAxisLimitMove();
    virtual ~CAxisLimitMove() = default;

    // Evaluates the move to the linear words given, read as increments when incremental.
    long CheckMoveTo(const MoveWord (&linear)[3], bool incremental, int remainderFlag);
    // Evaluates a move already in machine form (the part of CheckMoveTo after the words).
    long CheckMachineMove(const AxisPositionRecord& start, const AxisPositionRecord& end, int remainderFlag);
    // The program form of every split position, in order; false when there is none.
    bool GetSplitPositions(std::vector<AxisPositionRecord>& out) const;
    void Clear();

    const AxisPositionRecord* Remainder() const { return remainder_.get(); }
    // Reports every X, Y or Z axis whose target of the last evaluated move lies beyond its
    // stroke (-5021), the move having been stopped at the limit.
    void ReportTargetsBeyondStroke() const;

protected:
    virtual void KeepCrossing() = 0;
    virtual long CheckKind(int remainderFlag) = 0;

    void AddSplitPosition(double crossing);
    void AddSplitPositions();
    void Finish(int remainderFlag);
    AxisPositionRecord ProgramForm(const AxisPositionRecord& machine) const;

    int xAxis_ = -1, yAxis_ = -1, zAxis_ = -1;
    std::array<double, kMachineAxes> origins_{};
    AxisPositionRecord delta_{}, previousProgram_{}, start_{}, programEnd_{}, end_{};
    bool endsInside_ = true;
    std::vector<double> crossings_;
    std::vector<std::pair<AxisPositionRecord, AxisPositionRecord>> splits_; // program, machine
    std::unique_ptr<AxisPositionRecord> remainder_;

private:
    void AddCrossing(int slot, int axis);
};

class CAxisLimitVirtual : public CAxisLimitMove {
protected:
    void KeepCrossing() override;
    long CheckKind(int remainderFlag) override;
};

class CAxisLimitFirst : public CAxisLimitMove {
protected:
    void KeepCrossing() override;
    long CheckKind(int remainderFlag) override;
};

class CAxisLimitActual : public CAxisLimitMove {
protected:
    void KeepCrossing() override {}
    long CheckKind(int remainderFlag) override;
};

// The engine's checker (none for AXIS_LIMIT_TYPE 0 or above 3).
std::unique_ptr<CAxisLimitMove>& axisLimitChecker();
void axisLimitCreateChecker(int limitType);
