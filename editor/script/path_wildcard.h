#pragma once

// The wildcard patterns of the object model's paths: "*" any run of
// characters (also none), "?" one character, "#" one digit, "[set]" one
// character of the set ("[!set]" one outside it, "a-z" a range); every other
// character stands for itself. Patterns come from the catalogue file, so the
// matcher never backtracks more than one star: its time is bounded by the
// product of the two lengths, whatever the pattern holds.

#include <QString>

#include <vector>

namespace tk {

class PathWildcard {
public:
    // A pattern with an unclosed or empty set matches nothing.
    explicit PathWildcard(const QString& pattern);

    bool Matches(QStringView text) const;
    bool Valid() const { return valid_; }

private:
    enum class Kind { Literal, Any, Digit, Set, Star };
    struct Atom {
        Kind kind = Kind::Literal;
        QChar literal;
        bool negated = false;
        std::vector<std::pair<QChar, QChar>> ranges;
    };
    bool AtomMatches(const Atom& atom, QChar c) const;
    int ParseSet(const QString& pattern, int start);

    std::vector<Atom> atoms_;
    bool valid_ = true;
};

}  // namespace tk
