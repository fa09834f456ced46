/*
 * Turns a case's free-text name into a CamelCase test name of letters and digits: "150.5
 * truncates" at index 6 becomes "1505Truncates_6".
 */
#pragma once

// Names parameterised cases after their `name` field, for readable test lists.

#include <cctype>
#include <string>

struct CaseName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        std::string out;
        bool upper = true;
        for (const char* c = info.param.name; *c; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) {
                out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
                upper = false;
            } else {
                upper = true;
            }
        }
        // The index keeps names apart when they differ only in punctuation.
        return out + "_" + std::to_string(info.index);
    }
};
