// The enumerated rows of the node editor: lists of the project's values, the tree of maps.

#include "editor/script/object_model.h"
#include "editor/script/script_text_helpers.h"
#include "editor/script_editor/node_editor_model.h"
#include "editor/script_editor/value_lists.h"
#include "engine/language/expression_compiler.h"
#include "engine/load/map_references.h"

#include <algorithm>

namespace tk {

const QString NodeEditorModel::EnumMapBoxWarning = QStringLiteral(
    "Unchecking this will make the selected Scripting ID(s) searched through all maps. If there are multiple "
    "objects with the same Scripting ID, unexpected behavior may occur.");

namespace {

using namespace node_layout;

constexpr int32_t TreeWidth = 139;
constexpr int32_t TreeHeight = 59;
constexpr int32_t MapBoxHeight = 17;
constexpr int32_t EnumListHeight = 76;
// The tree and the box under it take 59 + 2 + 17 = 78 units and the list beside them 76, so 80
// leaves a small gap before the next row.
constexpr int32_t EnumRowHeight = 80;
constexpr int32_t ReferenceRowHeight = 6;
constexpr int32_t TreeSlot = 3;
constexpr int32_t EditedSlot = 0;

const QString ThisKey = QStringLiteral("this");
const QStringList LocationKinds = {QStringLiteral("LOCATION:X"), QStringLiteral("LOCATION:Y"),
                                   QStringLiteral("LOCATION:Z"), QStringLiteral("LOCATION:X2"),
                                   QStringLiteral("LOCATION:Y2")};

// Decides whether a row gets the tree and whether its values may carry a map prefix. A type named
// in ListsMaps or ListsInterfaces has to be here as well, because BuildMapTree runs only for these
// types.
bool IsMapObjectKind(const QString& type) {
    static const QStringList kinds = {
        QStringLiteral("ENUM:CHAR"),    QStringLiteral("ENUM:CHARX"),   QStringLiteral("ENUM:VEHICLE"),
        QStringLiteral("ENUM:VEHICLEX"), QStringLiteral("ENUM:OBJECT"), QStringLiteral("ENUM:FIELD"),
        QStringLiteral("ENUM:VIEWFIELD"), QStringLiteral("ENUM:FIELDX"), QStringLiteral("ENUM:DOOR"),
        QStringLiteral("ENUM:LIGHT"),   QStringLiteral("ENUM:SPEAKER"), QStringLiteral("ENUM:SPAWN"),
        QStringLiteral("ENUM:TURRET"),  QStringLiteral("ENUM:TURRETX"), QStringLiteral("ENUM:ZONE"),
        QStringLiteral("ENUM:ACTOR"),   QStringLiteral("ENUM:ACTORX"),
    };
    return kinds.contains(type);
}

bool ListsMaps(const QString& type) {
    static const QStringList kinds = {
        QStringLiteral("ENUM:CHAR"),   QStringLiteral("ENUM:CHARX"),   QStringLiteral("ENUM:VEHICLE"),
        QStringLiteral("ENUM:VEHICLEX"), QStringLiteral("ENUM:OBJECT"), QStringLiteral("ENUM:DOOR"),
        QStringLiteral("ENUM:LIGHT"),  QStringLiteral("ENUM:SPEAKER"), QStringLiteral("ENUM:SPAWN"),
        QStringLiteral("ENUM:TURRET"), QStringLiteral("ENUM:TURRETX"), QStringLiteral("ENUM:ZONE"),
        QStringLiteral("ENUM:ACTOR"),  QStringLiteral("ENUM:ACTORX"),
    };
    return kinds.contains(type);
}

bool ListsInterfaces(const QString& type) {
    static const QStringList kinds = {QStringLiteral("ENUM:OBJECT"), QStringLiteral("ENUM:FIELD"),
                                      QStringLiteral("ENUM:VIEWFIELD"), QStringLiteral("ENUM:FIELDX"),
                                      QStringLiteral("ENUM:SPAWN")};
    return kinds.contains(type);
}

bool NeverSeveral(const QString& type) {
    static const QStringList kinds = {
        QStringLiteral("CHARX"),         QStringLiteral("VEHICLEX"),       QStringLiteral("TURRETX"),
        QStringLiteral("FIELDX"),        QStringLiteral("INTERFACEX"),     QStringLiteral("MUSICX"),
        QStringLiteral("SOUNDX"),        QStringLiteral("EQUIPMENTTYPEX"), QStringLiteral("ACTORTEMPLATEX"),
        QStringLiteral("ITEMX"),         QStringLiteral("MAGICX"),         QStringLiteral("ITEMMAGICX"),
        QStringLiteral("TILESETX"),      QStringLiteral("EFFECTX"),        QStringLiteral("TEAMX"),
        QStringLiteral("CHARPOSEX"),     QStringLiteral("VEHICLEMOVING"),  QStringLiteral("VEHICLETURNING"),
        QStringLiteral("VEHICLERISING"), QStringLiteral("SCREENTRANSITION"), QStringLiteral("DIRECTION"),
        QStringLiteral("DIRECTIONX"),
    };
    return type.startsWith(QLatin1String("ENUM:")) && kinds.contains(type.mid(5));
}

// The stored text one entry stands for.
QString EntryValue(const ValueListEntry& entry) {
    if (!entry.tag.isEmpty()) return entry.tag;
    const QString& text = entry.text;
    // A note in brackets after the value is display text and is cut off: "Old door" (3) gives "Old
    // door". A quoted text that ends in its own quote, such as "Door (left)", is kept whole, and
    // cutting at the last bracket spares those inside the quotes.
    if (text.contains(QLatin1Char(' ')) && (!text.startsWith(QLatin1Char('"')) || text.endsWith(QLatin1Char(')')))) {
        const qsizetype note = text.lastIndexOf(QStringLiteral(" ("));
        if (note >= 0) return text.left(note);
    }
    return text;
}

// Values that EnumSelectionValue writes bare even when another map is picked or the box is ticked.
// The member test looks at the shown text, since the value may be the entry's tag instead.
bool NeedsNoPrefix(const QString& value, const QString& text) {
    static const QStringList plain = {QStringLiteral("\"this\""), QStringLiteral("\"main\""),
                                      QStringLiteral("\"relate\""), QStringLiteral("\"party\""),
                                      QStringLiteral("\"\"")};
    // The party members' "(n:name)".
    const bool member = text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')')) &&
                        text.indexOf(QLatin1Char(':')) > 0;
    return plain.contains(value) || member;
}

