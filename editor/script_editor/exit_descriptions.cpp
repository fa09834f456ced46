/*
 * Composes the short text that tells what leaving a script node by a given exit means, turns such
 * text into HTML, and works out when and where its tip appears. ExitDescription wraps node and
 * exit in an Exit, then takes the first source that fits: the boolean test, the table of built-in
 * nodes, or the object model's command. Texts are fragments with backslash codes for bold, which
 * RichFragmentHtml translates. A part that cannot be composed throws MissingPart, and
 * ExitDescription turns that into an empty string.
 */
#include "editor/script_editor/exit_descriptions.h"

#include "editor/project/text_procedures.h"
#include "editor/script/choice_grid.h"
#include "editor/script/node_types.h"
#include "engine/base/conversions.h"
#include "engine/base/variant.h"

#include <QHash>

#include <cmath>
#include <functional>
#include <optional>

namespace tk {

namespace {

// A part of the text that cannot be composed (a missing argument, a text
// that is no number): the description is then left out.
struct MissingPart {};

// A view of one node and one exit for the describers. It keeps a reference to the node, so it must
// not outlive it. The argument readers throw MissingPart instead of returning a substitute, which
// lets describers join parts without checking each one.
class Exit {
public:
    Exit(const ScriptNode& node, int32_t exit) : e(exit), node_(node) {}

    // The exit under the pointer.
    const int32_t e;

    // All the other argument readers come through here, so this one range check covers them too.
    const QString& A(int32_t n) const {
        if (n < 0 || n >= int32_t(node_.Arguments.size())) throw MissingPart{};
        return node_.Arguments[size_t(n)];
    }
    // The fragment already ends in the blank that closes its code, and that blank is not
    // displayed. Text that follows must therefore bring its own leading space.
    QString B(int32_t n) const { return BoldFragment(A(n)); }
    double Number(int32_t n) const {
        const Variant value(A(n));
        if (!IsStrictNumber(value)) throw MissingPart{};
        return ToNumber(value);
    }
    // Answers false for text that is no number, but still throws when the argument is missing.
    bool IsNumber(int32_t n) const { return IsStrictNumber(Variant(A(n))); }
    int32_t ArgumentCount() const { return int32_t(node_.Arguments.size()); }
    // For nodes whose final output is the "none of these" case. With 3 outputs that is exit 2,
    // while 0 and 1 stand for the alternatives.
    bool Last() const { return e == int32_t(node_.Outputs.size()) - 1; }
    int32_t Exits() const { return int32_t(node_.Outputs.size()); }
    const ScriptNode& Node() const { return node_; }
    // Entry e of the list in argument n, as a bold fragment's inside.
    QString ListEntry(int32_t n) const {
        // An exit beyond the list throws, so a node with more outputs than entries gets no
        // description there instead of a wrong one.
        const std::vector<QString> parts = SplitList(A(n));
        if (e < 0 || e >= int32_t(parts.size())) throw MissingPart{};
        return EscapeRich(parts[size_t(e)]);
    }
    // The first text for exit 0, the second for exit 1, none for others.
    static QString Pick(int32_t exit, const QString& first, const QString& second) {
        return exit == 0 ? first : exit == 1 ? second : QString();
    }
    // Unlike Pick, which is handed two finished texts, this composes only the text of the current
    // exit. An argument missing from the other text then does no harm.
    QString TwoWay(const std::function<QString()>& first, const std::function<QString()>& second) const {
        return e == 0 ? first() : e == 1 ? second() : QString();
    }

