#pragma once

// The records of the script language: a compiled EventScript with its
// statements, tokens, variables and the editor's node graph; the value that
// scripts compute with; and the trigger that attaches a script to an event.

#include "engine/base/variant.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace tk {

// The Kind byte of a ScriptStatement.
enum class StatementKind : uint8_t {
    Expression = 0,
    Set = 1,
    Goto = 2,
    If = 3,
    ElseIf = 4,
    Else = 5,
    EndIf = 6,
    Lerp = 7,
};

// The Kind byte of a ScriptToken. Kinds 10 to 16 are identifiers bound to a
// variable list by the linker; their value is the index in that list.
enum class TokenKind : uint8_t {
    Literal = 0,
    Text = 1,
    Identifier = 2,
    Negate = 3,
    OpenArguments = 4,
    CallWithArguments = 5,
    Operator = 6,
    ApplyOperator = 7,
    SetMarker = 8,
    ArgumentSeparator = 9,
    LocalVariable = 10,
    StaticVariable = 11,
    Parameter = 12,
    GlobalVariable = 13,
    Switch = 14,
    Collection = 15,
    Table = 16,
};

struct ScriptToken {
    TokenKind Kind = TokenKind::Literal;
    // Literal: a Long or Double (a Goto's target statement index); Text: the
    // text; Identifier and CallWithArguments: the symbol index as a Long;
    // Operator: the OperatorCode as a Byte; bound kinds: the list index.
    Variant Value;
};

// An actor a statement names by a constant scripting ID: Char, Actor,
// Vehicle or Turret called with one text that is a plain name. The linker
// folds the name to its compare form once; the executor keeps here what it
// resolved to, valid while the lookup count and the map list it was found
// in stay as they were.
struct KeptReference {
    int32_t Token = 0;    // the OpenArguments token; the text and the call follow
    int32_t Command = 0;  // the call's symbol
    QString Folded;
    mutable uint64_t Generation = 0;  // 0: nothing kept
    mutable uint64_t MapsStamp = 0;
    mutable int32_t Index = -1;
    mutable int32_t Container = -1;
    mutable QString FoundName;  // the actor's stored name when it was found
};

struct ScriptStatement {
    StatementKind Kind = StatementKind::Expression;
    std::vector<ScriptToken> Tokens;
    // 0-based line of the script text; -1 for the condition prefix.
    int32_t SourceLine = 0;
    // Where an If, ElseIf or Else continues when its branch is not taken or
    // has ended; set by the linker, never stored.
    int32_t JumpTarget = 0;
    // Set by the linker, in token order; never stored.
    std::vector<KeptReference> References{};
};

// A compiled script's statements. A running script never changes its
// statements, so every copy of the script, and every run started from it,
// shares one list: copying costs a reference count. Changing the list
// (Edit) first gives the changer a list of its own when it is shared, so a
// run keeps the statements it started with.
class StatementList {
public:
    StatementList() = default;
    StatementList(std::vector<ScriptStatement> statements) { Take(std::move(statements)); }
    StatementList(std::initializer_list<ScriptStatement> statements) : StatementList(std::vector(statements)) {}

    const std::vector<ScriptStatement>& Get() const { return list_ != nullptr ? *list_ : NoStatements(); }
    operator const std::vector<ScriptStatement>&() const { return Get(); }
    std::vector<ScriptStatement>& Edit() {
        if (list_ == nullptr)
            list_ = std::make_shared<std::vector<ScriptStatement>>();
        else if (list_.use_count() > 1)
            list_ = std::make_shared<std::vector<ScriptStatement>>(*list_);
        return *list_;
    }
    // Whether the two hold the very same list (not merely equal ones).
    bool SharesWith(const StatementList& other) const { return list_ != nullptr && list_ == other.list_; }

    size_t size() const { return Get().size(); }
    bool empty() const { return Get().empty(); }
    const ScriptStatement& operator[](size_t i) const { return Get()[i]; }
    std::vector<ScriptStatement>::const_iterator begin() const { return Get().begin(); }
    std::vector<ScriptStatement>::const_iterator end() const { return Get().end(); }
    void clear() { list_.reset(); }
    void resize(size_t count) { Edit().resize(count); }

private:
    void Take(std::vector<ScriptStatement> statements) {
        if (!statements.empty()) list_ = std::make_shared<std::vector<ScriptStatement>>(std::move(statements));
    }
    static const std::vector<ScriptStatement>& NoStatements() {
        static const std::vector<ScriptStatement> none;
        return none;
    }