void Place(NodeWidget& widget, int32_t left, int32_t top, int32_t width, int32_t height) {
    widget = {true, true, true, left, top, width, height};
}

}  // namespace

// Answers for the row being built, as it reads loop_; later selections go by the stored
// enumMultiSelect. A path the object model does not have, or no model at all, means a single
// choice.
bool NodeEditorModel::EnumAllowsSeveral(const QString& type) const {
    const int32_t row = loop_.Row;
    if (NeverSeveral(type) || (EquipmentRow != 0 && EquipmentRow == row)) return false;
    const clsObjectModelNode* entry = ObjectModel ? ObjectModel->Item(Node.Path) : nullptr;
    if (!entry) return false;
    bool allowed = entry->ArgumentFlagContinious;
    // Without the flag, a command outside member mode whose path does not start with "_" or
    // "SYSTEM._" still allows several. A property makes one exception, the row two before its
    // last: with 4 rows in all, row 2 takes a single choice.
    if (!allowed && !MemberArgumentsMode && !Node.Path.startsWith(QLatin1Char('_')) &&
        !Node.Path.startsWith(QStringLiteral("SYSTEM._")))
        allowed = entry->Style != ObjectModelStyle::Property ||
                  row != entry->ArgumentCount + loop_.ExtraArguments - 2;
    if (!allowed) return false;
    // A later row that follows this one's single choice refuses several.
    const int32_t rowCount = entry->ArgumentCount + loop_.ExtraArguments;
    for (int32_t later = row + 1; later <= rowCount; ++later) {
        // The type is the second word of each pair: row 1 has it at index 1, row 2 at index 3, row
        // 3 at index 5.
        const qsizetype index = 2 * later - 1;
        if (index >= loop_.ArgumentWords.size()) break;
        const QString& next = loop_.ArgumentWords[index];
        const bool follows =
            (MapRow == row && LocationKinds.contains(next)) ||
            (CharTextureTypeRow == row && next == QLatin1String("ENUM:CHARTEXTURE")) ||
            (TileSetTypeRow == row && (next == QLatin1String("ENUM:TILESET") || next == QLatin1String("ENUM:TILESETX"))) ||
            (std::find(TileSetRows.begin(), TileSetRows.end(), row) != TileSetRows.end() && next == QLatin1String("TILE")) ||
            (EquipmentTypeRow == row &&
             (next == QLatin1String("ENUM:EQUIPMENT") || next == QLatin1String("ENUM:EQUIPMENTX")));
        if (follows) return false;
    }
    return true;
}

