// The decimal separator of the user's regional settings for numbers: the window's and
// the chart's, so a chart prints numbers as the window shows them (Qt Core only).
#pragma once

#include <string>

// The locale name that governs numbers: LC_ALL, else LC_NUMERIC, else LANG (the first
// one set and not empty), else "".
std::string NumericLocaleName();

// The decimal separator of the named locale ("de_DE.UTF-8" -> ',', "en_US" -> '.').
// "." for "", "C", "POSIX", a name that is not known, or a separator that is not one
// ASCII character.
char DecimalSeparatorOfLocale(const std::string& name);

// DecimalSeparatorOfLocale(NumericLocaleName()); read once at start-up.
char ReadUserDecimalSeparator();
