/*
 * Builds the tree from which a script value is picked and turns the picked node into script text.
 * BuildPickerTree feeds variables, collections and object model entries to a TreeBuilder, which
 * filters them by search words and type, refuses duplicates and finally prunes what stayed empty.
 * The node's key links the two halves: SelectEnabled and BuildPickedValue read it again to tell
 * constants, variables and model members apart. Members that need arguments go through the global
 * CurrentNode, which the askArguments callback is expected to fill before its texts are put into
 * the path.
 */
#include "editor/script_editor/value_picker.h"

#include "editor/project/default_records.h"
#include "editor/project/text_procedures.h"
#include "editor/script/argument_types.h"
#include "editor/script/object_model.h"
#include "editor/script/path_wildcard.h"
#include "editor/script_editor/node_editor_model.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"

#include <QHash>

namespace tk {

namespace {

const QString CollectionSuffix = QStringLiteral(":COLLECTION");
const QString IndexPlaceholder = QStringLiteral("(*)");
// The objects' members that the tree offers as roots of their own, and one
// it never offers.
const QStringList RootPaths{QStringLiteral("SYSTEM.Map(*).Variable(*)"),
                            QStringLiteral("SYSTEM.Interface(*).Variable(*)"),
                            QStringLiteral("SYSTEM.Actor(*).Variable(*)"),
                            QStringLiteral("SYSTEM.Collection.Item"),
                            QStringLiteral("SYSTEM.Table.Item"),
                            QStringLiteral("SYSTEM.Custom")};
// The requirements a switch may stand for.
const QStringList SwitchTypes{QStringLiteral("BOOL"),     QStringLiteral("BOOR"),     QStringLiteral("BOOLR"),
                              QStringLiteral("VARIANTA"), QStringLiteral("VARIANTB"), QStringLiteral("VARIANT")};

// A type without its ":COLLECTION" suffix, and whether it had one.
bool StripCollection(QString& type) {
    if (!type.endsWith(CollectionSuffix)) return false;
    type.chop(CollectionSuffix.size());
    return true;
}

const clsObjectModelNode* ModelEntry(const QString& key) {
    return ObjectModel ? static_cast<const colObjectModel&>(*ObjectModel).Item(key) : nullptr;
}

// The tree while it is built: keys are unique, a second node of a key is
// dropped, and a node whose parent is missing too.
class TreeBuilder {
public:
    // Both arguments are kept by reference and must outlive the builder.
    TreeBuilder(const PickerRequest& request, const ImageExists& imageExists)
        : request_(request), imageExists_(imageExists) {}

    bool Passes(const QString& candidate) const {
        return !request_.searching || MatchesAllWords(request_.words, candidate);
    }

    bool Add(const QString& key, const QString& text, const QString& image, const QString& parent = {}) {
        if (index_.contains(key)) return false;
        if (!parent.isEmpty() && !index_.contains(parent)) return false;
        // The stored number is the node's place in tree_.nodes. As a parent has to be present
        // first, its place is lower than its children's, and Prune counts on that.
        index_.insert(key, static_cast<int32_t>(tree_.nodes.size()));
        tree_.nodes.push_back(PickerNode{key, text, image, parent, false});
        return true;
    }

    // A category node with the names under it that pass the search.
    void AddCategory(const QString& key, const QString& text, const QString& image,
                     const std::vector<QString>& names) {
        Add(key, text, image);
        for (const QString& name : names) {
            // The key holds the name but not its category, so a name listed under two categories
            // appears under the first added: a local variable hides a global of the same name.
            if (!name.isEmpty() && Passes(name)) Add(ValueKeyPrefix + name, name, image, key);
        }
    }

    // The picture of a key, else of the parent node, else none.
    QString ImageOf(const QString& icon, const QString& parent) const {
        if (imageExists_ && imageExists_(icon)) return icon;
        if (parent.isEmpty()) return {};
        const auto found = index_.find(parent);
        return found == index_.end() ? QString() : tree_.nodes[static_cast<size_t>(*found)].image;
    }