    // The backslash must be replaced first; done later, it would double the backslashes just put
    // before the braces. The text a{b becomes a\{b, which RichFragmentHtml reads back as a{b.
    static QString EscapeRich(QString text) {
        text.replace(u'\\', QLatin1String("\\\\"));
        text.replace(u'{', QLatin1String("\\{"));
        text.replace(u'}', QLatin1String("\\}"));
        return text;
    }

private:
    const ScriptNode& node_;
};

QString NumberText(int32_t number) { return QString::number(number); }

// The percentage of one chance in the count: two decimals at most, no
// trailing zeros.
QString Percentage(double chances) {
    // Guards the division below; the description is dropped instead of showing an infinite
    // percentage.
    if (chances == 0.0) throw MissingPart{};
    // Scaling by 100 before rounding keeps two decimals: 3 chances give 3333.33, then 3333, then
    // 33.33.
    const double rounded = std::nearbyint(100.0 / chances * 100.0) / 100.0;
    QString text = QString::number(rounded, 'f', 2);
    while (text.endsWith(u'0')) text.chop(1);
    // The zeros are cut while the point is still there, which protects those of the whole part: 10
    // chances give "10.00", then "10.", then "10". For 8 chances "12.50" becomes "12.5".
    if (text.endsWith(u'.')) text.chop(1);
    return text;
}

// Negated picks the wording for the exit taken when the comparison fails: "<" then reads "is
// greater than or equal to". The lookup is exact, including case, and an unlisted comparison gives
// an empty text instead of throwing.
QString ComparisonWord(const QString& comparison, bool negated) {
    struct Words {
        const char* holds;
        const char* fails;
    };
    static const QHash<QString, Words> words{
        {QStringLiteral("="), {"is equal to", "is not equal to"}},
        {QStringLiteral("<>"), {"is not equal to", "is equal to"}},
        {QStringLiteral("<"), {"is less than", "is greater than or equal to"}},
        {QStringLiteral(">"), {"is greater than", "is less than or equal to"}},
        {QStringLiteral("<="), {"is less than or equal to", "is greater than"}},
        {QStringLiteral(">="), {"is greater than or equal to", "is less than"}},
        {QStringLiteral("Like"), {"is like", "is not like"}},
        {QStringLiteral("StartsWith"), {"starts with", "does not start with"}},
        {QStringLiteral("EndsWith"), {"ends with", "does not end with"}},
        {QStringLiteral("Contains"), {"contains", "does not contain"}},
    };
    const auto found = words.constFind(comparison);
    if (found == words.constEnd()) return {};
    return QString::fromLatin1(negated ? found->fails : found->holds);
}

QString IfText(const Exit& x) {
    // Checked before any argument is read, as every exit other than 0 would otherwise be worded as
    // if the comparison held.
    if (x.e != 0 && x.e != 1) return {};
    return x.B(0) + u' ' + ComparisonWord(x.A(1), x.e == 1) + u' ' + x.B(2);
}

// Uses the two state names in the return type of the value, if the model has them.
// "BOOL:Open;Closed" says Open for exit 0 and Closed for exit 1; "BOOLR:Open;Closed" swaps them.
// Without a model, a known value or exactly two names, the text compares with 0.
QString IfBoolText(const Exit& x, const colObjectModel* model) {
    const clsObjectModelNode* value = model ? model->Item(x.A(0)) : nullptr;
    const QString type = value ? value->ReturnType : QString();
    const bool reversed = type.startsWith(QLatin1String("BOOLR:"));
    QStringList names;
    if (reversed) {
        names = type.mid(6).split(u';');
    } else if (type.startsWith(QLatin1String("BOOL:")) || type.startsWith(QLatin1String("BOOR:"))) {
        names = type.mid(5).split(u';');
    }
    // A list with one name or more than two cannot be matched to the two exits, so it falls
    // through to the wording with 0.
    if (names.size() == 2) {
        const int32_t first = reversed ? 1 : 0;
        return Exit::Pick(x.e, x.B(0) + QStringLiteral(" is set to \\b ") + names[first] + QStringLiteral("\\b0"),
                          x.B(0) + QStringLiteral(" is set to \\b ") + names[1 - first] + QStringLiteral("\\b0"));
    }
    return x.TwoWay([&] { return x.B(0) + QStringLiteral(" is not \\b 0\\b0"); },
                    [&] { return x.B(0) + QStringLiteral(" is \\b 0\\b0"); });
}

QString IfItemText(const Exit& x) {
    const QString item = x.B(0);
    // Compares the text, not the number: only a literal 1 gets the singular wording, and an
    // expression that evaluates to 1 does not.
    if (x.A(1) == QLatin1String("1")) {
        return x.TwoWay([&] { return QStringLiteral("player has one ") + item; },
                        [&] { return QStringLiteral("player has no ") + item; });
    }
    // A number is followed by "x", as in "3x Potion"; a variable or expression is followed by a
    // blank alone.
    const QString count = x.B(1) + (x.IsNumber(1) ? QStringLiteral("x ") : QStringLiteral(" "));
    return x.TwoWay([&] { return QStringLiteral("player has ") + count + item; },
                    [&] { return QStringLiteral("player has less than ") + count + item; });
}

// Argument 0 is the thing tested and all later ones are capabilities, however many there are. They
// are collected before the exit is looked at.
QString UsageText(const Exit& x) {
    QStringList capabilities;
    for (int32_t n = 1; n < x.ArgumentCount(); ++n) capabilities << x.B(n);
    return x.TwoWay(
        [&] {
            return x.B(0) + QStringLiteral(" has the usage capability of: ") + capabilities.join(QStringLiteral(", "));
        },
        [&] {
            return x.B(0) + QStringLiteral(" does not have the usage capability of: ") +
                   capabilities.join(QStringLiteral(", "));
        });
}

QString GateChanceText(const Exit& x) {
    // An expression has no complement that could be computed here, so the second exit says "won't
    // happen" instead of giving a number.
    if (!x.IsNumber(0)) {
        return x.TwoWay([&] { return x.B(0) + QStringLiteral(" in 100 chances will happen"); },
                        [&] { return x.B(0) + QStringLiteral(" in 100 chances won't happen"); });
    }
    const auto chances = [](const QString& count) {
        return QStringLiteral("\\b ") + count + QStringLiteral("\\b0  in 100 chances (") + count + QStringLiteral("%)");
    };
    // The second exit shows the remainder: an argument of 30 reads 30% on exit 0 and 70% on exit
    // 1.
    return x.TwoWay([&] { return chances(x.A(0)); }, [&] { return chances(FormatNumberText(100.0 - x.Number(0))); });
}

QString MessageBoxText(const Exit& x) {
    // With a single exit there was no choice to describe.
    if (x.Exits() < 2) return {};
    const ScriptNode& node = x.Node();
    if (node.Path == QLatin1String("_MsgBox")) return QStringLiteral("picked ") + x.B(x.e + 1);
    const int32_t columns = MeasureChoiceGrid(node).Columns;
    // Exits count the choices row by row at the grid's real width, while the arguments keep four
    // places to a row. With 2 columns, exit 3 is row 1, column 1, which is argument base + 5 and
    // not base + 3.
    return QStringLiteral("picked ") + x.B(ChoiceGridBase(node) + 4 * (x.e / columns) + x.e % columns);
}

// A two-way text from the bold first argument and the two endings.
std::function<QString(const Exit&)> FirstArgument(const char* holds, const char* fails) {
    // The lambda keeps the bare pointers and lives in a static table, so callers must pass string
    // literals or other text that lasts as long. The same goes for Fixed.
    return [holds, fails](const Exit& x) {
        return x.TwoWay([&] { return x.B(0) + QLatin1String(holds); }, [&] { return x.B(0) + QLatin1String(fails); });
    };
}

std::function<QString(const Exit&)> Fixed(const char* first, const char* second) {
    return [first, second](const Exit& x) { return Exit::Pick(x.e, QLatin1String(first), QLatin1String(second)); };
}

using Describer = std::function<QString(const Exit&)>;

// Built on the first call and shared afterwards. The describers therefore hold no state of a node;
// all they know comes from the Exit they are given.
const QHash<QString, Describer>& BuiltInDescribers() {
    static const QHash<QString, Describer> table = [] {
        QHash<QString, Describer> d;
        d[QStringLiteral("_If")] = IfText;
        // Exit e belongs to argument e + 1, since argument 0 is the value compared. With 3
        // outputs, exit 1 names argument 2 and exit 2 is the remaining case.
        d[QStringLiteral("_IfCase")] = [](const Exit& x) {
            if (x.Last()) return x.B(0) + QStringLiteral(" is not equal to the rest");
            return x.B(0) + QStringLiteral(" is equal to ") + x.B(x.e + 1);
        };
        // The alternatives are entries of one list in argument 1, not separate arguments, hence
        // ListEntry(e) with no offset.
        d[QStringLiteral("_IfActorTemplate")] = [](const Exit& x) {
            if (x.Last()) return x.B(0) + QStringLiteral(" is not any of them");
            return x.B(0) + QStringLiteral(" is a \\b ") + x.ListEntry(1) + QStringLiteral("\\b0");
        };
        // Every exit but 0 reads as no collision here, whereas the TwoWay describers leave exits
        // above 1 empty.
        d[QStringLiteral("_IfActorCollision")] = [](const Exit& x) {
            return x.B(0) + (x.e == 0 ? QStringLiteral(" collides") : QStringLiteral(" does not collide"));
        };
        d[QStringLiteral("_IfLineCollision")] = [](const Exit& x) {
            return x.e == 0 ? QStringLiteral("collides") : QStringLiteral("does not collide");
        };
        d[QStringLiteral("_IfRange")] = [](const Exit& x) {
            if (x.e == 0) return x.B(0) + QStringLiteral(" is less than ") + x.B(1);
            if (x.e == 1)
                return x.B(0) + QStringLiteral(" is within the range of ") + x.B(1) + QStringLiteral(" and ") + x.B(2);
            if (x.e == 2) return x.B(0) + QStringLiteral(" is greater than ") + x.B(2);
            return QString();
        };
        d[QStringLiteral("_IfDifference")] = [](const Exit& x) {
            const auto within = [&](const char* verb) {
                return x.B(0) + QStringLiteral(" and ") + x.B(1) + QLatin1String(verb) + x.B(2) +
                       QStringLiteral(" of eachother");
            };
            return x.TwoWay([&] { return within(" are within "); }, [&] { return within(" are not within "); });
        };
        d[QStringLiteral("_IfDirection")] = [](const Exit& x) {
            const auto range = [&](const char* verb) {
                return x.B(0) + QLatin1String(verb) + x.B(1) + QStringLiteral(" and ") + x.B(2);
            };
            return x.TwoWay([&] { return range(" is within the range of "); },
                            [&] { return range(" is not within the range of "); });
        };
        d[QStringLiteral("_IfSwitch")] = FirstArgument(" is \\b ON\\b0", " is \\b OFF\\b0");
        d[QStringLiteral("_IfControl")] = FirstArgument(" is/are \\b pressed\\b0", " is/are \\b not pressed\\b0");
        d[QStringLiteral("_IfMultiControl")] = [](const Exit& x) {
            if (x.Last()) return QStringLiteral("none are pressed");
            return QStringLiteral("\\b ") + x.ListEntry(0) + QStringLiteral("\\b0  is pressed");
        };
        d[QStringLiteral("_IfItem")] = IfItemText;
        d[QStringLiteral("_IfItemUsage")] = UsageText;
        d[QStringLiteral("_IfMagicUsage")] = UsageText;
        // Shared by both equipment tests. The sentence names argument 2, the equipment, before
        // argument 1, the slot.
        const Describer equipped = [](const Exit& x) {
            const auto slot = [&](const char* verb) {
                return x.B(0) + QLatin1String(verb) + x.B(2) + QStringLiteral(" equipped in ") + x.B(1) +
                       QStringLiteral(" slot");
            };
            return x.TwoWay([&] { return slot(" has "); }, [&] { return slot(" does not have "); });
        };
        d[QStringLiteral("_IfEquip")] = equipped;
        d[QStringLiteral("_IfActorEquip")] = equipped;
        d[QStringLiteral("_IfCollection")] = [](const Exit& x) {
            return x.TwoWay([&] { return x.B(0) + QStringLiteral(" contains ") + x.B(1); },
                            [&] { return x.B(0) + QStringLiteral(" does not contain ") + x.B(1); });
        };
        d[QStringLiteral("_IfCollectionCount")] = [](const Exit& x) {
            return x.TwoWay(
                [&] { return x.B(0) + QStringLiteral(" has ") + x.B(1) + QStringLiteral(" entries"); },
                [&] { return x.B(0) + QStringLiteral(" does not have ") + x.B(1) + QStringLiteral(" entries"); });
        };
        d[QStringLiteral("_IfSaveExists")] = [](const Exit& x) {
            return x.TwoWay(
                [&] { return QStringLiteral("slot ") + x.B(0) + QStringLiteral(" contains a saved game"); },
                [&] { return QStringLiteral("slot ") + x.B(0) + QStringLiteral(" does not contain a saved game"); });
        };
        d[QStringLiteral("_GateOnce")] = Fixed("first time", "every other time");
        d[QStringLiteral("_GateTimes")] = [](const Exit& x) {
            return x.TwoWay([&] { return QStringLiteral("first ") + x.B(0) + QStringLiteral(" time(s)"); },
                            [&] { return QStringLiteral("after ") + x.B(0) + QStringLiteral(" time(s)"); });
        };
        d[QStringLiteral("_MsgBox")] = MessageBoxText;
        d[QStringLiteral("_MsgBox2")] = MessageBoxText;
        d[QStringLiteral("_MsgBox3")] = MessageBoxText;
        for (const char* shop : {"_Shop", "_Shop2", "_Inn"}) {
            d[QLatin1String(shop)] = Fixed("no transaction", "transaction successful");
        }
        // Number(0) is called only for its throw: a count that is no number leaves the description
        // out, and its result is not used. A count of 4 gives "1 in 4 chances (25%)", the same for
        // each exit.
        d[QStringLiteral("_GateRandom")] = [](const Exit& x) {
            // The chances are the node's exits: its count held to 2 .. 25.
            x.Number(0);
            const int32_t exits = GateRandomExitCount(x.A(0));
            return QStringLiteral("\\b 1\\b0  in ") + BoldFragment(NumberText(exits)) + QStringLiteral(" chances (") +
                   Percentage(exits) + QStringLiteral("%)");
        };
        // Here the exit and the argument have the same index, as no argument comes before the
        // weights; only the number shown is counted from 1.
        d[QStringLiteral("_GateRandomWeights")] = [](const Exit& x) {
            return QStringLiteral("probability \\b ") + NumberText(x.e + 1) + QStringLiteral("\\b0  (weight: ") +
                   x.B(x.e) + QStringLiteral(" of total)");
        };
        d[QStringLiteral("_GateChance")] = GateChanceText;
        d[QStringLiteral("_CharGoto2")] = Fixed("was able to walk", "was unable to walk");
        d[QStringLiteral("_ActorGoto")] = Fixed("was able to walk", "was unable to walk");
        return d;
    }();
    return table;
}

// A command of the object model: its branch captions, or the number a
// custom event returned.
QString CommandText(const Exit& x, const colObjectModel* model) {
    const clsObjectModelNode* command = model ? model->Item(x.Node().Path) : nullptr;
    if (!command) return {};
    if (command->Custom == -1 && !command->Branch.isEmpty()) {
        // Only the first semicolon divides: "Yes;No" gives Yes and No, and "a;b;c" gives "b;c" for
        // exit 1. Without a semicolon the second exit has no text.
        const qsizetype semicolon = command->Branch.indexOf(u';');
        const QString first = semicolon < 0 ? command->Branch : command->Branch.left(semicolon);
        const QString second = semicolon < 0 ? QString() : command->Branch.mid(semicolon + 1);
        return Exit::Pick(x.e, first, second);
    }
    // A custom event with one exit has no result to tell apart. Otherwise the number shown is the
    // exit counted from 1, so exit 0 reads as 1.
    if (command->Custom >= 0 && x.Exits() > 1) {
        return QStringLiteral("\\b ") + NumberText(x.e + 1) + QStringLiteral("\\b0  was returned");
    }
    return {};
}

}  // namespace

// Escaping comes first so that braces and backslashes in the argument are shown and not taken as
// codes. The blank after each code is needed: without it, letters that follow would join the
// code's word and digits its number.
QString BoldFragment(const QString& text) {
    return QStringLiteral("\\b ") + Exit::EscapeRich(text) + QStringLiteral("\\b0 ");
}

QString ExitDescription(const ScriptNode& node, int32_t exit, const colObjectModel* model) {
    const Exit x(node, exit);
    try {
        // Handled apart from the table because it needs the model, which the table's describers
        // are not given.
        if (node.Path == QLatin1String("_IfBool")) return IfBoolText(x, model);
        const auto builtIn = BuiltInDescribers().constFind(node.Path);
        // Built-in paths win over the object model, and an empty answer from one is final:
        // CommandText is not tried after it.
        if (builtIn != BuiltInDescribers().constEnd()) return (*builtIn)(x);
        return CommandText(x, model);
    } catch (const MissingPart&) {
        return {};
    }
}

// Understands the codes b, i, ul and par; other codes vanish together with their number and
// closing blank. Bare braces are dropped, escaped ones are shown. So "\b A<B\b0 " becomes
// "<b>A&lt;B</b>". Tags are written as met, with no balancing.
QString RichFragmentHtml(const QString& fragment) {
    QString html;
    const qsizetype size = fragment.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = fragment[i];
        if (c == u'{' || c == u'}') continue;
        if (c != u'\\') {
            html += QString(c).toHtmlEscaped();
            continue;
        }
        // A lone backslash at the end has nothing to escape and is left out.
        if (i + 1 >= size) break;
        const QChar next = fragment[i + 1];
        // A backslash before anything but a letter makes that character literal, which undoes
        // EscapeRich.
        if (!next.isLetter()) {
            html += QString(next).toHtmlEscaped();
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < size && fragment[end].isLetter()) ++end;
        const QString word = fragment.mid(i + 1, end - i - 1);
        const qsizetype digits = end;
        if (end < size && fragment[end] == u'-') ++end;
        while (end < size && fragment[end].isDigit()) ++end;
        // Only the exact number 0 switches off; a code with no number or any other switches on.
        const bool off = fragment.mid(digits, end - digits) == QLatin1String("0");
        if (end < size && fragment[end] == u' ') ++end;  // the blank only ends the code
        // One short of the end, because the loop's own increment moves on to the next character.
        i = end - 1;
        static const QHash<QString, QString> tags{{QStringLiteral("b"), QStringLiteral("b")},
                                                  {QStringLiteral("i"), QStringLiteral("i")},
                                                  {QStringLiteral("ul"), QStringLiteral("u")}};
        const auto tag = tags.constFind(word);
        if (tag != tags.constEnd()) {
            html += (off ? QStringLiteral("</") : QStringLiteral("<")) + *tag + u'>';
        } else if (word == QLatin1String("par")) {
            html += QStringLiteral("<br>");
        }
    }
    return html;
}

