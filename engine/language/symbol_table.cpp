/*
 * Gives each distinct name a small index and turns it back into text. names_ holds the texts in
 * first-interned order, so a symbol is a position in it; slots_ is a hash index over them,
 * searched by linear probing. Intern, Find and ShrinkForTests all go through Locate, which ends
 * only at a match or a free slot. The scheme therefore rests on Intern and Grow keeping a
 * power-of-two size with at least half the slots free.
 */
#include "engine/language/symbol_table.h"

#include "engine/base/error.h"

#include <algorithm>
#include <cstring>

namespace tk {

SymbolTable Symbols;
BuiltInSymbolTable BuiltInSymbols;

uint32_t SymbolTable::HashOf(QStringView name) {
    // Eight bytes (four characters) at a time; names are short.
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
    size_t left = static_cast<size_t>(name.size()) * sizeof(char16_t);
    uint64_t h = 0x9E3779B97F4A7C15ull ^ left;
    for (; left >= 8; bytes += 8, left -= 8) {
        uint64_t word;
        std::memcpy(&word, bytes, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    // The remaining bytes are padded with zeros: five characters are ten bytes, one full word and
    // a tail of two. Because the length seeds the hash, padding and real zero characters start
    // from different seeds.
    if (left > 0) {
        uint64_t word = 0;
        std::memcpy(&word, bytes, left);
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    }
    // Slots are chosen by the low bits, so the high bits are folded down into them.
    h ^= h >> 29;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 32;
    return static_cast<uint32_t>(h);
}

size_t SymbolTable::Locate(QStringView name, uint32_t hash) const {
    // Needs a non-empty index, since a size of 0 would make the mask wrap. Intern grows first and
    // Find returns early.
    const size_t mask = slots_.size() - 1;
    for (size_t place = hash & mask;; place = (place + 1) & mask) {
        const Slot& slot = slots_[place];
        if (slot.symbol < 0) return place;
        if (slot.hash != hash) continue;
        const QString& stored = names_[static_cast<size_t>(slot.symbol)];
        // The empty name has no characters to compare (and may have no data).
        if (stored.size() == name.size() &&
            (name.isEmpty() ||
             std::memcmp(stored.constData(), name.data(), static_cast<size_t>(name.size()) * sizeof(QChar)) == 0))
            return place;
    }
}

void SymbolTable::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{});
    const size_t mask = slots_.size() - 1;
    // Stored names are distinct and keep their hash, so they are placed again without comparing
    // text.
    for (const Slot& slot : old) {
        if (slot.symbol < 0) continue;
        size_t place = slot.hash & mask;
        while (slots_[place].symbol >= 0) place = (place + 1) & mask;
        slots_[place] = slot;
    }
}

int32_t SymbolTable::Intern(QStringView name) {
    // Growing must come before Locate, as it moves every slot. With 64 slots, 32 names fit; the
    // 33rd gives 66 > 64 and doubles the index.
    if ((names_.size() + 1) * 2 > slots_.size()) Grow();
    const uint32_t hash = HashOf(name);
    const size_t place = Locate(name, hash);
    if (slots_[place].symbol >= 0) return slots_[place].symbol;
    const auto symbol = static_cast<int32_t>(names_.size());
    names_.push_back(name.toString());
    slots_[place] = Slot{hash, symbol};
    return symbol;
}

int32_t SymbolTable::Find(QStringView name) const {
    if (slots_.empty()) return -1;
    return slots_[Locate(name, HashOf(name))].symbol;
}

const QString& SymbolTable::Name(int32_t symbol) const {
    if (symbol < 0 || symbol >= Count()) Fail(QStringLiteral("Invalid symbol index %1.").arg(symbol));
    return names_[static_cast<size_t>(symbol)];
}

// Linear probing keeps every name between its home place and its place
// without a gap: the names after a freed place move back into it as far as
// that rule allows.
void SymbolTable::Remove(size_t place) {
    const size_t mask = slots_.size() - 1;
    // Three names with homes 5, 5 and 6 sit at 5, 6 and 7. Freeing 5 moves the second to 5 and the
    // third to 6, and 7 is cleared. Merely clearing 5 would end a search for the second name too
    // early.
    for (size_t next = (place + 1) & mask; slots_[next].symbol >= 0; next = (next + 1) & mask) {
        const size_t home = slots_[next].hash & mask;
        // Whether home lies cyclically in (place, next]: then it stays.
        const bool stays = place <= next ? (place < home && home <= next) : (place < home || home <= next);
        if (!stays) {
            slots_[place] = slots_[next];
            place = next;
        }
    }
    slots_[place] = Slot{};
}

void SymbolTable::ShrinkForTests(int32_t count) {
    if (count < 1) count = 1;
    while (Count() > count) {
        const QString& name = names_.back();
        // The slot goes first: Locate compares against the text in names_, and name refers to its
        // last element.
        Remove(Locate(name, HashOf(name)));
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
