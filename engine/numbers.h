// Numbers of the scenario language: 64-bit floating point, read as a decimal
// number and printed without decimals.
#pragma once

#include <cstdint>

// Reads a decimal number from the start of text: leading white space skipped, an
// optional sign, digits with an optional decimal point and exponent; the rest is
// ignored. Hexadecimal numbers, "inf" and "nan" are no numbers here. Returns false,
// leaving value unchanged, when the text does not begin with a number.
bool ReadDecimal(const char* text, double& value);
// Formats value as "%.0lf" into out (size bytes, at least 1), cut to fit and always
// terminated. Returns the length written.
int32_t FormatWhole(double value, char* out, int32_t size);
