#pragma once

// Every identifier of the script language is interned once and from then on
// handled as its symbol index. The table only grows: an index, once handed
// out, names the same text for the rest of the process (tests and fuzzers
// alone may shrink it back). Names are compared exactly, case included.
// Symbol 0 is the empty name from the start, whatever is interned first:
// records use it for "no name".

#include "engine/language/builtin_symbols.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace tk {

class SymbolTable {
public:
    SymbolTable() { Intern(QStringView()); }
    // The index of the entry equal to the name, appending it when missing.
    int32_t Intern(QStringView name);
    // The index of the entry equal to the name, -1 when there is none.
    int32_t Find(QStringView name) const;
    // The name at a symbol index; fails for an index the table never gave.
    const QString& Name(int32_t symbol) const;
    int32_t Count() const { return static_cast<int32_t>(names_.size()); }
    // For tests and fuzzers only, which intern names without end: drops every
    // entry from the count on (the empty name stays), so the table is as it
    // was at that count. Any index handed out since names nothing afterwards.
    void ShrinkForTests(int32_t count);

private:
    // One place of the index: a name's hash and its symbol, -1 for a free place.
    struct Slot {
        uint32_t hash = 0;
        int32_t symbol = -1;
    };

    static uint32_t HashOf(QStringView name);
    // The place holding the name, or the free place where it would go.
    size_t Locate(QStringView name, uint32_t hash) const;
    void Grow();
    void Remove(size_t place);

    // Names in first-interned order; the index beside them (open addressing,
    // at most half full) only finds them.
    std::vector<QString> names_;
    std::vector<Slot> slots_;
};

// The process's one symbol table.
extern SymbolTable Symbols;

inline int32_t InternSymbol(QStringView name) { return Symbols.Intern(name); }
inline const QString& SymbolName(int32_t symbol) { return Symbols.Name(symbol); }
// The name at a symbol index, empty for an index the table never gave: what
// a damaged record or a stale index shows instead of failing.
inline QString KnownSymbolName(int32_t symbol) {
    return symbol >= 0 && symbol < Symbols.Count() ? Symbols.Name(symbol) : QString();
}

// Interns the empty name and then the built-in names in their order into the
// table, storing each index in its member of the built-in table.
void InternBuiltInSymbols(SymbolTable& table, BuiltInSymbolTable& builtIns);

// Fills the process's table and BuiltInSymbols; running it again changes
// nothing.
void InitializeSymbols();

}  // namespace tk
