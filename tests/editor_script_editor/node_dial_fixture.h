#pragma once

// The node editor fixture with commands of the slider, dial and yes/no
// rows: ranges of three and five fields, malformed ranges and gates, gate
// exits, angles with and without a snap, and yes/no pairs with captions.

#include "editor_script_editor/node_editor_fixture.h"

namespace tk::test {

class NodeDialFixture : public NodeEditorFixture {
protected:
    void SetUp() override {
        NodeEditorFixture::SetUp();
        Command("SYSTEM._Selector", "Amount RANGE:-1;0;1;1;1", 1);
        Command("SYSTEM._SelectorThen", "Amount RANGE:-1;0;1;1;1 Next NUMBER", 2);
        Command("SYSTEM._Fade", "Level RANGE:0;0.5;1 Next NUMBER", 2);
        Command("SYSTEM._Stepped", "Level RANGE:0;1;10;0.5;2", 1);
        Command("SYSTEM._Gates", "Exits GATES:2;2;25 Next NUMBER", 2);
        Command("SYSTEM._Turn", "Angle ROTATION Facing DIRECTION:EIGHT Free DIRECTION Next NUMBER", 4);
        Command("SYSTEM._Ask",
                "Flag BOOL Reverse BOOLR Other BOOR Named BOOL:Turn_on;Turn_off Single BOOL:Only Short BOOL:On;Off Next NUMBER",
                7);
    }
};

}  // namespace tk::test
