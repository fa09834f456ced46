/*
 * Turns the editor's command line into a TestCommandLine, or into one sentence saying why it is
 * refused. ParseTestCommandLine looks at the first token: without a known switch there the whole
 * line is the folder, otherwise a Parser walks the tokens. The Parser keeps one cursor, at_; each
 * switch handler starts on its own switch, moves the cursor past what it consumed and, on failure,
 * sets error_ and returns false.
 */
#include "engine/session/test_command_line.h"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace tk {

namespace {

enum class Switch { None, MapTest, InterfaceTest, ScriptTest, Test };

// A stretch of the line as offsets, not as a copy, so that a run of tokens can be cut out of the
// line again with its blanks.
struct Token {
    qsizetype start;
    qsizetype size;
};

// Every single blank ends a token, so runs of blanks give empty tokens.
std::vector<Token> SplitAtBlanks(const QString& line) {
    std::vector<Token> tokens;
    qsizetype start = 0;
    // The loop runs one step past the last character so that the end of the line closes the last
    // token too: "/test a" gives {0, 5} and {6, 1}.
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == u' ') {
            tokens.push_back({start, i - start});
            start = i + 1;
        }
    }
    return tokens;
}

Switch SwitchOf(QStringView token) {
    // The longest switch has 14 characters; lower-casing never shortens a text.
    if (token.size() > 14 || !token.startsWith(u'/')) return Switch::None;
    const QString lower = token.toString().toLower();
    if (lower == u"/maptest") return Switch::MapTest;
    if (lower == u"/interfacetest") return Switch::InterfaceTest;
    if (lower == u"/scripttest") return Switch::ScriptTest;
    if (lower == u"/test") return Switch::Test;
    return Switch::None;
}