// Compares with the last pointer position and exit so that a repeated event does nothing, even if
// the button has changed meanwhile. The state is stored before the answer is chosen, so hiding
// counts as seen too. With the button down the tip only moves and its text is not rebuilt.
ExitTipAction ExitTipMouseMove(ExitTipState& state, int32_t hoverOutput, float x, float y, bool buttonDown) {
    const float output = float(hoverOutput);
    if (state.Output == output && state.X == x && state.Y == y) return ExitTipAction::None;
    state = ExitTipState{x, y, output};
    if (hoverOutput < 0) return ExitTipAction::Hide;
    return buttonDown ? ExitTipAction::Move : ExitTipAction::Rebuild;
}

// Answers left, top and width. For px 100 and a text 40 wide, left is 100 - 20 + 2 = 82 and the
// width 44. Dividing by 2.0 keeps the half of odd widths until the rounding.
ExitTipPlacement ExitTipPlace(int32_t px, int32_t py, int32_t textWidth) {
    return {int32_t(std::lround(px - textWidth / 2.0 + 2)), py + 28, textWidth + 4};
}

// Takes the width of the whole tip, not of its text, and adds no offset: px 100 and width 44 give
// 78.
int32_t ExitTipMovedLeft(int32_t px, int32_t tipWidth) { return int32_t(std::lround(px - tipWidth / 2.0)); }

}  // namespace tk