void NodeEditorModel::BuildMapTree(NodeRow& row, const QString& kind) {
    EnumRowState& state = row.enums;
    // Node 0 is always "this" and has no file extension, which is why code that cuts the extension
    // off a key starts at node 1.
    state.nodes = {EnumMapNode{ThisKey, ThisKey, {}, -1}};
    state.selectedNode = 0;
    auto addList = [&](const std::vector<MapEntry>& list, const char* extension, const char* icon, bool viewOnly) {
        // Gives the node index for an index in the list, -1 for an entry left out, because "this",
        // an earlier list and skipped entries shift the two apart.
        std::vector<int32_t> added(list.size(), -1);
        for (size_t i = 0; i < list.size(); ++i) {
            if (viewOnly && list[i].Flags != 1) continue;
            added[i] = int32_t(state.nodes.size());
            state.nodes.push_back({list[i].FileName + QLatin1String(extension), list[i].DisplayName,
                                   QLatin1String(icon), -1});
        }
        // Nest each under the first other entry its parent names; a nesting
        // that would form a cycle leaves the node where it is.
        for (size_t i = 0; i < list.size(); ++i) {
            if (added[i] < 0 || list[i].Parent.Name.isEmpty()) continue;
            const QString parent = list[i].Parent.Name.toLower();
            for (size_t j = 0; j < list.size(); ++j) {
                if (j == i || added[j] < 0 || list[j].FileName.toLower() != parent) continue;
                // Climbs from the wanted parent to its root. If A and B name each other, A goes
                // under B first; for B the climb from A then meets B itself, so B keeps parent -1
                // and later climbs still end.
                int32_t ancestor = added[j];
                while (ancestor >= 0 && ancestor != added[i]) ancestor = state.nodes[size_t(ancestor)].parent;
                if (ancestor < 0) state.nodes[size_t(added[i])].parent = added[j];
                break;
            }
        }
    };
    // Both extensions must be four characters long, since the readers of a key remove them with
    // chopped(4). Maps are added first, so a stored name shared by a map and an interface finds
    // the map.
    if (ListsMaps(kind)) addList(MapEntries, ".qmp", "map", false);
    if (ListsInterfaces(kind)) addList(InterfaceEntries, ".qui", "interface", kind == QLatin1String("ENUM:VIEWFIELD"));
}

// Reads NextTop without moving it: BuildEnumRow does that once it knows whether the row keeps its
// list or shrinks to a reference.
void NodeEditorModel::PlaceEnumWidgets(NodeRow& row, bool usesTree) {
    const int32_t top = loop_.NextTop;
    if (usesTree) {
        Place(row.enums.tree, LabelLeft, top, TreeWidth, TreeHeight);
        Place(row.enums.mapBox, LabelLeft, top + TreeHeight + 2, TreeWidth, MapBoxHeight);
        Place(row.enumList, LabelLeft + TreeWidth + 4, top, 0, EnumListHeight);
    } else {
        Place(row.enumList, LabelLeft, top, 0, EnumListHeight);
    }
}

// Appends to the entries, so the callers clear them first. The selection starts anew with one flag
// per entry, because flags and entries are matched by index.
void NodeEditorModel::FillEnumList(NodeRow& row, const QString& keyword, int32_t parameter, int32_t slot,
                                   bool showIds, int32_t actorIndex) {
    ValueListEntries sink;
    ScriptListContext context;
    context.editorKind = EditorKind;
    context.eventIndex = EditorEventIndex;
    context.selectedTreeNodeText = EditorTreeNodeText;
    BuildVariables(keyword, sink, parameter, slot, showIds, actorIndex, context);
    row.enums.entries.insert(row.enums.entries.end(), sink.entries.begin(), sink.entries.end());
    row.enums.selected.assign(row.enums.entries.size(), false);
    row.enums.current = -1;
    row.enumSelectedCount = 0;
}

