#pragma once

// The bodies of BuildVariables, one per keyword, in three families (fixed
// lists, labels and the resources every list shares; resources and game
// data; maps and map objects), and the patterns their entries share.

#include "editor/script_editor/value_lists.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace tk {

struct ValueListRequest {
    ValueListSink& items;
    int32_t selector;
    int32_t mapIndex;
    bool showIds;
    int32_t actorIndex;
    const ScriptListContext& context;
};

using ValueListBody = void (*)(const ValueListRequest&);

struct ValueListKeyword {
    QString keyword;
    ValueListBody body;
};

// The keywords each family answers; every keyword appears in one family only.
std::span<const ValueListKeyword> ArgumentValueLists();
std::span<const ValueListKeyword> ResourceValueLists();
std::span<const ValueListKeyword> MapValueLists();

// The text between double quotes: the script string of a name.
QString Quoted(const QString& text);
// The empty script string.
QString EmptyQuoted();

void AddEntry(ValueListSink& items, const QString& text, const QString& icon = {}, const QString& tag = {});
// "(None)" standing for the empty script string: what an X keyword adds
// before its base list.
void AddNoneEntry(ValueListSink& items, const QString& icon = {});
// An object of the project named by its Scripting ID: its caption, tagged
// with the quoted ID; nothing for an empty ID.
void AddProjectObject(ValueListSink& items, const QString& displayText, const QString& id, const QString& icon);
// An X keyword: the none entry, then its base keyword's list.
template <ValueListBody Base, const QString& Icon>
void WithNone(const ValueListRequest& request) {
    AddNoneEntry(request.items, Icon);
    Base(request);
}

}  // namespace tk
