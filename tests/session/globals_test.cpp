// The groups of globals: every global the engine declares belongs to exactly
// one group's list, and resetting the top group puts the globals of every
// layer back as the program starts.

#include "engine/base/clock.h"
#include "engine/base/conversions.h"
#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/formats/map_reader.h"
#include "engine/language/operator_precedence.h"
#include "engine/load/map_references.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/render/direct3d.h"
#include "engine/render/globals.h"
#include "engine/render/map_drawing.h"
#include "engine/script/math_library.h"
#include "engine/session/audio_backend.h"
#include "engine/session/globals.h"
#include "engine/session/logs.h"
#include "engine/world/globals.h"
#include "engine/world/map_systems.h"
#include "engine/world/update_systems.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <array>
#include <map>
#include <set>
#include <tuple>

namespace tk {
namespace {

// The symbol table only grows: an index once handed out names the same text
// for the rest of the process, so no reset may empty it.
const std::set<QString> Interned = {QStringLiteral("Symbols"), QStringLiteral("BuiltInSymbols")};

QString EngineFolder() { return QStringLiteral(TK_SOURCE_DIR "/engine"); }

// name -> the files that match the pattern's first capture with that name.
std::map<QString, QStringList> Matches(const QString& suffix, const QRegularExpression& pattern) {
    std::map<QString, QStringList> found;
    QDirIterator files(EngineFolder(), {QStringLiteral("*") + suffix}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = pattern.globalMatch(text); match.hasNext();)
            found[match.next().captured(1)].push_back(QDir(EngineFolder()).relativeFilePath(path));
    }
    return found;
}

TEST(GlobalGroups, EveryDeclaredGlobalIsInExactlyOneGroupList) {
    // "extern Type Name;" at the start of a line, not extern "C" or templates.
    const auto declared = Matches(QStringLiteral(".h"), QRegularExpression(QStringLiteral(
                                                             R"(^extern (?!"C"|template)[^;()=]*?\b(\w+);)"),
                                                         QRegularExpression::MultilineOption));
    // "X(Name, start)" inside a group's list.
    const auto listed = Matches(QStringLiteral(".cpp"), QRegularExpression(QStringLiteral(R"(^\s*X\((\w+),)"),
                                                                           QRegularExpression::MultilineOption));
    ASSERT_GT(declared.size(), 100u) << "no globals found under " << EngineFolder().toStdString();
    for (const auto& [name, headers] : declared) {
        if (Interned.count(name)) continue;
        const auto entry = listed.find(name);
        const qsizetype lists = entry == listed.end() ? 0 : entry->second.size();
        EXPECT_EQ(lists, 1) << name.toStdString() << " (declared in " << headers.join(", ").toStdString()
                            << ") must be in exactly one group's list, X(" << name.toStdString() << ", start value)";
    }
    for (const auto& [name, files] : listed)
        EXPECT_TRUE(declared.count(name)) << name.toStdString() << " is listed in " << files.join(", ").toStdString()
                                          << " but declared in no header";
}

TEST(GlobalGroups, TheTopGroupPutsEveryLayerBackAsTheProgramStarts) {
    CurrentHost = HostProgram::Player;
    PlayingFlag = true;
    SetTickCountOverride(77);
    OperatorPrecedence['^'] = 9;
    Items.resize(3);
    DefaultCollisionShape = CollisionShape{};
    Maps.Append();
    GameSpeed = 3.0f;
    ResumeDepth = 4;
    LoadingMapName = QStringLiteral("Field");
    MapEntries.resize(2);
    ScreenWidth = 1;
    SoundEnabled = false;

    SessionGlobals::ResetAll();

    EXPECT_EQ(CurrentHost, HostProgram::Editor);
    EXPECT_FALSE(PlayingFlag);
    EXPECT_NE(TickCount(), 77);
    EXPECT_EQ(OperatorPrecedence['^'], 1);
    EXPECT_TRUE(Items.empty());
    const CollisionShape& shape = DefaultCollisionShape;
    EXPECT_EQ((std::array{shape.x1, shape.y1, shape.x2, shape.y2, shape.z1, shape.z2}),
              (std::array<int32_t, 6>{-12, -8, 12, 16, 0, 64}));
    EXPECT_EQ(Maps.UpperBound(), -1);
    EXPECT_EQ(GameSpeed, 1.0f);
    EXPECT_EQ(ResumeDepth, -1);
    EXPECT_TRUE(LoadingMapName.isEmpty());
    EXPECT_TRUE(MapEntries.empty());
    EXPECT_EQ(ScreenWidth, 800);
    EXPECT_TRUE(SoundEnabled);
}

// The install points that StartEngine fills belong to the group of their
// layer: each group's own Reset empties its own and leaves the others'.
TEST(GlobalGroups, EachGroupsResetEmptiesTheInstallPointsOfItsLayer) {
    struct Installed {
        bool system, control, opened, moved, pass, sink;
        bool operator==(const Installed&) const = default;
    };
    const auto installAll = [] {
        InstallSystem(SystemSlot::Door, [](int32_t) {});
        InstallControlTest([](int32_t, int32_t, int32_t, int32_t) { return true; });
        InstallDoorArrival({[](int32_t, int32_t, int32_t) {}, [](int32_t, int32_t, int32_t) {}});
        InstallMapPass(MapPassSlot::Overlays, [](const MapView&) {});
        SetMessageLogSink([](const QString&, bool) {});
    };
    const auto installed = [] {
        return Installed{IsSystemInstalled(SystemSlot::Door),
                         TestInstalledControl(0, 0, 0, 0),
                         bool(InstalledDoorArrival.Opened),
                         bool(InstalledDoorArrival.MoveActorToMap),
                         bool(InstalledMapPasses[size_t(MapPassSlot::Overlays)]),
                         bool(InstalledMessageLogSink)};
    };
    const struct {
        const char* group;
        void (*reset)();
        Installed left;
    } cases[] = {
        {"world", WorldGlobals::Reset, {false, false, false, false, true, true}},
        {"render", RenderGlobals::Reset, {true, true, true, true, false, true}},
        {"session", SessionGlobals::Reset, {true, true, true, true, true, false}},
        {"session and below", SessionGlobals::ResetAll, {false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        installAll();
        ASSERT_EQ(installed(), (Installed{true, true, true, true, true, true}));
        c.reset();
        EXPECT_EQ(installed(), c.left) << c.group;
    }
    SessionGlobals::ResetAll();
}

// Scripts and new identifiers draw from the one generator: one seed repeats
// the whole interleaved sequence.
TEST(RandomGenerator, OneSeedRepeatsEveryRandomSource) {
    auto draws = [] {
        UniqueId id;
        NewUniqueId(id);
        const float unit = ScriptRandomUnit();
        UniqueId second;
        NewUniqueId(second);
        return std::tuple{id.bytes, unit, second.bytes};
    };
    SeedRandom(12345);
    const auto first = draws();
    SeedRandom(12345);
    EXPECT_EQ(draws(), first);
    SeedRandom(54321);
    EXPECT_NE(draws(), first);
    SettingsGlobals::Reset();
}

}  // namespace
}  // namespace tk