// Reads the map prefix of the stored value, picks the tree node it names and lists that map's
// objects. It also leaves mapPrefixLength, the number of characters SelectStoredEntries skips in
// each segment to reach the object's own text.
void NodeEditorModel::FillEnumFromStoredValue(NodeRow& row, bool usesTree, int32_t listParameter,
                                              int32_t listActorIndex) {
    EnumRowState& state = row.enums;
    const QString& value = loop_.ArgumentValue;
    // In "Town":"Door" the mark is found at index 5, so mid(1, 4) gives Town and the prefix is 4 +
    // 3 = 7 characters, with two quotes and the colon. In "|Town":"Door" the bar ticks the box and
    // makes it 8.
    const qsizetype colon = value.indexOf(QStringLiteral("\":\""));
    int32_t slot = EditedSlot;
    state.mapPrefixLength = 0;
    if (colon >= 0 && usesTree) {
        QString mapPart = value.mid(1, colon - 1);
        if (mapPart.startsWith(QLatin1Char('|'))) {
            state.mapTicked = true;
            mapPart.remove(0, 1);
        }
        if (mapPart == ThisKey) {
            state.mapPrefixLength = 7;
        } else {
            for (size_t n = 1; n < state.nodes.size(); ++n) {
                if (state.nodes[n].key.chopped(4) != mapPart) continue;
                state.selectedNode = int32_t(n);
                // The node is selected and its prefix counted even if the map fails to load; only
                // the slot depends on the load, and the check below uses it to leave the list
                // empty.
                if (LoadPreviewMap(state.nodes[n].key, TreeSlot)) slot = TreeSlot;
                state.mapPrefixLength = int32_t(mapPart.size()) + 3;
                break;
            }
        }
        if (state.mapPrefixLength > 0 && state.mapTicked) ++state.mapPrefixLength;
    } else if (usesTree) {
        state.mapTicked = true;
    }
    // If the list stays empty, no segment can be found, so BuildEnumRow shows a nonempty stored
    // value as reference text and keeps it.
    state.entries.clear();
    bool showIds = false;
    // A map that could not be read lists nothing rather than another's objects.
    if (state.selectedNode == 0 || slot == TreeSlot)
        FillEnumList(row, loop_.ArgumentType, listParameter, slot, showIds, listActorIndex);
    else
        state.selected.clear();
}

// Counts the stored segments and those that match an entry; BuildEnumRow compares the two counts
// to tell a choice from a reference. The entries, mapPrefixLength and enumMultiSelect must be set
// before.
void NodeEditorModel::SelectStoredEntries(NodeRow& row, int32_t& segments, int32_t& found) {
    EnumRowState& state = row.enums;
    auto select = [&](const QString& segment) {
        ++segments;
        const QString wanted = segment.toLower();
        for (size_t i = 0; i < state.entries.size(); ++i) {
            const ValueListEntry& entry = state.entries[i];
            if (entry.text.toLower() != wanted && (entry.tag.isEmpty() || entry.tag.toLower() != wanted)) continue;
            state.selected[i] = true;
            if (state.current < 0) state.current = int32_t(i);
            ++found;
            return;
        }
    };
    const QString& value = loop_.ArgumentValue;
    const qsizetype prefix = state.mapPrefixLength;
    if (!row.enumMultiSelect) {
        select(value.mid(prefix));
        return;
    }
    const QString walked = value + QLatin1Char(',');
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < walked.size(); ++i) {
        if (walked[i] == QLatin1Char('"')) quoted = !quoted;
        else if (walked[i] == QLatin1Char(',') && !quoted) {
            // In "this":"A", "this":"B" the prefix is 7: the comma at 10 gives mid(7, 3), which is
            // "A", and start becomes 12, past the comma and the space that EnumSelectionValue
            // writes. The added comma at 22 gives mid(19, 3), "B".
            select(walked.mid(start + prefix, i - start - prefix));
            start = i + 2;
        }
    }
}

