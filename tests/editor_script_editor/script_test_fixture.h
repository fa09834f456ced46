#pragma once

// The state a script test works in: the groups it touches reset, the
// symbols, the game state's lists bound by the linker, and a project folder
// of its own in GameFolder.

#include "editor/map/map_test_run.h"
#include "editor/project/default_records.h"
#include "editor/script_editor/script_editor_globals.h"
#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/script/game_variable_lists.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk::test {

class ScriptTestState {
public:
    void Enter() {
        ResetGroups();
        InitializeSymbols();
        saved_ = InstalledPorts();
        EnginePorts ports = saved_;
        ports.variableLists = &GameStateVariableLists();
        InstallPorts(ports);
        ASSERT_TRUE(project_.isValid());
        GameFolder = project_.path();
    }
    void Leave() {
        InstallPorts(saved_);
        ResetGroups();
    }
    const QTemporaryDir& Project() const { return project_; }

    static ScriptVariable Variable(const char* name, Variant value = {}) {
        return ScriptVariable{InternSymbol(QString::fromLatin1(name)), std::move(value), false};
    }

private:
    static void ResetGroups() {
        ScriptEditorGlobals::ResetAll();
        MapTestGlobals::Reset();
        DefaultRecordGlobals::Reset();
        GameDataGlobals::Reset();
        SettingsGlobals::Reset();
    }

    QTemporaryDir project_;
    EnginePorts saved_;
};

}  // namespace tk::test
