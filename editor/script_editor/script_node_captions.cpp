/*
 * Turns one script node into a title, a few text lines and a box size. The metrics are built once
 * for a zoom and passed to LayOutScriptNode for each node, which finds the command by its path,
 * writes lines by the kind of command or by argument type, drops those beyond the text block, then
 * measures the rest and stores Width and Height in the node. Limits are held in world units and
 * text is measured in font pixels, with textScale converting between them. The metrics also carry
 * a cache of commands, so nodes with the same path share one lookup.
 */
#include "editor/script_editor/script_node_captions.h"

#include "editor/script/object_model.h"
#include "editor/script_editor/world_text.h"

#include "engine/base/conversions.h"
#include "engine/base/globals_group.h"
#include "engine/base/long_arithmetic.h"
#include "engine/base/shared.h"
#include "engine/base/variant.h"
#include "engine/language/expression_compiler.h"
#include "engine/model/resources.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tk {

// One list feeds both the definitions and Reset, so a global added here gets both.
#define TK_SCRIPT_NODE_CAPTION_GLOBALS(X) X(NodeDurationText)
TK_SCRIPT_NODE_CAPTION_GLOBALS(TK_DEFINE_GLOBAL)
void ScriptNodeCaptionGlobals::Reset() { TK_SCRIPT_NODE_CAPTION_GLOBALS(TK_RESET_GLOBAL) }

// A command's entry and the name and type pairs of its arguments.
struct NodeCommand {
    const clsObjectModelNode* entry = nullptr;
    // Flat pairs: the name of argument i is at 2i and its type at 2i + 1.
    std::vector<QString> descriptors;
};
struct NodeCommandCache {
    QHash<QString, NodeCommand> byPath;
};

