/*
 * Builds the player's test game as loose files, then adds what a map test needs on top: a second
 * copy of the start map under the test name and a compiled start-up script. The script goes
 * through the editor's own save step.
 */
#include "support/testplay_project.h"

#include "engine/base/error.h"
#include "engine/formats/event_script_block.h"
#include "engine/io/byte_stream.h"
#include "engine/io/project_files.h"
#include "engine/language/symbol_table.h"

#include <QDir>

namespace tk::testing {

namespace {

// The start-up script as the editor stores it: one compiled script block.
Bytes TestScriptFile(const QString& text) {
    InitializeSymbols();
    EventScript script;
    script.Text = QString(text).replace(u'|', QStringLiteral("\r\n"));
    script.NodeClusters = {NodeCluster{{}, true}};
    script.HasClusterList = true;
    script.NeedsCompile = true;
    PrepareEventScriptForSave(script);
    // No statements counts as a failed compile, raised before TEST.qsc is written.
    if (script.Statements.empty()) Fail(QStringLiteral("The test script did not compile: %1").arg(text));
    ByteStream stream;
    WriteEventScript(stream, script, false, false);
    return stream.buffer;
}

}  // namespace

std::unique_ptr<PlayerPackage> BuildTestPlayProject(const TestPlayProjectOptions& options) {
    PlayerPackageOptions game = options.game;
    game.looseFiles = true;
    const std::vector<InputControl> controls = options.controls;
    // The callback holds its own copy of the controls, so it does not depend on the caller's
    // options.
    game.moreGameState = [controls] { InputControls = controls; };
    std::unique_ptr<PlayerPackage> project = BuildPlayerPackage(game);
    const QDir folder(project->folder);
    // Without a start map in the package, no copy is written.
    if (const Bytes* map = project->Entry(PlayerStartMapName + QStringLiteral(".qmp")))
        SaveFileAtomic(folder.filePath(TestMapName + QStringLiteral(".qmp")), *map);
    if (!options.testScript.isNull())
        SaveFileAtomic(folder.filePath(QStringLiteral("TEST.qsc")), TestScriptFile(options.testScript));
    return project;
}

}  // namespace tk::testing
