/*
 * Stores the script catalogue as a list of nodes in adding order, a hash from case-folded path to
 * list position, and the patterns of objects that take an argument. Add and AddAlias fill these;
 * Remove erases a node and rebuilds the hash. Item with a text strips the arguments, compares what
 * is left with the patterns, puts the generic path together and looks that up in the hash.
 * ContainsKey and ItemByKey skip the reduction and take the key as given.
 */
#include "editor/script/object_model.h"

#include "editor/script/path_wildcard.h"
#include "engine/base/error.h"
#include "engine/base/shared.h"
#include "engine/language/expression_compiler.h"
#include "engine/model/game_state.h"

namespace tk {

std::unique_ptr<colObjectModel> ObjectModel;

namespace {

const QString SystemPrefix = QStringLiteral("SYSTEM.");
// Must equal the length of SystemPrefix: Icon and RegisterPattern cut this many characters without
// testing that the prefix is there.
constexpr int SystemPrefixLength = 7;
const QString AnyIndex = QStringLiteral("(*)");

QString FoldedKey(const QString& key) { return key.toCaseFolded(); }

// Drops every argument text, keeping the parentheses of depth 0: Actor(1).Say(2, 3)
// gives Actor().Say(). Unbalanced parentheses or an open quote give no shape.
bool ReduceToShape(const QString& text, QString& shape) {
    // Quotes flip the state and are dropped, so a parenthesis inside them is not counted:
    // Say("a)") ends at depth 0 and gives Say().
    bool quoted = false;
    int depth = 0;
    shape.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'(' && !quoted) {
            // Just the outermost pair is copied: Actor(Max(1, 2)).Name gives Actor().Name.
            if (depth == 0) shape += c;
            ++depth;
        } else if (c == u')' && !quoted) {
            --depth;
            if (depth == 0) shape += c;
        } else if (depth == 0 && !quoted) {
            shape += c;
        }
    }
    return depth == 0 && !quoted;
}

// The pattern's depth: 0 without a "."; else one plus the stars after its first ".".
int PatternDepth(const QString& pattern) {
    // Vehicle(*).Seat(*) has one star after its first dot, so depth 2; Actor(*) has depth 0.
    // NormalisedKey takes the depth as the number of the dot that ends the object part.
    const qsizetype dot = pattern.indexOf(u'.');
    if (dot < 0) return 0;
    return 1 + static_cast<int>(pattern.sliced(dot + 1).count(u'*'));
}

// The position of the n-th "." (n >= 1), -1 when the text has fewer.
qsizetype NthDot(const QString& text, int n) {
    qsizetype at = -1;
    for (int i = 0; i < n; ++i) {
        at = text.indexOf(u'.', at + 1);
        if (at < 0) return -1;
    }
    return at;
}

}  // namespace

// ---------------------------------------------------------------- KeyedTextList

bool KeyedTextList::AddKeyed(const QString& text) {
    const QString key = FoldedKey(text);
    if (keys_.contains(key)) return false;
    keys_.insert(key);
    items_.push_back(text);
    return true;
}

void KeyedTextList::Append(const QString& text) { items_.push_back(text); }

bool KeyedTextList::ContainsKey(const QString& key) const { return keys_.contains(FoldedKey(key)); }

// ---------------------------------------------------------------- clsObjectModelNode

QString clsObjectModelNode::Alias() const { return alias_.isEmpty() ? id : alias_; }
QString clsObjectModelNode::MAlias() const { return malias_.isEmpty() ? id : malias_; }
QString clsObjectModelNode::VAlias() const { return valias_.isEmpty() ? id : valias_; }
QString clsObjectModelNode::Icon() const { return icon_.isEmpty() ? Path.mid(SystemPrefixLength) : icon_; }

bool clsObjectModelNode::Worth() const {
    if (GameSettings.LegacyTypedEvents != 0) return true;
    if (Path == QLatin1String("SYSTEM._IfEquip") || Path == QLatin1String("SYSTEM._CharGoto2")) return false;
    for (const char* hidden : {"SYSTEM.Char(*)", "SYSTEM.Vehicle(*)", "SYSTEM.Turret(*)", "SYSTEM.Object(*)"}) {
        if (StartsWithText(Path, QLatin1String(hidden))) return false;
    }
    return true;
}