namespace {

constexpr int32_t LeastWidth = 64;
constexpr int32_t LeastHeight = 40;
// Added once to the text's width, so it covers both sides together: a text 100 units wide gives a
// box of 148.
constexpr int32_t SideMargin = 48;
constexpr int32_t EndMargin = 8;
constexpr int32_t TextBlockLimit = 48;
constexpr double LineWidthLimit = 192;
constexpr float SmallestUnshrunkZoom = 0.65f;
const QString UnknownText = QStringLiteral("???");

QString ArgumentAt(const ScriptNode& node, size_t i) {
    return i < node.Arguments.size() ? node.Arguments[i] : QString();
}

// Callers check IsStrictNumberText first, so that free text such as a variable name is shown as
// written and not turned into a number.
int32_t NearestOf(const QString& number) { return ClampedRoundedLong(ToNumber(Variant(number))); }

// The editor's duration text of a strict number; none for any other text or
// while no formatter is given.
std::optional<QString> DurationOf(const QString& value) {
    if (!NodeDurationText || !IsStrictNumberText(value)) return std::nullopt;
    return NodeDurationText(NearestOf(value));
}

QString PauseSuffix(const QString& value) {
    if (const auto seconds = DurationOf(value)) return QStringLiteral(" (") + *seconds + QStringLiteral(" s)");
    return QStringLiteral(" (") + value + QStringLiteral(" ms)");
}

// "=" alone for "0", else the operator before it ("+=").
QString AssignmentText(const QString& op) {
    return op == QLatin1String("0") ? QStringLiteral(" = ") : QLatin1Char(' ') + op + QStringLiteral("= ");
}

// The arguments are name, value, operator and pause: "x", "5", "+", "0" reads "x += 5". With two
// arguments it is a plain assignment; any other count than two to four leaves the line empty.
QString SetVariableLine(const ScriptNode& node) {
    const qsizetype upper = qsizetype(node.Arguments.size()) - 1;
    QString line;
    if (upper == 1) line = ArgumentAt(node, 0) + QStringLiteral(" = ") + ArgumentAt(node, 1);
    else if (upper == 2 || upper == 3)
        line = ArgumentAt(node, 0) + AssignmentText(ArgumentAt(node, 2)) + ArgumentAt(node, 1);
    if (upper == 3 && ArgumentAt(node, 3) != QLatin1String("0")) line += PauseSuffix(ArgumentAt(node, 3));
    return line;
}

// Turns the world limit into font pixels: 192 at a text scale of 1, 384 at 0.5.
int32_t LineWidthInFontPixels(float textScale) { return ClampedRoundedLong(LineWidthLimit / textScale); }

// The message cut between characters into lines of the line width.
void AddMessageLines(const QString& message, const NodeTextMetrics& metrics, std::vector<QString>& lines) {
    // The same limit as in SizeBox, so the lines cut here are measured there against an equal
    // width.
    const int32_t limit = LineWidthInFontPixels(metrics.textScale);
    QString rest = message;
    for (;;) {
        // Each round takes at least one character off rest, which is what ends the loop. An empty
        // message leaves at once and adds one empty line.
        QString fitted = metrics.text.Fit(rest, limit, false);
        if (fitted.size() >= rest.size()) break;
        // A character wider than the line still makes a line of its own.
        if (fitted.isEmpty()) fitted = rest.left(1);
        lines.push_back(fitted);
        rest = rest.mid(fitted.size());
        // Reached when the last character was itself too wide; without this return an empty line
        // would follow it.
        if (rest.isEmpty()) return;
    }
    lines.push_back(rest);
}

// Name and type pairs of the command's arguments; a command on an indexed
// object ("Actor(*).Say") takes the object's own arguments first.
std::vector<QString> ArgumentDescriptors(const QString& path, const clsObjectModelNode& command) {
    QString text = command.Arguments;
    const QString anyIndex = QStringLiteral("(*)");
    const qsizetype star = path.indexOf(anyIndex);
    if (star >= 0) {
        // For "Actor(*).Say" this looks up "Actor(*)", the path up to and including the index
        // mark.
        const clsObjectModelNode* object = ObjectModel->Item(path.left(star + anyIndex.size()));
        // An empty side adds no blank, which would shift every pair after it.
        if (object && !object->Arguments.isEmpty())
            text = text.isEmpty() ? object->Arguments : object->Arguments + QLatin1Char(' ') + text;
    }
    // Splitting an empty text would give one empty entry, which would then count as the name of
    // the first argument.
    if (text.isEmpty()) return {};
    const QStringList parts = text.split(QLatin1Char(' '));
    return {parts.begin(), parts.end()};
}

// Entries 2i and 2i + 1 made present: a missing pair repeats the last one
// when the command's last argument may repeat, else reads "???" "TEXT"; a
// name without a type is plain text.
void EnsureDescriptor(std::vector<QString>& descriptors, size_t i, bool repeats) {
    // Call with i rising from 0: each call leaves entries up to 2i + 1 filled, so a repeated pair
    // copies the one just before it and carries on through any number of extra arguments.
    if (descriptors.size() <= 2 * i) {
        descriptors.resize(2 * i);
        if (repeats && i > 0) {
            descriptors.push_back(descriptors[2 * i - 2]);
            descriptors.push_back(descriptors[2 * i - 1]);
        } else {
            descriptors.push_back(UnknownText);
            descriptors.push_back(QStringLiteral("TEXT"));
        }
    } else if (descriptors.size() == 2 * i + 1) {
        descriptors.push_back(QStringLiteral("TEXT"));
    }
}

bool IsColorType(const QString& type) {
    return type == QLatin1String("COLOR:ARGB") || type == QLatin1String("COLOR:RGB") ||
           type == QLatin1String("COLOR:WARGB") || type == QLatin1String("COLOR:WRGB");
}

// The later coordinates of a position, merged into the line of its x.
bool IsPositionPart(const QString& type) {
    return type == QLatin1String("LOCATIONY:PIXEL") || type == QLatin1String("LOCATIONZ:PIXEL") ||
           type == QLatin1String("LOCATION:Y") || type == QLatin1String("LOCATION:Z");
}

QString ColorText(const QString& type, const QString& value) {
    if (!IsStrictNumberText(value)) return value;
    uint8_t a = 0, r = 0, g = 0, b = 0;
    SplitColor(NearestOf(value), a, r, g, b);
    QString text = QStringLiteral("r:%1 g:%2 b:%3").arg(r).arg(g).arg(b);
    const bool withAlpha = type == QLatin1String("COLOR:ARGB") || type == QLatin1String("COLOR:WARGB");
    if (withAlpha && a < 255) {
        // Rounded to tenths of a percent, with a trailing ".0" dropped: alpha 128 reads "50.2%"
        // and 51 reads "20%". Full alpha adds nothing.
        const double percent = std::nearbyint(a * 1000.0 / 255) / 10;
        QString shown = QString::number(percent, 'f', 1);
        if (shown.endsWith(QLatin1String(".0"))) shown.chop(2);
        text += QStringLiteral(" (") + shown + QStringLiteral("%)");
    }
    return text;
}

// choices holds the text for one, ";", the text for zero (reversed: zero
// first). Other numbers show nothing; a text that is no number shows itself.
QString ChoiceText(const QString& choices, const QString& value, bool reversed) {
    // With "on;off", "1" gives "on" and "0" gives "off"; reversed swaps the two. Without a
    // semicolon the whole text is the first choice and the second is empty.
    if (!IsStrictNumberText(value)) return value;
    const qsizetype semicolon = choices.indexOf(QLatin1Char(';'));
    const QString before = semicolon < 0 ? choices : choices.left(semicolon);
    const QString after = semicolon < 0 ? QString() : choices.mid(semicolon + 1);
    if (value == QLatin1String("1")) return reversed ? after : before;
    if (value == QLatin1String("0")) return reversed ? before : after;
    return {};
}

QString ValueText(const QString& type, const QString& value) {
    if (type == QLatin1String("TIME") || type == QLatin1String("TIME:PORTION"))
        return DurationOf(value).value_or(value);
    if (IsColorType(type)) return ColorText(type, value);
    if (type.startsWith(QLatin1String("BOOL:")) || type.startsWith(QLatin1String("BOOR:")))
        return ChoiceText(type.mid(5), value, false);
    // The colon is part of each prefix, so "BOOLR:" never matches the "BOOL:" test above and the
    // order of the tests does not matter.
    if (type.startsWith(QLatin1String("BOOLR:"))) return ChoiceText(type.mid(6), value, true);
    return value;
}

// One line per argument; operators, pauses and later coordinates change the
// line before them instead.
void AddArgumentLines(const ScriptNode& node, const NodeCommand& command, std::vector<QString>& lines) {
    // A copy, because EnsureDescriptor lengthens the list to suit this node's argument count while
    // the command may sit in the shared cache.
    std::vector<QString> descriptors = command.descriptors;
    for (size_t i = 0; i < node.Arguments.size(); ++i) {
        EnsureDescriptor(descriptors, i, command.entry->ArgumentFlagContinious);
        const QString& type = descriptors[2 * i + 1];
        const QString& value = node.Arguments[i];
        if (type == QLatin1String("OPERATOR")) {
            // "Speed: 5" followed by the operator "+" becomes "Speed += 5".
            if (!lines.empty()) lines.back().replace(QStringLiteral(": "), AssignmentText(value));
        } else if (type == QLatin1String("LERP")) {
            if (!lines.empty() && value != QLatin1String("0")) lines.back() += PauseSuffix(value);
        } else if (IsPositionPart(type)) {
            if (lines.empty()) continue;
            // "X: 10" followed by 20 and 5 becomes "Position: 10, 20, 5"; on the second part the
            // label is already changed and only the value is added.
            lines.back().replace(QStringLiteral("X: "), QStringLiteral("Position: "));
            lines.back() += QStringLiteral(", ") + value;
        } else {
            lines.push_back(QString(descriptors[2 * i]).replace(QLatin1Char('_'), QLatin1Char(' ')) +
                            QStringLiteral(": ") + ValueText(type, value));
        }
    }
}

// The entry must not be null, since AddArgumentLines reads its repeat flag; LayOutScriptNode
// checks this before the call.
void AddCommandLines(const ScriptNode& node, const NodeCommand& command, const NodeTextMetrics& metrics,
                     std::vector<QString>& lines) {
    const QString& path = node.Path;
    if (path == QLatin1String("_If")) {
        lines.push_back(QStringList(node.Arguments.begin(), node.Arguments.end()).join(QLatin1Char(' ')));
    } else if (path == QLatin1String("_SetVariable")) {
        lines.push_back(SetVariableLine(node));
    } else if (path == QLatin1String("_MsgBox") || path == QLatin1String("_MsgBox2") ||
               path == QLatin1String("_MsgBox3")) {
        AddMessageLines(ArgumentAt(node, 0), metrics, lines);
    } else {
        AddArgumentLines(node, command, lines);
    }
}

// Lines beyond the text block are dropped, the last one kept reading "...".
void LimitToTextBlock(std::vector<QString>& lines, int32_t lineHeight) {
    bool dropped = false;
    while (!lines.empty() && int64_t(lines.size()) * lineHeight > TextBlockLimit) {
        lines.pop_back();
        dropped = true;
    }
    if (dropped && !lines.empty()) lines.back() = QStringLiteral("...");
}

// Summed in 64 bits so that the margin cannot overflow a width near the top of the 32-bit range.
int32_t ScaledWidth(int32_t fontPixels, float textScale) {
    const int64_t width = int64_t(ClampedRoundedLong(double(fontPixels) * textScale)) + SideMargin;
    return int32_t(std::min<int64_t>(width, INT32_MAX));
}

// The title is measured but not cut, so a long one can widen the box past the line limit. Empty
// lines add height but no width.
void SizeBox(ScriptNode& node, ScriptNodeCaption& caption, const NodeTextMetrics& metrics) {
    const int64_t height = int64_t(metrics.titleLineHeight) +
                           int64_t(caption.lines.size()) * metrics.textLineHeight + EndMargin;
    node.Height = int32_t(std::clamp<int64_t>(height, LeastHeight, INT32_MAX));
    node.Width = std::max(LeastWidth, ScaledWidth(metrics.title.Width(caption.title), metrics.textScale));
    const int32_t limit = LineWidthInFontPixels(metrics.textScale);
    for (QString& line : caption.lines) {
        if (line.isEmpty()) continue;
        int32_t width = 0;
        // The fitted text replaces the line, so the caption returned to the caller holds the text
        // that was measured.
        line = metrics.text.Fit(line, limit, true, width);
        node.Width = std::max(node.Width, ScaledWidth(width, metrics.textScale));
    }
}

int32_t ScaledLineHeight(int32_t fontIndex, float textScale) {
    const Font* font = UsableFont(fontIndex);
    return font ? RoundUp(double(font->Glyphs[0].Height * 256.0f) * textScale) : 0;
}

NodeCommand LookUpCommand(const QString& path) {
    NodeCommand command;
    command.entry = ObjectModel ? ObjectModel->Item(path) : nullptr;
    if (command.entry) command.descriptors = ArgumentDescriptors(path, *command.entry);
    return command;
}

// From the metrics' cache when they have one, else looked up into scratch.
const NodeCommand& CommandOf(const QString& path, const NodeTextMetrics& metrics, NodeCommand& scratch) {
    // The returned reference points into scratch or into the cache, where a later insert may move
    // entries; use it before looking up another path.
    if (!metrics.commands) return scratch = LookUpCommand(path);
    QHash<QString, NodeCommand>& known = metrics.commands->byPath;
    const auto found = known.constFind(path);
    if (found != known.constEnd()) return *found;
    // A path the model lacks is stored too, with a null entry, so it is not searched for again.
    return *known.insert(path, LookUpCommand(path));
}

}  // namespace

