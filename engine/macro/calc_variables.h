// The Q parameters of the conversational calculator: numbered values that a cycle reads;
// reading a parameter that does not exist creates it with 0.
#pragma once
#include <cstdint>

double calcGetVariable(int32_t number);
void calcSetVariable(int32_t number, double value);
// Every parameter forgotten.
void calcClearVariables();
