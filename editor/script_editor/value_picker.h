#pragma once

// The value picker's logic without widgets: which value sources fit an
// argument type, the tree of sources as plain nodes (variables of the
// script, global variables, switches, collections and object-model
// members), the search filter, which node Select accepts and the reference
// text a chosen node hands back.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tk {

// "*" stands for any run of characters; everything else matches itself,
// letter case counting; the whole text must match (the object model's path
// wildcards, of which type patterns use only "*").
bool MatchesTypePattern(const QString& pattern, const QString& text);
bool MatchesAnyPattern(const QStringList& patterns, const QString& text);

// The patterns that fit every type, and the groups inside which two types fit.
const QStringList& UniversalTypes();
const std::vector<QStringList>& CompatibilityGroups();
// Whether a value of the offered type may stand for the required type.
bool AreTypesCompatible(const QString& required, const QString& offered);

// Keys of the fixed nodes and of the categories.
inline const QString NoneKey;
inline const QString ConstantKey = QStringLiteral("\"\"");
inline const QString LocalsKey = QStringLiteral("LVar");
inline const QString ParametersKey = QStringLiteral("PVar");
inline const QString GlobalsKey = QStringLiteral("Var");
inline const QString SwitchesKey = QStringLiteral("Swi");
inline const QString CollectionsKey = QStringLiteral("Col");
// Every value node's key is this prefix and the text handed back.
inline const QString ValueKeyPrefix = QStringLiteral("SYSTEM.");
inline const QString BlankImage = QStringLiteral(".");
inline const QString CollectionImage = QStringLiteral("Collection");

struct PickerNode {
    QString key;
    QString text;
    QString image;   // empty: none
    QString parent;  // key of the parent; empty for a root
    bool expanded = false;
};

struct PickerTree {
    std::vector<PickerNode> nodes;  // parents before their children
    int32_t modelNodes = 0;         // object-model nodes left after pruning
    int32_t selected = 0;           // index of the selected node
};

struct PickerRequest {
    // The argument type the value must fit, possibly ending ":COLLECTION".
    QString requiredType;
    bool includeAll = false;
    // The user typed search words (the box no longer shows its placeholder).
    bool searching = false;
    QString words;
};

// Whether the node image list holds a key.
using ImageExists = std::function<bool(const QString& key)>;

// The tree for the request from CurrentScript, the game's lists and the
// object model (none loaded: no members).
PickerTree BuildPickerTree(const PickerRequest& request, const ImageExists& imageExists);

// Category nodes: keys of at most 7 characters other than the two fixed ones.
bool IsCategoryKey(const QString& key);
// Whether Select accepts the node of the key (objects and categories not).
bool SelectEnabled(const QString& key);

// The reference text for the chosen node's key. A member that needs
// arguments gets them through askArguments, which edits CurrentNode (filled
// here with the member and empty texts) and answers whether it was
// accepted; none when it was not (the picker stays open).
std::optional<QString> BuildPickedValue(const QString& key, const std::function<bool()>& askArguments);

// The search box's text and whether it shows the grey placeholder.
struct SearchBoxText {
    QString text = QStringLiteral("Search");
    bool placeholder = true;
};
inline const QString SearchPlaceholder = QStringLiteral("Search");
// One typed character (backspace when null): the first replaces the
// placeholder; backspace on the last character restores it.
void SearchBoxKeyPress(SearchBoxText& box, std::optional<QChar> typed);

}  // namespace tk
