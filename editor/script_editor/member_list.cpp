/*
 * Works out what to offer while a script line is typed. RefreshTextHelp drives it: a LineScan
 * walks from the caret back to the start of its line and yields the object, the enclosing call and
 * the argument number, which are then looked up in ObjectModel to build the tip and the list
 * entries. The caller's TextHelpState carries the last offer from one refresh to the next, so an
 * unchanged one returns early. WordAtCaret, InsertedMemberValue and TrackedEntry need no such
 * state.
 */
#include "editor/script_editor/member_list.h"

#include <QStringList>

#include <algorithm>

namespace tk {

namespace {

bool IsNameCharacter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// The characters that end an operand while reading backwards.
bool IsOperandBreak(QChar c) {
    static const QString breaks = QStringLiteral(" \\+*-/^=<>&");
    return breaks.contains(c);
}

// The characters that end the word a picked entry replaces.
bool IsWordDelimiter(QChar c) {
    static const QString delimiters = QStringLiteral(" \\\r\n(),.+-*/^<>=");
    return delimiters.contains(c);
}

// Reads backwards from the caret. Positions are 1-based as in the text's
// characters, 0 standing before the first.
class LineScan {
public:
    LineScan(const QString& text, int32_t caret) : text_(text) {
        p_ = caret_ = std::clamp<int32_t>(caret, 0, static_cast<int32_t>(text.size()));
        // lastIndexOf is 0-based and gives -1 for none, so adding 2 yields the 1-based first
        // character of the line: a newline at index 4 gives 6, none gives 1.
        l_ = p_ > 0 ? static_cast<int32_t>(text.lastIndexOf(u'\n', p_ - 1)) + 2 : 1;
        // An odd number of quotes up to the caret means it stands inside a string; Step starts
        // from that and flips it at each quote it passes.
        for (int32_t i = l_; i <= p_; ++i) quoted_ ^= At(i) == u'"';
    }

    TextHelpScan Run() {
        int32_t i = p_;
        bool ended = false;
        for (; i >= l_ && !ended; --i) ended = Step(i);
        if (!ended) {
            // i stands before the line's first character.
            if (f_ && w_ != 0) {
                CaptureCallee(i);
            } else if (!f_) {
                if (!e_ && !m_) {
                    p_ = l_ - 1;
                    e_ = true;
                }
                CaptureObject(i);
            }
        }
        return Result();
    }

private:
    QChar At(int32_t i) const { return text_[i - 1]; }
    QString Span(int32_t from, int32_t to) const { return text_.mid(from - 1, std::max(0, to - from + 1)); }

    void CaptureObject(int32_t i) {
        f_ = true;
        if (m_) result_.object = Span(i + 1, p_);
    }
    void CaptureCallee(int32_t i) {
        result_.callee = Span(i + 1, w_);
        // With no object and no operand end met, the word typed is the first argument, so the list
        // goes after the "(": "Move(2" gives w_ 4 and list position 5.
        if (result_.object.isEmpty() && !e_) p_ = w_;
    }
    void EndOperand(int32_t i) {
        if (!f_) CaptureObject(i);
        if (!e_ && !m_) {
            p_ = i - 1;
            e_ = true;
        }
    }

    // One character; true when the scan ends on it.
    bool Step(int32_t i) {
        const QChar c = At(i);
        if (c == u'"') {
            quoted_ = !quoted_;
            return false;
        }
        if (quoted_) return false;
        if (c == u')') {
            // A ")" met before any dot or break settles that there is no object; g_ lets
            // RefreshTextHelp tell this from an empty word.
            if (!m_ && d_ == 0 && !f_) f_ = g_ = true;
            ++d_;
        } else if (c == u'(') {
            if (d_ > 0) {
                --d_;
                return false;
            }
            if (!f_) CaptureObject(i);
            if (i > 1) {
                // A second unmatched "(" while the callee is known is the bracket around that
                // call: "Foo(Bar(1" ends here with callee "Bar".
                if (w_ != 0) {
                    CaptureCallee(i);
                    return true;
                }
                // A name before the "(" makes it the call. Resetting k_ for a mere group keeps the
                // outer count right: in "Foo(1, (2, 3" the inner comma raises k_ to 2, the group
                // puts it back to 1, and the outer comma makes it 2 again.
                if (IsNameCharacter(At(i - 1)))
                    w_ = i - 1;
                else
                    k_ = 1;  // only a group: its commas are not the call's
            }
        } else if (d_ == 0 && (c == u',' || IsOperandBreak(c))) {
            if (f_ && w_ != 0) {
                CaptureCallee(i);
                return true;
            }
            EndOperand(i);
            if (c == u',') ++k_;
        } else if (c == u'.' && d_ == 0 && !f_ && !m_) {
            // Only the last dot before the caret splits member from object: "Actor(1).Mo" leaves
            // p_ at 8, so the object becomes "Actor(1)" and the list position 9.
            p_ = i - 1;
            m_ = true;
        }
        return false;
    }

