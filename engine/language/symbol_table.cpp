#include "engine/language/symbol_table.h"

#include "engine/base/error.h"

namespace tk {

SymbolTable Symbols;
BuiltInSymbolTable BuiltInSymbols;

int32_t SymbolTable::Intern(QStringView name) {
    if (auto found = index_.find(name); found != index_.end()) return found->second;
    const auto symbol = static_cast<int32_t>(names_.size());
    names_.push_back(name.toString());
    index_.emplace(names_.back(), symbol);
    return symbol;
}

int32_t SymbolTable::Find(QStringView name) const {
    auto found = index_.find(name);
    return found == index_.end() ? -1 : found->second;
}

const QString& SymbolTable::Name(int32_t symbol) const {
    if (symbol < 0 || symbol >= Count()) Fail(QStringLiteral("Invalid symbol index %1.").arg(symbol));
    return names_[static_cast<size_t>(symbol)];
}

void SymbolTable::ShrinkForTests(int32_t count) {
    if (count < 0) count = 0;
    while (Count() > count) {
        index_.erase(names_.back());
        names_.pop_back();
    }
}

void InternBuiltInSymbols(SymbolTable& table, BuiltInSymbolTable& builtIns) {
    table.Intern(QStringView());
#define TK_INTERN_BUILTIN(member, name) builtIns.member = table.Intern(u"" name);
    TK_BUILTIN_SYMBOLS(TK_INTERN_BUILTIN)
#undef TK_INTERN_BUILTIN
}

void InitializeSymbols() { InternBuiltInSymbols(Symbols, BuiltInSymbols); }

}  // namespace tk