    void AddModelRoot(const QString& path, bool alwaysShown) {
        const clsObjectModelNode* entry = ModelEntry(ValueKeyPrefix + path);
        if (!entry || (!alwaysShown && !Passes(entry->Alias()))) return;
        Add(ValueKeyPrefix + path, entry->Alias(), ImageOf(entry->Icon(), {}));
    }

    void AddModelEntry(const clsObjectModelNode& entry, const QString& required, bool wantCollection) {
        const bool all = request_.includeAll;
        // Objects pass whatever their type or the search says, because members can be added only
        // beneath a parent already present; those that gain no child go in Prune.
        const bool object = entry.Style == ObjectModelStyle::Object;
        if (entry.id == QLatin1String("SYSTEM") || !entry.Worth()) return;
        if (entry.Style == ObjectModelStyle::Method) return;
        if (entry.PNC == ClassNeverOffered && !all) return;
        QString type = entry.ReturnType;
        const bool collection = StripCollection(type);
        // includeAll lifts the type and collection tests, while methods, root paths and names with
        // a leading underscore stay out.
        if (!object && !all && (collection != wantCollection || !AreTypesCompatible(required, type))) return;
        if (RootPaths.contains(entry.Path)) return;
        const QString path = entry.Path.mid(ValueKeyPrefix.size());
        if (path.startsWith(u'_')) return;
        if (!object && !Passes(entry.Alias())) return;
        const qsizetype dot = path.lastIndexOf(u'.');
        // The part before the last dot names the parent: a path A.B.C hangs under the key of A.B,
        // and a path without a dot becomes a root.
        const QString parent = dot < 0 ? QString() : ValueKeyPrefix + path.left(dot);
        if (!Add(entry.Path, entry.Alias(), ImageOf(entry.Icon(), parent), parent)) return;
        ++tree_.modelNodes;
    }

    // Childless categories and objects go, the last added first, so that an
    // object left empty by its last child object goes in the same pass.
    void Prune() {
        std::vector<int32_t> children(tree_.nodes.size(), 0);
        std::vector<int32_t> parents(tree_.nodes.size(), -1);
        for (size_t i = 0; i < tree_.nodes.size(); ++i) {
            const PickerNode& node = tree_.nodes[i];
            if (!node.parent.isEmpty()) parents[i] = index_.value(node.parent);
            if (parents[i] >= 0) ++children[static_cast<size_t>(parents[i])];
        }
        std::vector<bool> removed(tree_.nodes.size(), false);
        for (size_t i = tree_.nodes.size(); i-- > 0;) {
            if (children[i] != 0 || !Removable(tree_.nodes[i].key)) continue;
            removed[i] = true;
            if (!IsCategoryKey(tree_.nodes[i].key)) --tree_.modelNodes;
            // Taking the child off its parent's count lets a chain empty in one pass: B without
            // children goes, A above it falls to 0 and goes when the loop reaches it.
            if (parents[i] >= 0) --children[static_cast<size_t>(parents[i])];
        }
        std::vector<PickerNode> kept;
        for (size_t i = 0; i < tree_.nodes.size(); ++i) {
            if (!removed[i]) kept.push_back(std::move(tree_.nodes[i]));
        }
        // From here the places in index_ no longer match the nodes, so nothing may be added after
        // Prune.
        tree_.nodes = std::move(kept);
    }