bool IsBuiltInNodePath(const QString& path) { return path.startsWith(BuiltInNodePrefix); }

// ---------------------------------------------------------------- colObjectModel

struct colObjectModel::Pattern {
    QString text;  // as registered
    PathWildcard wildcard;  // upper-cased
    int depth = 0;
};

// Defined here because the vector of Pattern needs the complete type, which the header only
// declares.
colObjectModel::colObjectModel() = default;
colObjectModel::~colObjectModel() = default;

void colObjectModel::RegisterPattern(const QString& path) {
    const QString text = path.mid(SystemPrefixLength);
    patterns_.push_back(Pattern{text, PathWildcard(text.toUpper()), PatternDepth(text)});
}

clsObjectModelNode& colObjectModel::Add(const QString& path, const QString& id, ObjectModelStyle style,
                                        const QString& arguments, int32_t argumentCount) {
    if (ContainsKey(path)) Fail(QStringLiteral("The object model already holds \"%1\".").arg(path));
    auto node = std::make_unique<clsObjectModelNode>();
    if (id.endsWith(AnyIndex)) {
        node->id = id.chopped(AnyIndex.size());
        RegisterPattern(path);
    } else {
        node->id = id;
    }
    node->Style = style;
    node->Arguments = arguments;
    node->ArgumentCount = argumentCount;
    node->Path = path;
    // The size before push_back is the position the node is about to take, so this line must stay
    // ahead of it.
    index_.insert(FoldedKey(path), static_cast<int32_t>(nodes_.size()));
    nodes_.push_back(std::move(node));
    // The reference survives later additions, since a growing list moves its pointers and not the
    // nodes they own. It ends when the node is removed.
    return *nodes_.back();
}

void colObjectModel::AddAlias(const QString& path, const clsObjectModelNode& copied, const QString& classLetter) {
    // A path already known keeps its first node; unlike Add, this raises no error.
    if (ContainsKey(path) || Exsist(path)) return;
    if (path.endsWith(AnyIndex)) RegisterPattern(path);
    auto node = std::make_unique<clsObjectModelNode>();
    node->SetAlias(copied.Alias());
    node->ArgumentCount = copied.ArgumentCount;
    node->ArgumentFlagContinious = copied.ArgumentFlagContinious;
    node->Arguments = copied.Arguments;
    node->Container = copied.Container;
    // The getter hands over the text in effect. A copied SYSTEM.Char(*).Say without its own icon
    // passes on "Char(*).Say", so the alias does not derive one from its new path.
    node->SetIcon(copied.Icon());
    node->id = copied.id;
    node->SetMAlias(copied.MAlias());
    node->OriginalPNC = copied.OriginalPNC;
    node->ReturnType = copied.ReturnType;
    node->Style = copied.Style;
    node->SetVAlias(copied.VAlias());
    // The entries still name paths below the copied node, and Append makes none of them a key of
    // the new list.
    for (const QString& child : copied.Children) node->Children.Append(child);
    node->PNC = classLetter.isEmpty() ? copied.PNC : classLetter;
    node->Path = path;
    index_.insert(FoldedKey(path), static_cast<int32_t>(nodes_.size()));
    nodes_.push_back(std::move(node));
}

clsObjectModelNode* colObjectModel::Item(int32_t position) {
    if (position < 1 || position > count()) return nullptr;
    return nodes_[static_cast<size_t>(position - 1)].get();
}

const clsObjectModelNode* colObjectModel::Item(int32_t position) const {
    return const_cast<colObjectModel*>(this)->Item(position);
}

clsObjectModelNode* colObjectModel::Item(const QString& path) {
    bool valid = true;
    const QString key = NormalisedKey(path, valid);
    return valid ? ItemByKey(key) : nullptr;
}

const clsObjectModelNode* colObjectModel::Item(const QString& path) const {
    return const_cast<colObjectModel*>(this)->Item(path);
}

bool colObjectModel::Exsist(const QString& path) const { return Item(path) != nullptr; }

bool colObjectModel::ContainsKey(const QString& key) const { return IndexOfKey(key) >= 0; }

clsObjectModelNode* colObjectModel::ItemByKey(const QString& key) {
    const int32_t at = IndexOfKey(key);
    return at < 0 ? nullptr : nodes_[static_cast<size_t>(at)].get();
}

