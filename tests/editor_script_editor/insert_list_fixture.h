#pragma once

// A small object model for the insert lists' tests: commands of every class
// level, the start node, a legacy Char command and commands of a few
// categories, among them two that are never registered.

#include "editor/script/object_model.h"

#include <memory>

namespace tk::test {

struct InsertModelNode {
    const char* path;
    const char* malias;
    const char* pnc;
    const char* icon = "";
};

// Commands of every class level and a few categories; the image list holds
// only the icons "_If" and ".".
inline const InsertModelNode InsertModelNodes[] = {
    {"SYSTEM._Start", "Start", "A"},
    {"SYSTEM._If", "If", "A", "_If"},
    {"SYSTEM._MsgBox", "Message Box", "A"},
    {"SYSTEM.Door(*).Open", "Open Door", "B", "door"},
    {"SYSTEM.Door(*).Lock", "Lock Door Tight", "C"},
    {"SYSTEM.Actor(*).Jump", "Jump Actor", "D"},
    {"SYSTEM.Actor(*).Hidden", "Hidden Thing", "E"},
    {"SYSTEM.Actor(*).Name", "Actor Name", ""},
    {"SYSTEM.Char(*).Walk", "Walk Char", "A"},
    {"SYSTEM.Cursor.Show", "Show Cursor", "A"},
    {"SYSTEM.Custom.Reward", "Give Reward", "A"},
    {"SYSTEM.Main.Member(*).Heal", "Heal Member", "A"},
    {"SYSTEM.PickUp(*).Take", "Take Pick-up", "A"},
    {"SYSTEM.Wait", "Wait a while", "A"},
};

inline std::unique_ptr<colObjectModel> InsertListModel() {
    auto model = std::make_unique<colObjectModel>();
    for (const InsertModelNode& row : InsertModelNodes) {
        const QString path = QString::fromLatin1(row.path);
        clsObjectModelNode& node = model->Add(path, path.section(u'.', -1), ObjectModelStyle::Method, {}, 0);
        node.SetMAlias(QString::fromLatin1(row.malias));
        node.PNC = QString::fromLatin1(row.pnc);
        node.SetIcon(QString::fromLatin1(row.icon));
    }
    return model;
}

}  // namespace tk::test
