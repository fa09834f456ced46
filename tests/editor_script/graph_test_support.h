#pragma once

// Helpers of the node-graph compiler's tests: nodes and clusters built in
// the test, a small object model, golden texts written with plain line
// breaks, and the text as the text view stores it.

#include "editor/script/node_graph_compiler.h"
#include "editor/script/object_model.h"
#include "engine/language/script_records.h"
#include "engine/model/resource_records.h"

#include <QString>

#include <memory>
#include <vector>

namespace tk::test {

inline ScriptNode MakeNode(const QString& path, std::vector<QString> arguments = {}, std::vector<int32_t> outputs = {},
                           int32_t subCluster = -1) {
    ScriptNode node;
    node.Path = path;
    node.Arguments = std::move(arguments);
    node.Outputs = std::move(outputs);
    node.SubCluster = subCluster;
    return node;
}

// A command node of the test model that writes one line: Log(<text>).
inline ScriptNode LogNode(const QString& text, std::vector<int32_t> outputs = {}) {
    return MakeNode(QStringLiteral("Log"), {u'"' + text + u'"'}, std::move(outputs));
}

// The model: Log(value); Say(texts...), whose last argument repeats;
// Actor(*) with the property Health, the method Jump(height) and the
// branching IsNear(distance, wait); the custom event Custom.Chest.
inline std::unique_ptr<colObjectModel> MakeTestModel() {
    auto model = std::make_unique<colObjectModel>();
    model->Add(QStringLiteral("SYSTEM"), QStringLiteral("SYSTEM"), ObjectModelStyle::Object, QString(), 0);
    model->Add(QStringLiteral("SYSTEM.Log"), QStringLiteral("Log"), ObjectModelStyle::Method,
               QStringLiteral("Value VARIANT"), 1);
    model->Add(QStringLiteral("SYSTEM.Say"), QStringLiteral("Say"), ObjectModelStyle::Method,
                QStringLiteral("Texts TEXT"), 1)
        .ArgumentFlagContinious = true;
    model->Add(QStringLiteral("SYSTEM.Actor(*)"), QStringLiteral("Actor(*)"), ObjectModelStyle::Object,
               QStringLiteral("Actor ACTOR"), 1);
    model->Add(QStringLiteral("SYSTEM.Actor(*).Health"), QStringLiteral("Health"), ObjectModelStyle::Property,
               QStringLiteral("Actor ACTOR Health NUMBER Operation OPERATOR Duration LERP"), 4);
    model->Add(QStringLiteral("SYSTEM.Actor(*).Jump"), QStringLiteral("Jump"), ObjectModelStyle::Method,
               QStringLiteral("Height NUMBER"), 1);
    model->Add(QStringLiteral("SYSTEM.Actor(*).IsNear"), QStringLiteral("IsNear"), ObjectModelStyle::Function,
               QStringLiteral("Distance NUMBER Wait TIME"), 2)
        .Branch = QStringLiteral("Near;Far");
    model->Add(QStringLiteral("SYSTEM.Custom.Chest"), QStringLiteral("Chest"), ObjectModelStyle::Function,
               QStringLiteral("Gates GATES:2;2;25"), 1)
        .Custom = 0;
    return model;
}

// The custom events of the model: Chest, whose number of outcomes is its argument.
inline std::vector<CustomEvent> MakeTestCustomEvents() {
    CustomEvent chest;
    chest.Name = QStringLiteral("Chest");
    chest.Parameters = {{QStringLiteral("Gates"), QStringLiteral("GATES:2;2;25")}};
    return {chest};
}

// A golden text written with "\n" line breaks, in the compiler's CR LF.
inline QString Golden(const char* text) {
    return QString::fromUtf8(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// The text as the text view stores it: its colouring writes the first word
// of each jump in capitals, the form the script compiler takes as a jump.
inline QString AsStoredByTextView(const QString& compiled) {
    QStringList lines = compiled.split(QStringLiteral("\r\n"));
    for (QString& line : lines) {
        qsizetype start = 0;
        while (start < line.size() && line[start] == u' ') ++start;
        if (line.mid(start).startsWith(QStringLiteral("Goto g"))) line.replace(start, 4, QStringLiteral("GOTO"));
    }
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace tk::test
