/*
 * Builds the texts that stand for map objects in the editor. Names become captions or are counted
 * up to the next one, where NextScriptingId relies on TrailingNumber to tell whether the text ends
 * in a number it may raise. Objects without names are described from their coordinates or rewards.
 */
#include "editor/map/object_captions.h"

#include "editor/project/editor_options.h"
#include "engine/base/shared.h"
#include "engine/model/resources.h"

#include <QStringList>

namespace tk {

namespace {

// Takes ASCII digits only, because NextScriptingId carries by comparing with 9 and adding one to
// the character code.
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

QString ItemName(int32_t index) {
    return index >= 0 && size_t(index) < Items.size() ? Items[size_t(index)].Name : QString();
}

}  // namespace

QString FormatObjectCaption(const QString& text, const QString& id) {
    if (text.isEmpty()) return id;
    if (text == id || !ScriptingIdDifferentName) return text;
    return text + QStringLiteral(" (") + id + QLatin1Char(')');
}

QString TrailingNumber(const QString& text) {
    qsizetype start = text.size();
    while (start > 0 && IsDigit(text[start - 1])) --start;
    // No digit was passed over, so the text is empty or ends in something else.
    if (start == text.size()) return {};
    if (start == 0 || text[start - 1] == QLatin1Char(' ')) return text.mid(start);
    return {};
}

QString NextScriptingId(const QString& text) {
    const QString digits = TrailingNumber(text);
    if (digits.isEmpty()) {
        QString trimmed = text;
        while (trimmed.endsWith(QLatin1Char(' '))) trimmed.chop(1);
        return trimmed + QStringLiteral(" 2");
    }
    // Count up in decimal text, so that no number is too long to hold.
    QString next = digits;
    qsizetype k = next.size() - 1;
    for (; k >= 0 && next[k] == QLatin1Char('9'); --k) next[k] = QLatin1Char('0');
    // The carry ran off the front, as with 99: both digits are now 0 and a 1 goes before them to
    // give 100. With 009 the loop stops at the middle 0, which becomes 1 for 010.
    if (k < 0) next.prepend(QLatin1Char('1'));
    else next[k] = QChar(next[k].unicode() + 1);
    return text.left(text.size() - digits.size()) + next;
}

QString DescribeBlockingBox(const BlockingBox& box) {
    return QStringLiteral("(%1,%2)-(%3,%4)").arg(box.x1).arg(box.y1).arg(box.x2).arg(box.y2);
}

QString DescribePickUp(const PickUp& pickUp) {
    QStringList parts;
    const InventoryEntry& item = pickUp.Rewards[0];
    const InventoryEntry& ammunition = pickUp.Rewards[1];
    if (item.ItemIndex >= 0 && item.Count >= 0) {
        parts << QStringLiteral("%1x %2").arg(item.Count).arg(ItemName(item.ItemIndex));
        // The ammunition's name comes from the first item's own record; the second reward supplies
        // just the count.
        const int32_t ammunitionItem =
            size_t(item.ItemIndex) < Items.size() ? Items[size_t(item.ItemIndex)].AmmunitionItem.Index : -1;
        if (ammunitionItem >= 0 && ammunition.Count >= 0)
            parts << QStringLiteral("%1x %2").arg(ammunition.Count).arg(ItemName(ammunitionItem));
    }
    if (pickUp.Money > 0) parts << FormatMoney(pickUp.Money);
    if (pickUp.Experience > 0) parts << QStringLiteral("%1 EXP").arg(pickUp.Experience);
    if (pickUp.Points >= 1) parts << QStringLiteral("%1 points").arg(pickUp.Points);
    return parts.join(QStringLiteral(", "));
}

}  // namespace tk
