#pragma once

#include <QString>

/// The numeric value of the longest leading part of text that forms a decimal number (sign,
/// digits, decimal point, exponent); blanks, tabs and line feeds anywhere are ignored; 0 when the
/// text does not begin with a number.
double LeadingNumber(const QString &text);