const clsObjectModelNode* colObjectModel::ItemByKey(const QString& key) const {
    return const_cast<colObjectModel*>(this)->ItemByKey(key);
}

int32_t colObjectModel::IndexOfKey(const QString& key) const { return index_.value(FoldedKey(key), -1); }

int32_t colObjectModel::count() const { return static_cast<int32_t>(nodes_.size()); }

void colObjectModel::Remove(int32_t position) {
    if (position < 1 || position > count()) Fail(QStringLiteral("The object model has no entry %1.").arg(position));
    nodes_.erase(nodes_.begin() + (position - 1));
    // Nodes behind the erased one have moved down by one, so the stored positions are stale and
    // the index is rebuilt from the paths.
    index_.clear();
    for (size_t i = 0; i < nodes_.size(); ++i) index_.insert(FoldedKey(nodes_[i]->Path), static_cast<int32_t>(i));
}

void colObjectModel::Remove(const QString& key) {
    const int32_t at = IndexOfKey(key);
    if (at < 0) Fail(QStringLiteral("The object model has no entry \"%1\".").arg(key));
    Remove(at + 1);
}

std::vector<QString> colObjectModel::Patterns() const {
    std::vector<QString> texts;
    texts.reserve(patterns_.size());
    for (const Pattern& pattern : patterns_) texts.push_back(pattern.text);
    return texts;
}

int32_t colObjectModel::PatternTop() const { return static_cast<int32_t>(patterns_.size()) - 1; }

// The key a path text is looked up under: a shape of real arguments is
// matched against the patterns, newest first, and rebuilt on the generic
// object's path; "SYSTEM." goes in front of what does not begin with it.
QString colObjectModel::NormalisedKey(const QString& text, bool& valid) const {
    if (IsStrictNumberText(text)) return text;
    QString path = text;
    if (text.contains(u'(')) {
        QString shape;
        if (!ReduceToShape(text, shape)) {
            valid = false;
            return {};
        }
        // The generic objects are named below SYSTEM, so a text that names
        // SYSTEM itself is looked up as written.
        const bool fromRoot = shape.startsWith(SystemPrefix, Qt::CaseInsensitive);
        const QString upperShape = shape.toUpper();
        const qsizetype dots = shape.count(u'.');
        // A nested object added after its parent is tried before it. In the other order
        // Vehicle(1).Seat(2).Name would match Vehicle(*) and end as SYSTEM.Vehicle(*).Name.
        for (auto p = patterns_.rbegin(); p != patterns_.rend() && !fromRoot; ++p) {
            qsizetype start = 0;
            bool namesObject = false;
            if (p->depth > 0) {
                // With Vehicle(*).Seat(*), depth 2, a shape with one dot can name the object
                // itself, one without a dot is too short, and Vehicle().Seat().Name is cut at its
                // second dot.
                if (dots == p->depth - 1) {
                    start = shape.size();
                    namesObject = true;
                } else if (dots < p->depth - 1) {
                    continue;
                } else {
                    start = NthDot(shape, p->depth);
                }
            }
            const qsizetype next = shape.indexOf(u'.', p->depth > 0 ? start + 1 : start);
            // For Actor().Name and a pattern of depth 0, start is 0 and next is 7, so ACTOR() is
            // compared. Actor() alone has no dot and is compared whole.
            const qsizetype end = next >= 0 ? next : (start >= 1 ? start : shape.size());
            if (!p->wildcard.Matches(QStringView(upperShape).first(end))) continue;
            if (namesObject || dots == 0) return SystemPrefix + p->text;
            QString member = shape.sliced(shape.lastIndexOf(u'.') + 1);
            // Methods are keyed without parentheses: Actor(1).Say(2, 3) leaves the member Say()
            // and has to become SYSTEM.Actor(*).Say to be found.
            if (member.endsWith(QLatin1String("()"))) member.chop(2);
            return SystemPrefix + p->text + u'.' + member;
        }
    }
    // Six letters are compared, without the dot, so the root path SYSTEM gets no prefix either. A
    // text that matched no pattern arrives here with its arguments still in place.
    if (path.left(6).toUpper() != QLatin1String("SYSTEM")) path.prepend(SystemPrefix);
    return path;
}

}  // namespace tk