// A whole 32-bit number: an optional minus, then decimal digits only.
std::optional<int32_t> WholeNumber(QStringView text) {
    const bool negative = text.startsWith(u'-');
    const QStringView digits = negative ? text.mid(1) : text;
    // Ten digits reach at most 9999999999, which the 64-bit value holds, so it cannot overflow
    // before the range check below. An eleventh digit is refused even when it is only a leading
    // zero.
    if (digits.isEmpty() || digits.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    // Negated before the range check, so "-2147483648" passes while "2147483648" does not.
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

// Long texts from the line are cut in messages.
QString Quoted(QStringView text) {
    constexpr qsizetype shown = 40;
    const QString part = text.size() > shown ? text.left(shown).toString() + QStringLiteral("...") : text.toString();
    return u'"' + part + u'"';
}

// One pass over a line. It keeps a reference to the text, and the views from Text point into it,
// so the line must outlive the parser.
class Parser {
public:
    explicit Parser(const QString& line) : line_(line), tokens_(SplitAtBlanks(line)) {}

    bool Parse(TestCommandLine& parsed) {
        // Each handler that succeeds has moved at_ by at least one token, so the loop ends. The
        // test switch and "/test" may come in either order, which is why the folder is checked
        // only after the loop.
        while (at_ < tokens_.size()) {
            const QStringView token = Text(at_);
            const Switch which = SwitchOf(token);
            bool ok = false;
            switch (which) {
                case Switch::MapTest: ok = MapTest(parsed); break;
                case Switch::InterfaceTest: ok = InterfaceTest(parsed); break;
                case Switch::ScriptTest: ok = ScriptTest(parsed); break;
                case Switch::Test: ok = Folder(parsed); break;
                case Switch::None:
                    error_ = token.startsWith(u'/')
                                 ? QStringLiteral("Unknown switch %1 on the command line.").arg(Quoted(token))
                                 : QStringLiteral("Unexpected text %1 on the command line.").arg(Quoted(token));
                    break;
            }
            if (!ok) return false;
        }
        if (parsed.folder.isEmpty()) {
            error_ = QStringLiteral("A test needs \"/test\" followed by the project folder.");
            return false;
        }
        return true;
    }

    const QString& Error() const { return error_; }

private:
    QStringView Text(size_t index) const { return QStringView(line_).mid(tokens_[index].start, tokens_[index].size); }

    // Tokens from `at_` up to the first one that `ends` (or the line's end),
    // joined with their blanks again: the line's own text between them.
    template <typename EndsRun>
    QString Run(EndsRun ends) {
        const size_t first = at_;
        while (at_ < tokens_.size() && !ends(Text(at_))) ++at_;
        if (at_ == first) return QString();
        const Token& last = tokens_[at_ - 1];
        // For "/test C:\My Games\A\" the folder's tokens are {6, 5} and {12, 8}, so 12 + 8 - 6 =
        // 14 characters are taken from offset 6.
        return line_.mid(tokens_[first].start, last.start + last.size - tokens_[first].start);
    }

    QString Name() {
        // Stops at a leading "/" whether or not the switch is known, so a mistyped switch after
        // the name is reported by Parse and not swallowed into the name.
        return Run([](QStringView token) { return token.startsWith(u'/'); });
    }

    bool SetTest(TestCommandLine& parsed, int32_t mode) {
        // Mode 0 means that no test switch has been met yet, so the struct handed to Parse must
        // start with it.
        if (parsed.mode != 0) {
            error_ = QStringLiteral("Only one test switch may be given on the command line.");
            return false;
        }
        parsed.mode = mode;
        ++at_;
        return true;
    }

    // The name becomes a file name in the project folder, so it must stay there.
    bool TestName(TestCommandLine& parsed, const QString& what) {
        parsed.name = Name();
        if (parsed.name.isEmpty()) {
            error_ = QStringLiteral("The test switch needs the name of the %1 to test.").arg(what);
            return false;
        }
        if (parsed.name.contains(u'/') || parsed.name.contains(u'\\') || parsed.name.contains(u"..")) {
            error_ = QStringLiteral("The test name %1 may not hold \"/\", \"\\\" or \"..\".").arg(Quoted(parsed.name));
            return false;
        }
        return true;
    }

    bool MapTest(TestCommandLine& parsed) {
        if (!SetTest(parsed, 2)) return false;
        std::array<int32_t, 3> at{};
        for (int32_t& coordinate : at) {
            // The test on at_ comes first, since a line that ends early must not index past
            // tokens_. An empty token is no number either, so a doubled blank between the
            // coordinates is refused.
            const std::optional<int32_t> value =
                at_ < tokens_.size() ? WholeNumber(Text(at_)) : std::nullopt;
            if (!value) {
                error_ = QStringLiteral("\"/maptest\" needs three whole numbers x, y and z before the map name.");
                return false;
            }
            coordinate = *value;
            ++at_;
        }
        parsed.x = at[0];
        parsed.y = at[1];
        parsed.z = at[2];
        return TestName(parsed, QStringLiteral("map"));
    }

    bool InterfaceTest(TestCommandLine& parsed) {
        return SetTest(parsed, 3) && TestName(parsed, QStringLiteral("interface"));
    }

    bool ScriptTest(TestCommandLine& parsed) { return SetTest(parsed, 4); }

    bool Folder(TestCommandLine& parsed) {
        if (!parsed.folder.isEmpty()) {
            error_ = QStringLiteral("\"/test\" may be given only once on the command line.");
            return false;
        }
        ++at_;
        parsed.folder = Run([](QStringView token) { return SwitchOf(token) != Switch::None; });
        if (parsed.folder.isEmpty()) {
            error_ = QStringLiteral("\"/test\" needs the project folder after it.");
            return false;
        }
        return true;
    }

    const QString& line_;
    std::vector<Token> tokens_;
    size_t at_ = 0;
    QString error_;
};

bool IsSeparator(QChar c) { return c == u'/' || c == u'\\'; }

bool BeginsWithSwitch(const QString& line) {
    // A line without a blank is one token, taken whole; a line that starts with a blank has an
    // empty first token and so counts as a folder.
    const qsizetype blank = line.indexOf(u' ');
    return SwitchOf(QStringView(line).left(blank < 0 ? line.size() : blank)) != Switch::None;
}

}  // namespace

// The editor sends the folder with a trailing "\"; on Linux the separator is
// "/". Both end a component.
QString FolderGameName(const QString& folder) {
    // For "/home/me/Game/" end goes from 14 to 13 and start back to 9, which leaves "Game".
    qsizetype end = folder.size();
    if (end > 0 && IsSeparator(folder[end - 1])) --end;
    qsizetype start = end;
    while (start > 0 && !IsSeparator(folder[start - 1])) --start;
    return folder.mid(start, end - start);
}

bool ParseTestCommandLine(const QString& commandLine, TestCommandLine& parsed, QString& error) {
    parsed = {};
    error.clear();
    if (commandLine.isEmpty()) {
        error = EmptyCommandLineText.toString();
        return false;
    }
    // Parsing fills a local, so a refused line leaves `parsed` at its defaults and not half
    // filled.
    TestCommandLine result;
    if (!BeginsWithSwitch(commandLine)) {
        result.mode = 1;
        result.folder = commandLine;
    } else {
        Parser parser(commandLine);
        if (!parser.Parse(result)) {
            error = parser.Error();
            return false;
        }
    }
    result.gameName = FolderGameName(result.folder);
    parsed = std::move(result);
    return true;
}

}  // namespace tk
