#include "editor/script/path_wildcard.h"

namespace tk {

PathWildcard::PathWildcard(const QString& pattern) {
    for (int i = 0; i < pattern.size() && valid_; ++i) {
        const QChar c = pattern[i];
        if (c == u'*') {
            // A run of stars is one star.
            if (atoms_.empty() || atoms_.back().kind != Kind::Star) atoms_.push_back({Kind::Star, {}, false, {}});
        } else if (c == u'?') {
            atoms_.push_back({Kind::Any, {}, false, {}});
        } else if (c == u'#') {
            atoms_.push_back({Kind::Digit, {}, false, {}});
        } else if (c == u'[') {
            i = ParseSet(pattern, i);
        } else {
            atoms_.push_back({Kind::Literal, c, false, {}});
        }
    }
}

// Reads the set that opens at start; answers the position of its "]".
int PathWildcard::ParseSet(const QString& pattern, int start) {
    Atom atom{Kind::Set, {}, false, {}};
    int i = start + 1;
    if (i < pattern.size() && pattern[i] == u'!') {
        atom.negated = true;
        ++i;
    }
    for (; i < pattern.size() && pattern[i] != u']'; ++i) {
        const QChar low = pattern[i];
        if (i + 2 < pattern.size() && pattern[i + 1] == u'-' && pattern[i + 2] != u']') {
            atom.ranges.emplace_back(low, pattern[i + 2]);
            i += 2;
        } else {
            atom.ranges.emplace_back(low, low);
        }
    }
    if (i >= pattern.size() || atom.ranges.empty()) {
        valid_ = false;
        return i;
    }
    atoms_.push_back(std::move(atom));
    return i;
}

bool PathWildcard::AtomMatches(const Atom& atom, QChar c) const {
    switch (atom.kind) {
    case Kind::Literal: return atom.literal == c;
    case Kind::Any: return true;
    case Kind::Digit: return c >= u'0' && c <= u'9';
    case Kind::Set: {
        bool inside = false;
        for (const auto& [low, high] : atom.ranges) inside = inside || (c >= low && c <= high);
        return inside != atom.negated;
    }
    case Kind::Star: return false;
    }
    return false;
}

// Greedy matching that, on a mismatch, only moves the most recent star one
// character on: every earlier star's choice stays, which is enough because
// any match found by moving an earlier star is also found by the later one.
bool PathWildcard::Matches(QStringView text) const {
    if (!valid_) return false;
    const size_t atomCount = atoms_.size();
    size_t a = 0;
    qsizetype t = 0;
    size_t starAtom = atomCount;
    qsizetype starText = 0;
    while (t < text.size()) {
        if (a < atomCount && atoms_[a].kind == Kind::Star) {
            starAtom = a++;
            starText = t;
        } else if (a < atomCount && AtomMatches(atoms_[a], text[t])) {
            ++a;
            ++t;
        } else if (starAtom < atomCount) {
            a = starAtom + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (a < atomCount && atoms_[a].kind == Kind::Star) ++a;
    return a == atomCount;
}

}  // namespace tk
