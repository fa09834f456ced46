#pragma once

// The globals of a load, set up and put back around each test: the game's
// lists, the play state, the recording ports, the source of the game's
// files.

#include "load/load_project.h"

#include "engine/base/settings.h"
#include "engine/load/globals.h"
#include "engine/formats/game_state_upgrades.h"
#include "engine/io/data_package.h"
#include "engine/io/game_files.h"
#include "support/script_test.h"

namespace tk::testing {

class LoadOrderFixture : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        LoadGlobals::ResetAll();
        EnginePorts ports = InstalledPorts();
        ports.host = &yields;
        ports.gameFiles = &package;
        ports.script = &recorder;
        ports.world = &recorder;
        ports.session = &recorder;
        InstallPorts(ports);
        CurrentHost = HostProgram::Player;
        PlayingFlag = true;
    }
    void TearDown() override {
        InstallPorts({});
        LoadGlobals::ResetAll();
        ScriptTest::TearDown();
    }

    // The files as the entries of a loaded package.
    void UsePackage(const std::vector<ProjectFile>& files) {
        PackageEntries.clear();
        for (const ProjectFile& file : files) PackageEntries.push_back({file.name, file.bytes});
    }
    static Bytes& FileOf(std::vector<ProjectFile>& files, const QString& name) {
        for (ProjectFile& file : files) {
            if (file.name == name) return file.bytes;
        }
        ADD_FAILURE() << "no file " << name.toStdString();
        return files.front().bytes;
    }

    QStringList ProgressTexts() const {
        QStringList texts;
        for (const auto& p : recorder.progress) texts.push_back(p.text);
        return texts;
    }

    YieldingHooks yields;
    LoadRecorder recorder;
    PackageFileSource package;
};

}  // namespace tk::testing