// The order matters: the tree is built before the stored value is looked up in it, and the list is
// filled and the multiple-choice flag set before entries are selected. Only then are the counts
// known that decide between list and reference.
void NodeEditorModel::BuildEnumRow() {
    const int32_t r = loop_.Row;
    NodeRow& row = rows[size_t(r)];
    const QString type = loop_.ArgumentType;
    const bool usesTree = IsMapObjectKind(type);
    if (usesTree) BuildMapTree(row, type);
    PlaceEnumWidgets(row, usesTree);

    int32_t listParameter = -1;
    int32_t listActorIndex = -1;
    SetUpDependentRow(r, type, listParameter, listActorIndex);
    NodeRow& built = rows[size_t(r)];
    FillEnumFromStoredValue(built, usesTree, listParameter, listActorIndex);

    built.enumMultiSelect = EnumAllowsSeveral(type);
    if (built.enumMultiSelect) built.caption += QStringLiteral(" (you may select multiple)");
    int32_t segments = 0;
    int32_t found = 0;
    SelectStoredEntries(built, segments, found);
    built.enumSelectedCount = found;

    const int32_t top = loop_.NextTop;
    // The text box is made hidden, on the line above the list; only the reference case at the end
    // shows it.
    built.text = {true, false, true, ValueLeft, top - 18, ValueWidth, ValueHeight};
    built.textTag = QStringLiteral("ENUM");
    built.useValue = {true, true, true, UseValueLeft, top - 18, UseValueWidth, ValueHeight};

    const QString& value = loop_.ArgumentValue;
    // Turns "A", "B" into "A":"B", so a list is tested in the same shape as a value with a map
    // prefix.
    QString joined = value;
    joined.replace(QStringLiteral(", "), QStringLiteral(":"));
    // An empty value is never a reference, while a literal becomes one as soon as a segment has no
    // entry: "A", "B" in a list with only "A" gives 2 segments and 1 found, and the text is kept
    // instead of losing "B".
    const bool reference = !value.isEmpty() &&
                           ((!IsStrictNumberText(value) && !IsQuotedLiteral(joined)) || found != segments);
    if (!reference) {
        // Only an empty value gets here with nothing found in a single-choice list, since a
        // nonempty one is a reference. A list that allows several stays unselected.
        if (!built.enumMultiSelect && found == 0 && !built.enums.entries.empty()) {
            built.enums.selected[0] = true;
            built.enums.current = 0;
            built.enumSelectedCount = 1;
            // The value the entry stands for, as a click on it stores it:
            // its shown text is no script text.
            ArgumentValues[size_t(r - 1)] = EnumSelectionValue(r);
        }
        loop_.NextTop += EnumRowHeight;
        return;
    }
    built.enumList.visible = false;
    built.enums.tree.visible = false;
    built.enums.mapBox.visible = false;
    built.text.visible = true;
    built.textMode = TextBoxMode::Reference;
    built.textValue = value;
    loop_.NextTop += ReferenceRowHeight;
}

// Builds the script text from the selection and the tree. For a map object "A" under Town, a
// ticked box gives "|Town":"A" and an unticked one "Town":"A"; under "this" they give "|this":"A"
// and plain "A". Nothing selected gives an empty text.
QString NodeEditorModel::EnumSelectionValue(int32_t r) const {
    const NodeRow& row = rows[size_t(r)];
    const EnumRowState& state = row.enums;
    const bool prefixed = IsMapObjectKind(row.type);
    QString mapName = ThisKey;
    if (state.selectedNode > 0 && size_t(state.selectedNode) < state.nodes.size())
        mapName = state.nodes[size_t(state.selectedNode)].key.chopped(4);
    QStringList values;
    for (size_t i = 0; i < state.entries.size() && i < state.selected.size(); ++i) {
        if (!state.selected[i]) continue;
        const QString value = EntryValue(state.entries[i]);
        if (prefixed && !NeedsNoPrefix(value, state.entries[i].text) && (state.selectedNode != 0 || state.mapTicked))
            values << QLatin1Char('"') + QLatin1String(state.mapTicked ? "|" : "") + mapName +
                          QStringLiteral("\":") + value;
        else
            values << value;
    }
    return values.join(QStringLiteral(", "));
}

