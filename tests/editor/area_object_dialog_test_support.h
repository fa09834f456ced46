#pragma once

// The fixture of the light and speaker dialogs' tests: a map 320 x 256
// units open in slot 0 with its tool's kind current, every group they touch
// reset around each test.

#include "editor/map/map_editor_globals.h"
#include "editor/map/map_object_engine.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_view_state.h"
#include "editor/map/windows/object_dialogs.h"
#include "editor/project/editor_options.h"
#include "editor/project/editor_state.h"
#include "editor_test_support.h"
#include "engine/model/globals.h"

#include <QLineEdit>

namespace tk::test {

class AreaObjectDialogTest : public TemporaryHome {
protected:
    // The map holds nothing yet; the object of the kind is the one edited.
    void OpenMap(int32_t kind) {
        Reset();
        Maps.Resize(0);
        MapExtent = {320, 256, 64};
        MapTool = kind;
        EditedObjectIndex = 0;
    }
    void TearDown() override {
        Reset();
        TemporaryHome::TearDown();
    }
    static void Reset() {
        GameDataGlobals::ResetAll();
        MapEditorGlobals::ResetAll();
        EditorOptionGlobals::Reset();
        EditorStateGlobals::Reset();
        ObjectDialogs::Reset();
    }
    // Types into a box as the user does: the text, then leaving it.
    static void Type(QLineEdit* box, const QString& text) {
        box->setText(text);
        emit box->editingFinished();
    }
};

}  // namespace tk::test
