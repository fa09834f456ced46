/*
 * Fills a sink with the values an argument keyword may take. BuildVariables looks the keyword up
 * in one table merged from the three families, runs the body found there and then appends the
 * global variables when the argument's kind allows them. The entry helpers are shared with the
 * bodies, so that quoting and the none entry come out alike.
 */
#include "editor/script_editor/value_lists.h"

#include "editor/map/object_captions.h"
#include "editor/script/argument_types.h"
#include "editor/script_editor/value_list_bodies.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"

#include <QHash>

namespace tk {

namespace {

// Merged on the first call and kept from then on; a keyword met twice would keep the body of the
// later family.
const QHash<QString, ValueListBody>& BodiesByKeyword() {
    static const QHash<QString, ValueListBody> bodies = [] {
        QHash<QString, ValueListBody> all;
        for (const auto family : {ArgumentValueLists(), ResourceValueLists(), MapValueLists()})
            for (const ValueListKeyword& entry : family) all.insert(entry.keyword, entry.body);
        return all;
    }();
    return bodies;
}

// Every numeric, text and variant argument may take a global variable.
bool TakesGlobalVariables(const QString& kind) {
    static const QStringList kinds{QStringLiteral("NUMBER"),  QStringLiteral("RANGE"),
                                   QStringLiteral("TEXT"),    QStringLiteral("VARIANT"),
                                   QStringLiteral("VARIANTA"), QStringLiteral("VARIANTB")};
    return kinds.contains(kind);
}

void AddGlobalVariables(ValueListSink& items) {
    for (const ScriptVariable& variable : GlobalVariables) {
        const QString name = KnownSymbolName(variable.Symbol);
        // A variable whose symbol has no known name gives no entry.
        if (!name.isEmpty()) AddEntry(items, name, QStringLiteral("text"));
    }
}

}  // namespace

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

QString EmptyQuoted() { return QStringLiteral("\"\""); }

void AddEntry(ValueListSink& items, const QString& text, const QString& icon, const QString& tag) {
    items.add(ValueListEntry{text, icon, tag});
}

void AddNoneEntry(ValueListSink& items, const QString& icon) {
    // The shown text differs from the value, so the tag carries the two quotes that
    // PickedEntryValue returns.
    AddEntry(items, QStringLiteral("(None)"), icon, EmptyQuoted());
}

void AddProjectObject(ValueListSink& items, const QString& displayText, const QString& id, const QString& icon) {
    if (id.isEmpty()) return;
    AddEntry(items, FormatObjectCaption(displayText, id), icon, Quoted(id));
}

void BuildVariables(const QString& keyword, ValueListSink& items, int32_t selector, int32_t mapIndex,
                    bool& showIds, int32_t actorIndex, const ScriptListContext& context) {
    const auto& bodies = BodiesByKeyword();
    if (const auto found = bodies.constFind(keyword); found != bodies.cend())
        (*found)(ValueListRequest{items, selector, mapIndex, showIds, actorIndex, context});
    // A keyword without a body still reaches this line, so it can list the global variables alone.
    if (TakesGlobalVariables(ArgumentKind(keyword))) AddGlobalVariables(items);
}

}  // namespace tk
