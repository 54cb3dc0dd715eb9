// The record codes tests filter motion records by, made from the record kinds' names.
#pragma once
#include "motion/motion_record_kinds.h"

constexpr int kLineRecord = motRecordCode(MotionRecordKind::Line);
constexpr int kArcCwXYRecord = motRecordCode(MotionRecordKind::ArcCwXY);
constexpr int kArcCwZXRecord = motRecordCode(MotionRecordKind::ArcCwZX);
constexpr int kArcCcwXYRecord = motRecordCode(MotionRecordKind::ArcCcwXY);
constexpr int kArcCcwZXRecord = motRecordCode(MotionRecordKind::ArcCcwZX);
constexpr int kMultiAxisRecord = motRecordCode(MotionRecordKind::MultiAxisMove);
constexpr int kFeedChangeRecord = motRecordCode(MotionRecordKind::FeedChange);
constexpr int kSetPositionRecord = motRecordCode(MotionRecordKind::SetPosition);
constexpr int kToolDefinitionRecord = motRecordCode(MotionRecordKind::ToolDefinition);
constexpr int kToolStationRecord = motRecordCode(MotionRecordKind::ToolStation);
constexpr int kSpindleSpeedRecord = motRecordCode(MotionRecordKind::SpindleSpeed);
