// The build step shared by the mesh builders and, in its own mode, by cutting: prepare the
// raw node lists, rasterise, then clean every touched tile and widen zero-width chains.
#pragma once
#include "tilestock/bass_record.h"

constexpr int kBassBuildMesh = 1;
constexpr int kBassBuildSubtract = 5;

int BassBeginBuildStep(SLbass* stock, int mode);
int BassFinishBuildStep(SLbass* stock);
