/*
 * Narrows a view from the name's end, unit first, then number, and returns the name unchanged when
 * no separate size is found.
 */
#include "export/ExportNames.h"

#include <string_view>

std::string NameWithoutSize(const std::string& name) {
    std::string_view rest = name;
    const bool inch = rest.ends_with('"');
    if (rest.ends_with("mm"))
        rest.remove_suffix(2);
    else if (inch)
        rest.remove_suffix(1);
    else
        return name;
    while (rest.ends_with(' '))
        rest.remove_suffix(1);
    // An inch range names each end in inches: 1/8"-1/2".
    const size_t sizeFrom = rest.find_last_not_of(inch ? "0123456789.,/-\"" : "0123456789.,/-");
    // The number must follow a space: "6 mm" is nothing but size, "Flat mm" has no number, "R6 mm"
    // joins it to a letter; all stay whole.
    if (sizeFrom == std::string_view::npos || sizeFrom + 1 == rest.size() || rest[sizeFrom] != ' ')
        return name;
    rest = rest.substr(0, sizeFrom);
    while (rest.ends_with(' '))
        rest.remove_suffix(1);
    return rest.empty() ? name : std::string(rest);
}
