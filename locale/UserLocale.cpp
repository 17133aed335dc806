/*
 * Takes a locale name from the environment and asks Qt for that locale's decimal mark, falling
 * back to the point where a step yields nothing usable.
 */
#include "locale/UserLocale.h"

#include <QLocale>
#include <cstdlib>

std::string NumericLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return {};
}

char DecimalSeparatorOfLocale(const std::string& name) {
    // "de_DE.UTF-8@euro" -> "de_DE": Qt knows locales by language and territory.
    const std::string base = name.substr(0, name.find_first_of(".@"));
    if (base.empty() || base == "C" || base == "POSIX") return '.';
    const QLocale locale(QString::fromStdString(base));
    // Qt answers a name it does not know with its C locale.
    if (locale.language() == QLocale::C) return '.';
    const QString point = locale.decimalPoint();
    // Past 127 the mark would need several bytes in UTF-8.
    if (point.size() != 1 || point.at(0).unicode() > 127) return '.';
    return static_cast<char>(point.at(0).unicode());
}

char ReadUserDecimalSeparator() {
    return DecimalSeparatorOfLocale(NumericLocaleName());
}
