#pragma once

// The script object model: the catalogue of everything a script can name
// (the objects below "SYSTEM", their properties, methods and functions, the
// built-in node types under "SYSTEM._" and one function per custom event),
// keyed by path. Read by the node-graph compiler, the insert lists, the
// canvas, the text view and the node editor.

#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace tk {

// A node's kind; no other value occurs.
enum class ObjectModelStyle : int32_t { Object = 0, Method = 1, Function = 2, Property = 4 };

// The class letters of insertable commands: the four class buttons of the
// insert list, and "E", never offered by class. An empty letter marks a node
// that is no insertable command.
inline const QString ClassBasic = QStringLiteral("A");
inline const QString ClassIntermediate = QStringLiteral("B");
inline const QString ClassAdvanced = QStringLiteral("C");
inline const QString ClassSpecifics = QStringLiteral("D");
inline const QString ClassNeverOffered = QStringLiteral("E");

// Built-in node types live under this prefix ("SYSTEM._If"); their node
// paths are the type names ("_If") with it in front.
inline const QString BuiltInNodePrefix = QStringLiteral("SYSTEM._");
inline const QString CustomEventPrefix = QStringLiteral("SYSTEM.Custom.");

// The full paths of a node's direct children in the order they were added.
// An entry added with its key is refused when that key (compared without
// regard to letter case) is there already.
class KeyedTextList {
public:
    // False, changing nothing, when the key is present.
    bool AddKeyed(const QString& text);
    // Without a key: never refused, and the text is not a key afterwards.
    void Append(const QString& text);
    bool ContainsKey(const QString& key) const;

    const std::vector<QString>& Items() const { return items_; }
    int32_t count() const { return static_cast<int32_t>(items_.size()); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<QString> items_;
    QSet<QString> keys_;
};

// One entry of the catalogue. The four display texts and the icon fall back
// when their own text is empty; every other field is read as stored.
class clsObjectModelNode {
public:
    bool ArgumentFlagContinious = false;  // the last argument may repeat
    QString Branch;                       // exit 0 label ";" exit 1 label; empty: no branch
    QString PNC;                          // class letter after the user's overrides
    QString OriginalPNC;                  // class letter as the file gives it
    bool Container = false;               // inserting it makes a cluster of its own
    bool Warning = false;                 // inserting it shows a caution
    int32_t ArgumentCount = 0;            // name/type pairs in Arguments
    KeyedTextList Children;
    // Blank-separated pairs: a name (blanks as "_") and an argument type.
    QString Arguments;
    ObjectModelStyle Style = ObjectModelStyle::Object;
    QString id;          // last path segment without a trailing "(*)"
    QString ReturnType;  // type keyword of the value; empty for objects
    QString Path;        // the full path, also the node's key
    int32_t Custom = -1;  // index into CustomEvents, -1 for every other node

    // id when empty.
    QString Alias() const;
    QString MAlias() const;
    QString VAlias() const;
    // The path without "SYSTEM." when empty.
    QString Icon() const;
    void SetAlias(const QString& text) { alias_ = text; }
    void SetMAlias(const QString& text) { malias_ = text; }
    void SetVAlias(const QString& text) { valias_ = text; }
    void SetIcon(const QString& text) { icon_ = text; }

    // Whether the node is offered to the designer: everything is with the
    // project's legacy typed-events setting; otherwise the Char, Vehicle,
    // Turret and Object nodes (offered again below Actor), "SYSTEM._IfEquip"
    // and "SYSTEM._CharGoto2" are not.
    bool Worth() const;

private:
    QString alias_;
    QString malias_;
    QString valias_;
    QString icon_;
};

// Whether the path names a built-in node type ("SYSTEM._" followed by the type).
bool IsBuiltInNodePath(const QString& path);

// The catalogue: nodes keyed by path (letter case ignored), in the order
// they were added, and the patterns of the objects addressed with an
// argument ("Actor(*)"), which let Item reduce a path written with real
// arguments (Actor(1).Name) to its generic form (SYSTEM.Actor(*).Name).
class colObjectModel {
public:
    colObjectModel();
    ~colObjectModel();
    colObjectModel(const colObjectModel&) = delete;
    colObjectModel& operator=(const colObjectModel&) = delete;

    // Raises tk::Error when the path is present. An id ending "(*)" is kept
    // without it and registers the path as a pattern.
    clsObjectModelNode& Add(const QString& path, const QString& id, ObjectModelStyle style,
                            const QString& arguments, int32_t argumentCount);
    // Offers the copied node a second time under the path (new paths only):
    // its texts and arguments, a child list of its own, the class letter when
    // not empty (else the copied one); no exit labels and no caution.
    void AddAlias(const QString& path, const clsObjectModelNode& copied, const QString& classLetter);

    // The node at a position counted from 1, or none.
    clsObjectModelNode* Item(int32_t position);
    const clsObjectModelNode* Item(int32_t position) const;
    // The node of a path, written generically or with real arguments; none
    // for an unknown path, unbalanced parentheses or an unclosed quote.
    clsObjectModelNode* Item(const QString& path);
    const clsObjectModelNode* Item(const QString& path) const;
    bool Exsist(const QString& path) const;
    // The key exactly as given (letter case ignored), without reduction.
    bool ContainsKey(const QString& key) const;
    clsObjectModelNode* ItemByKey(const QString& key);
    const clsObjectModelNode* ItemByKey(const QString& key) const;

    int32_t count() const;
    void Remove(int32_t position);
    void Remove(const QString& key);

    // The patterns in registration order (the path without "SYSTEM."), and
    // the highest index in use, -1 while there is none.
    std::vector<QString> Patterns() const;
    int32_t PatternTop() const;

    // For-each visits the nodes in the order they were added.
    class const_iterator {
    public:
        using Base = std::vector<std::unique_ptr<clsObjectModelNode>>::const_iterator;
        explicit const_iterator(Base base) : base_(base) {}
        const clsObjectModelNode& operator*() const { return **base_; }
        const clsObjectModelNode* operator->() const { return base_->get(); }
        const_iterator& operator++() { ++base_; return *this; }
        bool operator==(const const_iterator&) const = default;

    private:
        Base base_;
    };
    const_iterator begin() const { return const_iterator(nodes_.begin()); }
    const_iterator end() const { return const_iterator(nodes_.end()); }

private:
    struct Pattern;
    void RegisterPattern(const QString& path);
    QString NormalisedKey(const QString& text, bool& valid) const;
    int32_t IndexOfKey(const QString& key) const;

    std::vector<std::unique_ptr<clsObjectModelNode>> nodes_;
    QHash<QString, int32_t> index_;  // folded key -> position in nodes_
    std::vector<Pattern> patterns_;
};

// The editor's one model, replaced as a whole by every load; null until the
// first load. Readers test that a model is loaded before they use it.
extern std::unique_ptr<colObjectModel> ObjectModel;

}  // namespace tk
