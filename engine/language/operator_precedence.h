#pragma once

// How tightly each operator of the script language binds: 256 entries indexed
// by the operator's code (its character), a smaller number binding tighter.
// Codes not listed hold 0, so the integer division "\" binds tightest.

#include <array>
#include <cstdint>

namespace tk {

using PrecedenceTable = std::array<uint8_t, 256>;

// Filled at start-up and again by the data defaults; the compiler reads it.
extern PrecedenceTable OperatorPrecedence;

// Gives OperatorPrecedence its values.
void FillOperatorPrecedence();

// The table's values: "^" 1, negation "n" 2, "*" "/" 3, Mod "M" 4, "+" "-" 5,
// "&" 6, the comparisons "=" "<" ">" "u" "l" "g" 7, Like "L" 8, Not "N" 9,
// And "A" 10, Or "O" 11, Xor "X" 12, Eqv "E" 13, Imp "I" 14, ")" 15 and the
// end of the expression (code 0) 16.
constexpr PrecedenceTable MakeOperatorPrecedence() {
    PrecedenceTable table{};
    table[0] = 16;
    table['^'] = 1;
    table['n'] = 2;
    table['*'] = 3;
    table['/'] = 3;
    table['M'] = 4;
    table['+'] = 5;
    table['-'] = 5;
    table['&'] = 6;
    for (char code : {'=', '<', '>', 'u', 'l', 'g'}) table[static_cast<uint8_t>(code)] = 7;
    table['L'] = 8;
    table['N'] = 9;
    table['A'] = 10;
    table['O'] = 11;
    table['X'] = 12;
    table['E'] = 13;
    table['I'] = 14;
    table[')'] = 15;
    return table;
}

}  // namespace tk