NodeTextMetrics NodeTextMetricsForZoom(float zoom) {
    NodeTextMetrics metrics;
    // Not a number shrinks nothing either.
    metrics.textScale = 1.0f / (zoom > SmallestUnshrunkZoom ? zoom : SmallestUnshrunkZoom);
    metrics.titleLineHeight = ScaledLineHeight(NodeTitleFont, metrics.textScale);
    metrics.textLineHeight = ScaledLineHeight(NodeTextFont, metrics.textScale);
    metrics.title = FontMeasure(NodeTitleFont);
    metrics.text = FontMeasure(NodeTextFont);
    // A new cache for each set of metrics, so entries found in an earlier object model are not
    // carried over.
    metrics.commands = std::make_shared<NodeCommandCache>();
    return metrics;
}

ScriptNodeCaption LayOutScriptNode(ScriptNode& node, const NodeTextMetrics& metrics) {
    ScriptNodeCaption caption;
    NodeCommand scratch;
    const NodeCommand& command = CommandOf(node.Path, metrics, scratch);
    caption.command = command.entry;
    caption.title = caption.command ? caption.command->MAlias() : UnknownText;
    // The node's own text goes first, so it is the last to be dropped when the block is too high.
    if (!node.SecondText.isEmpty()) caption.lines.push_back(node.SecondText);
    if (caption.command) AddCommandLines(node, command, metrics, caption.lines);
    // Must run before SizeBox, which counts the remaining lines for the height and measures them
    // for the width.
    LimitToTextBlock(caption.lines, metrics.textLineHeight);
    SizeBox(node, caption, metrics);
    return caption;
}

}  // namespace tk
