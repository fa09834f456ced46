/*
 * Translates between the field dialog's link controls and what a field stores. Bindings are shown
 * as bare expressions and kept as text scripts wrapped in "Return(" and ")", which BindingBoxText
 * and BindingScript take off and put on. Interface actions are listed as rows whose keys carry the
 * entry's index; InterfaceIndexOfKey turns a picked row back into that index for
 * ApplyInterfaceActionChoice, which edits the action list in place.
 */
#include "editor/dialogs/field_link_rules.h"

#include "engine/base/conversions.h"

#include <algorithm>
#include <array>
#include <set>

namespace tk {

namespace {

constexpr int32_t ActionNone = 0, ActionActivate = 3;
constexpr int32_t ActionShow = 2;

struct BindingInfo {
    const char* label;
    const char* argumentType;
};

// Entries stand in box order, which is also the order of the script slots from
// FieldBindingFirstSlot on, so a new binding must take the same place in both.
constexpr std::array<BindingInfo, FieldBindingCount> Bindings{{
    {"Retrieve Value:", "VARIANT"},
    {"Retrieve Maximum:", "NUMBER"},
    {"Retrieve Visbility:", "BOOL"},
    {"Retrieve Selectable:", "BOOL"},
    {"Retrieve Disabled:", "BOOL"},
    {"Spawn Collection:", "VARIANT:COLLECTION"},
    {"Retrieve Width:", "NUMBER"},
    {"Retrieve Height:", "NUMBER"},
    {"Retrieve Effect:", "ENUM:EFFECT"},
    {"Retrieve Color 1:", "COLOR:ARGB"},
    {"Retrieve Color 2:", "COLOR:ARGB"},
}};

const QString BindingPrefix = QStringLiteral("Return(");
const QString BindingSuffix = QStringLiteral(")");

bool InRange(int32_t box) { return box >= 0 && box < FieldBindingCount; }

QString KeyOf(size_t entry) { return QStringLiteral("_%1").arg(entry); }

}  // namespace

const char* FieldBindingLabel(int32_t box, int32_t representation) {
    // The value box is the one whose label depends on the representation.
    if (box == FieldBindingValueBox && representation == int32_t(FieldKind::TextGraphic)) return "Retrieve Text:";
    return InRange(box) ? Bindings[size_t(box)].label : "";
}

const char* FieldBindingArgumentType(int32_t box) { return InRange(box) ? Bindings[size_t(box)].argumentType : ""; }

// The conditions for value, maximum and effect are the same as in ControlsForRepresentation and
// must change together with them.
bool FieldBindingEnabled(int32_t box, int32_t r) {
    switch (box) {
        case FieldBindingValueBox: return r != 4 && r != 5 && r != 6;
        case FieldBindingMaximumBox: return r >= 1 && r <= 3;
        case FieldBindingEffectBox: return r >= 1 && r <= 5;
        case FieldBindingCollectionBox: return FieldCollectionEnabled(r);
        default: return InRange(box);
    }
}

bool FieldCollectionEnabled(int32_t representation) { return representation == int32_t(FieldKind::TextGraphic); }

QString BindingBoxText(const QString& scriptText) {
    // The prefix is compared without case, as the script language reads it.
    const bool wrapped = scriptText.size() >= BindingPrefix.size() + BindingSuffix.size() &&
                         scriptText.startsWith(BindingPrefix, Qt::CaseInsensitive) &&
                         scriptText.endsWith(BindingSuffix);
    if (!wrapped) return scriptText;
    return scriptText.mid(BindingPrefix.size(), scriptText.size() - BindingPrefix.size() - BindingSuffix.size());
}

EventScript BindingScript(const QString& boxText) {
    EventScript script;
    // A text script: its one cluster is shown as text and holds no nodes.
    NodeCluster text;
    text.ShownAsText = true;
    script.NodeClusters.push_back(std::move(text));
    script.HasClusterList = true;
    // An empty box leaves the text empty rather than storing "Return()", yet the script is still
    // marked for compiling.
    if (!boxText.isEmpty()) script.Text = BindingPrefix + boxText + BindingSuffix;
    script.NeedsCompile = true;
    return script;
}

std::vector<InterfaceActionRow> InterfaceActionRows(const std::vector<MapEntry>& entries, const UniqueId& editedId,
                                                    const std::vector<FieldAction>& actions) {
    std::vector<InterfaceActionRow> rows;
    std::set<size_t> listed;
    // The first pass to name an entry decides its row, as later attempts find it in the set and
    // are dropped. With three entries, entry 2 edited and a Hide on entry 0, the keys run _2, _0,
    // _1.
    const auto add = [&](size_t entry, QString caption, QString action) {
        if (!listed.insert(entry).second) return;
        rows.push_back({KeyOf(entry), std::move(caption), std::move(action)});
    };
    for (size_t k = 0; k < entries.size(); ++k)
        if (UniqueIdEquals(entries[k].Id, editedId))
            add(k, QStringLiteral("This (") + entries[k].DisplayName + QStringLiteral(")"), {});
    for (const FieldAction& action : actions)
        if (action.InterfaceIndex >= 0 && size_t(action.InterfaceIndex) < entries.size())
            add(size_t(action.InterfaceIndex), entries[size_t(action.InterfaceIndex)].DisplayName,
                InterfaceActionText(action.ActionKind));
    // Picks up whatever the first two passes left, in entry order and with no action text.
    for (size_t k = 0; k < entries.size(); ++k) add(k, entries[k].DisplayName, {});
    return rows;
}

int32_t InterfaceIndexOfKey(const QString& key) {
    if (!key.startsWith(u'_')) return -1;
    bool ok = false;
    // "_12" gives 12, while "_" and "_x" fail to convert and "_-3" is refused by the sign test.
    const int32_t index = key.mid(1).toInt(&ok);
    return ok && index >= 0 ? index : -1;
}

int32_t InterfaceActionKind(const std::vector<FieldAction>& actions, int32_t interfaceIndex) {
    const auto found = std::find_if(actions.begin(), actions.end(), [interfaceIndex](const FieldAction& action) {
        return action.InterfaceIndex == interfaceIndex;
    });
    // An interface without an action and one stored with kind 0 look the same to callers.
    return found == actions.end() ? ActionNone : found->ActionKind;
}

QString InterfaceActionText(int32_t kind) {
    switch (kind) {
        case 1: return QStringLiteral("Hide");
        case 2: return QStringLiteral("Show");
        case 3: return QStringLiteral("Activate");
        default: return {};
    }
}

bool ApplyInterfaceActionChoice(std::vector<FieldAction>& actions, int32_t interfaceIndex, int32_t choice,
                                const std::vector<MapEntry>& entries) {
    if (choice < ActionNone || choice > ActionActivate) return false;
    if (interfaceIndex < 0 || size_t(interfaceIndex) >= entries.size()) return false;
    // This test also guards the removal below: a choice of 0 gets past it only when the interface
    // has an action of another kind, so the search is sure to find something to erase.
    if (choice == InterfaceActionKind(actions, interfaceIndex)) return false;
    const auto isTarget = [interfaceIndex](const FieldAction& action) {
        return action.InterfaceIndex == interfaceIndex;
    };
    auto found = std::find_if(actions.begin(), actions.end(), isTarget);
    if (choice == ActionNone) {
        actions.erase(found);
        return true;
    }
    // Runs before the new kind is set, so the chosen interface is not turned back into Show. If
    // interface 1 has Activate and 4 is given it, 1 ends as Show.
    if (choice == ActionActivate)
        for (FieldAction& action : actions)
            if (action.ActionKind == ActionActivate) action.ActionKind = ActionShow;
    if (found == actions.end()) {
        actions.emplace_back();
        // Appending may move the vector's storage, so the iterator is taken afresh from the end.
        found = actions.end() - 1;
    }
    found->InterfaceIndex = interfaceIndex;
    // Index and file name are written together, so an existing action also gets its name renewed
    // from the entry.
    found->InterfaceName = entries[size_t(interfaceIndex)].FileName;
    found->ActionKind = choice;
    return true;
}

}  // namespace tk