    PickerTree Finish() {
        Prune();
        // A tree of 30 model nodes opens with its objects expanded, one of 31 stays folded;
        // categories stay folded in both.
        if (tree_.modelNodes < 31) {
            for (PickerNode& node : tree_.nodes) node.expanded = !IsCategoryKey(node.key);
        }
        // Node 0 is (None): BuildPickerTree adds it first and Prune never removes it.
        tree_.selected = 0;
        return std::move(tree_);
    }

private:
    static bool Removable(const QString& key) {
        if (key == NoneKey || key == ConstantKey) return false;
        if (IsCategoryKey(key)) return true;
        const clsObjectModelNode* entry = ModelEntry(key);
        // A key unknown to the model, such as a variable, is a value and stays.
        return entry && entry->Style == ObjectModelStyle::Object;
    }

    const PickerRequest& request_;
    const ImageExists& imageExists_;
    PickerTree tree_;
    QHash<QString, int32_t> index_;
};

std::vector<QString> VariableNames(const std::vector<ScriptVariable>& variables) {
    std::vector<QString> names;
    for (const ScriptVariable& variable : variables) names.push_back(KnownSymbolName(variable.Symbol));
    return names;
}

template <typename Record>
std::vector<QString> RecordNames(const std::vector<Record>& records) {
    std::vector<QString> names;
    for (const Record& record : records) names.push_back(KnownSymbolName(record.Symbol));
    return names;
}

std::vector<QString> LocalNames() {
    std::vector<QString> names;
    // Locals come before statics, so of two equal names AddCategory keeps the local one.
    for (const auto* list : {&CurrentScript.LocalVariables, &CurrentScript.StaticVariables}) {
        for (const QString& name : VariableNames(*list)) {
            if (!name.startsWith(u'_')) names.push_back(name);
        }
    }
    return names;
}

void AddVariableCategories(TreeBuilder& builder, const QString& required) {
    // The test looks at the raw lists, so names hidden by a leading underscore can leave the
    // category empty until Prune takes it away.
    if (!CurrentScript.LocalVariables.empty() || !CurrentScript.StaticVariables.empty()) {
        builder.AddCategory(LocalsKey, QStringLiteral("Local Variables"), BlankImage, LocalNames());
    }
    if (!CurrentScript.Parameters.empty()) {
        builder.AddCategory(ParametersKey, QStringLiteral("Parameter Variables"), BlankImage,
                            VariableNames(CurrentScript.Parameters));
    }
    if (!GlobalVariables.empty()) {
        builder.AddCategory(GlobalsKey, QStringLiteral("Global Variables"), BlankImage, VariableNames(GlobalVariables));
    }
    // Besides matching argument types, includeAll also lets the switches in, since BuildPickerTree
    // then passes VARIANT.
    if (!Switches.empty() && SwitchTypes.contains(required)) {
        builder.AddCategory(SwitchesKey, QStringLiteral("Switches"), BlankImage, RecordNames(Switches));
    }
}

// The argument text a member's value reads: a labelled value keeps its value.
QString ArgumentText(size_t index) {
    // An index past the end reads as an empty text, so callers need no range test.
    return index < CurrentNode.Arguments.size() ? StripValueLabel(CurrentNode.Arguments[index]) : QString();
}

// The path with each "(*)" filled from the arguments in order; answers how
// many were filled.
size_t FillIndexArguments(QString& path) {
    size_t filled = 0;
    qsizetype from = 0;
    for (qsizetype at = path.indexOf(IndexPlaceholder); at >= 0; at = path.indexOf(IndexPlaceholder, from)) {
        const QString argument = u'(' + ArgumentText(filled) + u')';
        path.replace(at, IndexPlaceholder.size(), argument);
        // Searching goes on behind the inserted text, so an argument that itself contains (*) is
        // not filled again. With the texts 3 and 7, Map(*).Variable(*) becomes Map(3).Variable(7)
        // and the answer is 2.
        from = at + argument.size();
        ++filled;
    }
    return filled;
}

}  // namespace

bool MatchesTypePattern(const QString& pattern, const QString& text) { return PathWildcard(pattern).Matches(text); }

bool MatchesAnyPattern(const QStringList& patterns, const QString& text) {
    for (const QString& pattern : patterns) {
        if (MatchesTypePattern(pattern, text)) return true;
    }
    return false;
}

const QStringList& UniversalTypes() {
    static const QStringList types{QStringLiteral("VARIANT"), QStringLiteral("VARIANT*"),
                                   QStringLiteral("ENUM:FIELD"), QStringLiteral("ENUM:VIEWFIELD"),
                                   QStringLiteral("ENUM:FIELDX")};
    return types;
}

// Types agree when one group holds both, and this does not carry over between groups:
// ENUM:MAPINTERFACE agrees with ENUM:MAP and with ENUM:INTERFACE, yet those two do not agree with
// each other.
const std::vector<QStringList>& CompatibilityGroups() {
    static const std::vector<QStringList> groups{
        {"TEXT", "MULTITEXT"},
        {"NUMBER", "NUMBER:*", "RANGE:*", "RECT*", "LOCATION:*"},
        {"LERP", "TIME", "TIME:PORTION"},
        {"ENUM:ACTOR", "ENUM:ACTORX"},
        {"ENUM:CHAR", "ENUM:CHARX"},
        {"ENUM:VEHICLE", "ENUM:VEHICLEX"},
        {"ENUM:TURRET", "ENUM:TURRETX"},
        {"ENUM:OBJECT", "ENUM:OBJECTX"},
        {"ENUM:MAPINTERFACE", "ENUM:INTERFACE", "ENUM:INTERFACEX"},
        {"ENUM:MAPINTERFACE", "ENUM:MAP", "ENUM:MAPX"},
        {"ENUM:MUSIC", "ENUM:MUSICX"},
        {"ENUM:SOUND", "ENUM:SOUNDX"},
        {"ENUM:EFFECT", "ENUM:EFFECTX"},
        {"ENUM:TILESET", "ENUM:TILESETX"},
        {"ENUM:ITEMMAGIC", "ENUM:ITEMMAGICX", "ENUM:ITEM", "ENUM:ITEMX", "ENUM:ITEM_WITH_PRICES", "ENUM:EQUIPMENT"},
        {"ENUM:ITEMMAGIC", "ENUM:ITEMMAGICX", "ENUM:MAGIC", "ENUM:MAGICX"},
        {"ENUM:DIRECTION", "ENUM:DIRECTIONX", "DIRECTION", "DIRECTION:*", "ROTATION"},
        {"ENUM:TEAM", "ENUM:TEAMX"},
        {"ENUM:CHARPOSE", "ENUM:CHARPOSEX"},
        {"ENUM:EQUIPMENTTYPE", "ENUM:EQUIPMENTTYPEX"},
        {"ENUM:ACTORTEMPLATE", "ENUM:ACTORTEMPLATEX"},
        {"ENUM:STAT", "ENUM:STATX"},
        {"COLOR:*"},
        {"BOOL", "BOOL:*", "BOOR", "BOOR:*"},
    };
    return groups;
}

bool AreTypesCompatible(const QString& required, const QString& offered) {
    if (required == offered) return true;
    if (MatchesAnyPattern(UniversalTypes(), required) || MatchesAnyPattern(UniversalTypes(), offered)) return true;
    for (const QStringList& group : CompatibilityGroups()) {
        if (MatchesAnyPattern(group, required) && MatchesAnyPattern(group, offered)) return true;
    }
    return false;
}

PickerTree BuildPickerTree(const PickerRequest& request, const ImageExists& imageExists) {
    QString required = request.requiredType;
    const bool wantCollection = StripCollection(required);
    // VARIANT is universal, so a MULTITEXT argument is offered members of other types too, and the
    // switches as well.
    if (required == QLatin1String("MULTITEXT")) required = QStringLiteral("VARIANT");
    const bool all = request.includeAll;

    TreeBuilder builder(request, imageExists);
    builder.Add(NoneKey, QStringLiteral("(None)"), BlankImage);
    builder.Add(ConstantKey, QStringLiteral("(Value)"), BlankImage);
    if (!wantCollection || all) {
        AddVariableCategories(builder, all ? QStringLiteral("VARIANT") : required);
        for (const char* root : {"Map(*).Variable(*)", "Interface(*).Variable(*)", "Collection.Item", "Table.Item"}) {
            builder.AddModelRoot(QString::fromLatin1(root), false);
        }
        builder.AddModelRoot(QStringLiteral("Custom"), true);
    }
    if (!Collections.empty() && (all || wantCollection)) {
        builder.AddCategory(CollectionsKey, QStringLiteral("Collections"), CollectionImage, RecordNames(Collections));
    }
    if (ObjectModel) {
        // The model's order matters: an entry met before its parent object is refused by Add.
        for (const clsObjectModelNode& entry : *ObjectModel) builder.AddModelEntry(entry, required, wantCollection);
    }
    return builder.Finish();
}

bool IsCategoryKey(const QString& key) {
    // Category keys are told by length: a value key has a name after the prefix and is therefore
    // longer.
    return key.size() <= ValueKeyPrefix.size() && key != NoneKey && key != ConstantKey;
}

bool SelectEnabled(const QString& key) {
    if (key == NoneKey || key == ConstantKey) return true;
    if (IsCategoryKey(key)) return false;
    const clsObjectModelNode* entry = ModelEntry(key);
    return !entry || entry->Style != ObjectModelStyle::Object;
}

std::optional<QString> BuildPickedValue(const QString& key, const std::function<bool()>& askArguments) {
    QString picked = key.mid(ValueKeyPrefix.size());
    // The empty text is the result for (None), distinct from nullopt, which reports that
    // askArguments is unset or answered false.
    if (key == NoneKey) return QString();
    if (key == ConstantKey) return ConstantKey;
    const clsObjectModelNode* entry = ModelEntry(key);
    if (!entry) return picked;
    const int32_t count = entry->ArgumentCount;
    const bool property = entry->Style == ObjectModelStyle::Property;
    // A property with up to three arguments needs no questions, nor does another member with none,
    // unless the path has an index to fill.
    if (count <= (property ? 3 : 0) && !key.contains(IndexPlaceholder)) return picked;

    // The node shared with askArguments is overwritten, so its earlier content is lost even when
    // the callback then answers false.
    CurrentNode = ScriptNode{};
    CurrentNode.Path = picked;
    CurrentNode.Arguments.assign(static_cast<size_t>(count) + 1, QString());
    if (!askArguments || !askArguments()) return std::nullopt;

    const size_t filled = FillIndexArguments(picked);
    // A property's value, operation and duration are no call arguments.
    const int64_t last = (count - 1) - (property ? static_cast<int64_t>(filled) + 2 : 0);
    QString call = QStringLiteral("(");
    // For a property with a count of 5 and two indices filled, last is 4 - 4 = 0, so the loop
    // takes the argument at place 2 alone. With a count of 3 and one index, last is -1 and nothing
    // is added; the signed type keeps that from wrapping.
    for (int64_t j = 0; j <= last; ++j) call += ArgumentText(static_cast<size_t>(j) + filled) + u',';
    // Removes the final comma, or the lone opening bracket when the loop added nothing, so no
    // empty () follows the path.
    call.chop(1);
    if (!call.isEmpty()) picked += call + u')';
    return picked;
}

void SearchBoxKeyPress(SearchBoxText& box, std::optional<QChar> typed) {
    if (typed) {
        if (box.placeholder) box.text.clear();
        box.text += *typed;
        box.placeholder = false;
        return;
    }
    // Without a typed character the key deletes, and a placeholder has nothing to delete.
    if (box.placeholder) return;
    box.text.chop(1);
    // Deleting the last character puts the box back into its default state.
    if (box.text.isEmpty()) box = SearchBoxText{};
}

}  // namespace tk