    std::shared_ptr<std::vector<ScriptStatement>> list_;
};

struct ScriptVariable {
    int32_t Symbol = 0;
    Variant Value;
    // Editor only: in a LOCAL list, the variable is to be declared STATIC.
    bool IsStatic = false;
};

// One node of the editor's graph. The engine only stores these fields.
struct ScriptNode {
    float X = 0.0f;
    float Y = 0.0f;
    // Object-model path without "SYSTEM.", or a built-in type beginning "_".
    QString Path;
    QString SecondText;
    // 1-based argument that holds the pause, 0 none.
    int32_t Tag = 0;
    // Per exit the next node's index in the same cluster, -1 unconnected.
    std::vector<int32_t> Outputs;
    std::vector<QString> Arguments;
    // The cluster holding this node's body, -1 none.
    int32_t SubCluster = -1;
    // The script text last compiled from that cluster.
    QString SubClusterText;

    // Editor only, never stored.
    int32_t WorkIndex = 0;
    bool Selected = false;
    bool Marked = false;
    int32_t Width = 0;
    int32_t Height = 0;
};

struct NodeCluster {
    std::vector<ScriptNode> Nodes;
    // The editor switched the cluster to its text view: stored with the node
    // upper bound -2 and without its nodes.
    bool ShownAsText = false;
};

struct EventScript {
    // At least one compiled statement; set by ReadEventScript at its end.
    bool IsCompiled = false;
    // The text changed since the statements were made.
    bool NeedsCompile = false;
    StatementList Statements;
    std::vector<ScriptVariable> StaticVariables;
    std::vector<ScriptVariable> LocalVariables;
    // Supplied by the owner (custom events); emptied by ReadEventScript.
    std::vector<ScriptVariable> Parameters;
    // Kept between runs by the trigger commands; never stored in blocks.
    Variant MemoryValue;
    // One line compiled before the text (normally "IF " and a condition) and
    // one after it (normally "ENDIF").
    QString ConditionPrefix;
    QString ConditionSuffix;
    // The source text, lines separated by CR LF.
    QString Text;
    // The editor's graph; dropped when read while playing.
    std::vector<NodeCluster> NodeClusters;
    // The cluster list exists, even when it holds no cluster: set when a
    // block's graph is read, cleared with the graph when read while playing.
    // Only a script that never had a list, or whose graph is one node, is
    // stored as no script.
    bool HasClusterList = false;
    uint8_t IsRunning = 0;
    uint8_t RunStateByte = 0;
    // The actor template whose trigger supplies the statements and text at
    // run time, and that trigger's index in the template's list; -1 none.
    int32_t TemplateIndex = -1;
    int32_t TemplateTrigger = -1;
};

// One event of a zone or an actor and the script it runs.
struct EventTrigger {
    // Symbol of the event's name, such as "Trigger.Actor.Attacked".
    int32_t Event = 0;
    // Texts that narrow the event; their meaning depends on the event.
    std::vector<QString> Arguments;
    EventScript Script;
};

// What a ScriptValue refers to.
enum class ObjectType : int32_t {
    Value = 0,
    CollectionHandle = 1,
    TableHandle = 2,
    ArgumentsMarker = 4,
    SeparatorMarker = 5,
    Signal = 6,
    Map = 7,
    Character = 8,
    Team = 9,
    PartyMember = 10,
    Vehicle = 11,
    Door = 12,
    Turret = 13,
    DynamicObject = 14,
    Light = 16,
    Zone = 18,
    Spawn = 20,
    Item = 21,
    Effect = 22,
    Interface = 24,
    Field = 25,
    EquipmentArea = 26,
    Statistic = 27,
    Input = 28,
    Speaker = 29,
    Actor = 30,
    ActorTemplate = 31,
    ViewField = 32,
};

// One value of the script language: a plain value or an object reference.
struct ScriptValue {
    tk::ObjectType ObjectType = tk::ObjectType::Value;
    // A plain value (type Value), or the object's index in the list its type
    // names (-1 none); a Team holds a Long array of actor indices.
    Variant Value;
    // The map or interface holding the object (-1 the global map), the
    // player of a party member, or the type's constant.
    int32_t Container = 0;
};

// What a resolver that finds nothing returns: its type, value -1, container -1.
ScriptValue NoneValue(ObjectType type);

}  // namespace tk