// The dependent lists get the value as an argument, as ArgumentValues still holds the old one at
// that moment. An empty selection is stored but leaves those lists as they are.
void NodeEditorModel::EnumSelectionChangedNow(int32_t r) {
    const QString value = EnumSelectionValue(r);
    if (!value.isEmpty()) RefreshDependentLists(value, r);
    ArgumentValues[size_t(r - 1)] = value;
}

void NodeEditorModel::EnumSelectionChanged(int32_t r, const std::vector<int32_t>& selected) {
    if (Loading || r < 1 || r >= int32_t(rows.size()) || !rows[size_t(r)].enumList.exists) return;
    EnumRowState& state = rows[size_t(r)].enums;
    state.selected.assign(state.entries.size(), false);
    state.current = -1;
    int32_t count = 0;
    for (int32_t index : selected) {
        // Indices outside the list and repeats are passed over, so the count equals the number of
        // flags set.
        if (index < 0 || size_t(index) >= state.entries.size() || state.selected[size_t(index)]) continue;
        // A single-choice list keeps one.
        if (!rows[size_t(r)].enumMultiSelect && count > 0) break;
        state.selected[size_t(index)] = true;
        if (state.current < 0) state.current = index;
        ++count;
    }
    rows[size_t(r)].enumSelectedCount = count;
    EnumSelectionChangedNow(r);
}

// Lists the objects of the selected node anew and drops the selection. It does not touch the
// stored value; a caller that wants it changed calls EnumSelectionChangedNow afterwards.
void NodeEditorModel::EnumRefill(int32_t r) {
    NodeRow& row = rows[size_t(r)];
    EnumRowState& state = row.enums;
    state.entries.clear();
    int32_t slot = EditedSlot;
    if (state.selectedNode > 0 && size_t(state.selectedNode) < state.nodes.size()) {
        if (!LoadPreviewMap(state.nodes[size_t(state.selectedNode)].key, TreeSlot)) {
            state.selected.clear();
            state.current = -1;
            row.enumSelectedCount = 0;
            return;
        }
        slot = TreeSlot;
    }
    FillEnumList(row, row.type, -1, slot, !state.mapTicked, -1);
}

void NodeEditorModel::EnumNodeClicked(int32_t r, int32_t node) {
    if (r < 1 || r >= int32_t(rows.size())) return;
    EnumRowState& state = rows[size_t(r)].enums;
    if (node < 0 || size_t(node) >= state.nodes.size()) return;
    // ArgumentValues keeps its value until an entry is chosen, so looking through the tree changes
    // no argument.
    state.selectedNode = node;
    EnumRefill(r);
}

bool NodeEditorModel::EnumMapBoxAsks(int32_t r, bool ticked) const {
    return !Loading && !ticked && r >= 1 && r < int32_t(rows.size()) && rows[size_t(r)].enums.mapBox.exists;
}

void NodeEditorModel::EnumMapBoxClicked(int32_t r, bool ticked, bool confirmed) {
    if (Loading || r < 1 || r >= int32_t(rows.size()) || !rows[size_t(r)].enums.mapBox.exists) return;
    // A cancelled untick leaves the row as it was: box, list and value.
    if (!ticked && !confirmed) return;
    rows[size_t(r)].enums.mapTicked = ticked;
    EnumRefill(r);
    // The refill has cleared the selection, so the value stored here is empty until an entry is
    // picked.
    EnumSelectionChangedNow(r);
}

void NodeEditorModel::RefreshEnumFromWidget(int32_t r) {
    if (Loading || r < 1 || r >= int32_t(rows.size())) return;
    EnumSelectionChangedNow(r);
}

// Drops the choice without touching the stored value. It passes an empty quoted string to the
// dependent lists itself, because EnumSelectionChangedNow skips them when nothing is selected.
void NodeEditorModel::EnumBecameReference(int32_t r) {
    if (r < 1 || r >= int32_t(rows.size())) return;
    NodeRow& row = rows[size_t(r)];
    row.enums.selected.assign(row.enums.entries.size(), false);
    row.enums.current = -1;
    row.enumSelectedCount = 0;
    RefreshDependentLists(QStringLiteral("\"\""), r);
}

}  // namespace tk
