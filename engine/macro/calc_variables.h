// The Q parameters of the conversational calculator: numbered values that a cycle reads;
// reading a parameter that does not exist creates it with 0.
#pragma once
#include <cstdint>

// A number below 0 reads 0 and creates nothing.
double calcGetVariable(int32_t number);
// A number below 0 is ignored.
void calcSetVariable(int32_t number, double value);
// The parameter as a defined value record (a vardats); numbers past 32 bits read 0.
void calcReadVariableRecord(void* record, long number);
// Every parameter forgotten.
void calcFreeVariables();
// Every parameter 0; the parameters stay defined.
void calcZeroVariables();
