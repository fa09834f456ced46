#pragma once

// A node editor over a small object model built in code: built-in nodes of
// every row family the editor has, an indexed object with a method and a
// property, a function returning a number, and one command whose argument
// list ends early. The node is opened as its openers open it: CurrentNode
// filled, the mode flags set, Load.

#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/project/default_records.h"
#include "editor/project/editor_state.h"
#include "editor/script/object_model.h"
#include "editor/script_editor/node_editor_model.h"
#include "editor/script_editor/script_editor_globals.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tk::test {

// The window's font as the tests measure it: every character 7 pixels.
inline int32_t SevenPixelText(const QString& text) { return int32_t(text.size()) * 7; }

using Texts = std::vector<QString>;

class NodeEditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGroups();
        saved_ = std::move(ObjectModel);
        ObjectModel = std::make_unique<colObjectModel>();
        Command("SYSTEM._Say", "Words TEXT Amount NUMBER", 2).SetMAlias(QStringLiteral("Say Something"));
        Command("SYSTEM._Nothing", "", 0);
        Command("SYSTEM._If", "Value_A VARIANTA Comparison COMPARISON Value_B VARIANTB", 3);
        Command("SYSTEM._IfCase", "Expression VARIANT", 1);
        Command("SYSTEM._Pick", "Item_Kind ENUM:ITEM", 1);
        Command("SYSTEM._PickAny", "Item_Kind ENUM:ITEM", 1).ArgumentFlagContinious = true;
        Command("SYSTEM._Walk", "Route COMPLEXFLAG:CHARMOVE", 1);
        Command("SYSTEM._SetVar", "Target VARIABLE Switch_Value SWITCHVALUE", 2);
        Command("SYSTEM._Place", "X LOCATION:X Y LOCATION:Y Z LOCATION:Z Name TEXT", 4);
        Command("SYSTEM._Place2", "X LOCATION:X2 Y LOCATION:Y2 Name TEXT", 3);
        Command("SYSTEM._Wait", "Duration TIME Other TIME", 2);
        Command("SYSTEM._Add", "Amount NUMBER Operation OPERATOR", 2);
        Command("SYSTEM._Broken", "Words TEXT", 2);
        ObjectModel->Add(QStringLiteral("SYSTEM.Actor(*)"), QStringLiteral("Actor(*)"), ObjectModelStyle::Object,
                         QStringLiteral("Actor ENUM:ACTOR"), 1);
        ObjectModel->Add(QStringLiteral("SYSTEM.Actor(*).Speak"), QStringLiteral("Speak"), ObjectModelStyle::Method,
                         QStringLiteral("Words TEXT"), 1);
        ObjectModel
            ->Add(QStringLiteral("SYSTEM.Actor(*).Speed"), QStringLiteral("Speed"), ObjectModelStyle::Property,
                  QStringLiteral("Value NUMBER Operation OPERATOR Duration LERP"), 3)
            .ReturnType = QStringLiteral("NUMBER");
        ObjectModel->Add(QStringLiteral("SYSTEM.Score"), QStringLiteral("Score"), ObjectModelStyle::Function, {}, 0)
            .ReturnType = QStringLiteral("NUMBER");
        editor.textWidth = SevenPixelText;
    }
    void TearDown() override {
        ObjectModel = std::move(saved_);
        ResetGroups();
    }
    static void ResetGroups() {
        ScriptEditorGlobals::ResetAll();
        MapViewGlobals::Reset();
        MapPanelGlobals::Reset();
        EditorStateGlobals::Reset();
        DefaultRecordGlobals::Reset();
        GameDataGlobals::Reset();
    }

    static clsObjectModelNode& Command(const char* path, const char* arguments, int32_t count) {
        const QString text = QString::fromLatin1(path);
        return ObjectModel->Add(text, text.mid(7), ObjectModelStyle::Method, QString::fromLatin1(arguments), count);
    }

    static void AddGlobalVariable(const char* name) {
        ScriptVariable variable;
        variable.Symbol = InternSymbol(QString::fromLatin1(name));
        GlobalVariables.push_back(variable);
    }

    // Opens the node in the editor: the result of its Load.
    bool Open(const char* path, Texts arguments, const QString& comment = {}, int32_t delay = 0) {
        CurrentNode = ScriptNode{};
        CurrentNode.Path = QString::fromLatin1(path);
        CurrentNode.Arguments = std::move(arguments);
        CurrentNode.SecondText = comment;
        CurrentNode.Tag = delay;
        CurrentNode.Outputs = {3, -1};
        CurrentNode.X = 12.5f;
        return editor.Load();
    }

    NodeRow& Row(int32_t row) { return editor.rows[size_t(row)]; }

    NodeEditorModel editor;

private:
    std::unique_ptr<colObjectModel> saved_;
};

}  // namespace tk::test