    TextHelpScan Result() {
        result_.argument = k_;
        result_.afterClosedCall = g_;
        result_.lineStart = l_ - 1;
        // P + 1 is the character before the word; at the line start there is none.
        result_.listPosition = std::clamp(p_ < l_ ? l_ - 1 : p_ + 1, l_ - 1, caret_);
        result_.tipPosition = w_ + 1;
        return result_;
    }

    const QString& text_;
    int32_t caret_ = 0;
    // The character in front of the dot or break that precedes the word typed, or the callee's
    // last one; the caret until it is settled.
    int32_t p_ = 0;
    int32_t l_ = 1;
    bool quoted_ = false;
    int32_t d_ = 0;
    int32_t k_ = 1;
    // Last character of the callee's name, 0 until its "(" is found.
    int32_t w_ = 0;
    // The operand at the caret is settled: an object was captured or there is none.
    bool f_ = false;
    bool g_ = false;
    bool m_ = false;
    // p_ is fixed by a break or the line start and must not move again.
    bool e_ = false;
    TextHelpScan result_;
};

struct ArgumentText {
    QString name;
    QString type;
};

// The parts hold name and type in turn, so argument k sits at 2k and 2k + 1; a list that is too
// short gives empty texts.
ArgumentText ArgumentAt(const QStringList& parts, int32_t k) {
    const auto at = [&parts](qsizetype index) { return index < parts.size() ? parts[index] : QString(); };
    return {at(2 * k), at(2 * k + 1)};
}

void Underline(TipText& tip, const QString& shown) {
    tip.underlined.push_back({static_cast<int32_t>(tip.text.size()), static_cast<int32_t>(shown.size())});
    tip.text += shown;
}

}  // namespace

TextHelpScan ScanBeforeCaret(const QString& text, int32_t caret) {
    if (text.isEmpty()) return {};
    return LineScan(text, caret).Run();
}

const clsObjectModelNode* TipNode(const colObjectModel& model, const QString& callee) {
    if (callee.isEmpty()) return nullptr;
    const clsObjectModelNode* node = model.Item(callee);
    if (!node) node = model.Item(callee + QStringLiteral("(*)"));
    if (!node || node->ArgumentCount == 0) return nullptr;
    const int32_t style = static_cast<int32_t>(node->Style);
    const bool callable = (style & 7) != 0 || (style == 0 && node->Path.endsWith(QLatin1String("(*)")));
    return callable ? node : nullptr;
}

TipText ParameterTip(const clsObjectModelNode& node, int32_t argument, const ArgumentValuesFunction& values,
                     ValueListSink& sink) {
    const QStringList parts = node.Arguments.split(u' ');
    TipText tip;
    const auto offer = [&](const QString& type) {
        if (values) values(type, sink);
    };
    if (node.Style == ObjectModelStyle::Property) {
        const ArgumentText first = ArgumentAt(parts, 0);
        Underline(tip, first.name + u' ' + first.type);
        offer(first.type);
        return tip;
    }
    for (int32_t k = 0; k < node.ArgumentCount; ++k) {
        const ArgumentText at = ArgumentAt(parts, k);
        // With ArgumentFlagContinious the arguments before the current one are underlined too:
        // argument 2 of 3 marks the first two, and both offer their values. Without it, a number
        // past the last argument marks none.
        const bool current = argument == k + 1 || (node.ArgumentFlagContinious && argument >= k + 1);
        if (k > 0) tip.text += QStringLiteral(", ");
        const QString shown = at.name + u' ' + at.type;
        if (current) {
            Underline(tip, shown);
            offer(at.type);
        } else {
            tip.text += shown;
        }
    }
    return tip;
}

void AddMemberEntries(const colObjectModel& model, const clsObjectModelNode& object, ValueListSink& sink) {
    for (const QString& path : object.Children) {
        const clsObjectModelNode* member = model.ItemByKey(path);
        if (!member || member->id.startsWith(u'_')) continue;
        QString icon;
        if (member->Style == ObjectModelStyle::Property)
            icon = MemberIconProperty;
        else if (member->Style == ObjectModelStyle::Method || member->Style == ObjectModelStyle::Function)
            icon = MemberIconMethod;
        sink.add({member->id, icon, {}});
    }
}

TextHelpUpdate RefreshTextHelp(TextHelpState& state, const QString& text, int32_t caret, bool request, bool keep,
                               bool listShown, bool tipShown, const ArgumentValuesFunction& values) {
    TextHelpUpdate update;
    update.scan = ScanBeforeCaret(text, caret);
    QString& object = update.scan.object;
    const QString& callee = update.scan.callee;
    // The global path typed out leaves the offer as it was: this returns before anything is
    // written to state.
    if (object.toUpper() == GlobalObjectPath) return update;
    state.HelpRequested = request || (keep && state.HelpRequested);
    if (object.isEmpty() && !update.scan.afterClosedCall && state.HelpRequested) object = GlobalObjectPath;
    // An offer counts as unchanged only while it is on screen; a hidden tip or list is built anew.
    if (callee == state.HelpCallee && (callee.isEmpty() || tipShown) && object == state.HelpObject &&
        (object.isEmpty() || listShown) && update.scan.argument == state.HelpArgument)
        return update;
    update.changed = true;
    state.HelpCallee = callee;
    state.HelpObject = object;
    state.HelpArgument = update.scan.argument;

    ValueListEntries entries;
    if (ObjectModel) {
        if (const clsObjectModelNode* node = TipNode(*ObjectModel, callee))
            update.tip = ParameterTip(*node, update.scan.argument, values, entries);
        const clsObjectModelNode* owner = object.isEmpty() ? nullptr : ObjectModel->Item(object);
        if (owner) {
            // Members of a real object replace the argument values gathered with the tip; the
            // globals are added after those values instead.
            if (object != GlobalObjectPath) entries.entries.clear();
            AddMemberEntries(*ObjectModel, *owner, entries);
        }
    }
    update.entries = std::move(entries.entries);
    update.showList = !update.entries.empty() && !(keep && !listShown);
    update.showTip = !update.tip.text.isEmpty() && !(keep && !tipShown);
    return update;
}

WordSpan WordAtCaret(const QString& text, int32_t caret) {
    const int32_t size = static_cast<int32_t>(text.size());
    // i ends on the 0-based start of the word and j on the 1-based delimiter after it: in "a =
    // foo(" with caret 5, i is 4, j is 8 and the length 3.
    int32_t i = std::clamp(caret, 0, size);
    while (i >= 1 && !IsWordDelimiter(text[i - 1])) --i;
    int32_t j = i + 1;
    while (j <= size && !IsWordDelimiter(text[j - 1])) ++j;
    return {i, j - i - 1};
}

QString InsertedMemberValue(const ValueListEntry& entry) {
    if (!entry.tag.isEmpty()) return entry.tag;
    const qsizetype blank = entry.text.indexOf(u' ');
    const bool cut = blank >= 0 && (!entry.text.startsWith(u'"') || entry.text.endsWith(u')'));
    return cut ? entry.text.left(blank) : entry.text;
}

int32_t TrackedEntry(const QString& text, int32_t caret, const std::vector<QString>& entries) {
    const WordSpan span = WordAtCaret(text, caret);
    // An empty word is a prefix of every text and would pick entry 0.
    if (span.length <= 0) return -1;
    const QString word = text.mid(span.start, span.length);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].startsWith(word, Qt::CaseInsensitive)) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace tk
