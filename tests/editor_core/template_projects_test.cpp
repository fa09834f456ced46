// A project made from the genre templates the build writes, as a new
// project is made (each tag's Copy/ folder in the genre's order, later files
// replacing earlier ones, then every resource of the tag folders added under
// the next free number of its kind), opens through the engine's load order
// in the editor's session: its state, resource sets, fonts and interfaces
// read, and what its state refers to found.

#include "editor/project/editor_paths.h"
#include "editor/project/editor_session.h"
#include "editor/project/genres.h"
#include "editor/project/project_state.h"
#include "editor/project/template_upgrade.h"
#include "engine/base/settings.h"
#include "engine/formats/game_state_file.h"
#include "engine/hooks/ports.h"
#include "engine/io/byte_stream.h"
#include "engine/load/linking.h"
#include "engine/load/load_order.h"
#include "engine/load/read_context.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/session/globals.h"
#include "engine/world/editor_views.h"
#include "platform/gfx/opengl.h"
#include "user_home.h"
#include "support/headless_media.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

using test::HeadlessMedia;

bool IsResource(const QString& name) {
    const QString kind = QFileInfo(name).suffix().toLower();
    return kind.startsWith(QStringLiteral("qc")) || kind.startsWith(QStringLiteral("qt")) ||
           QStringList{"qit", "qdy", "qdo", "qso", "qfo", "qui", "qin", "qdt", "qat"}.contains(kind);
}

// Copies the file to the first free number of its kind in the folder.
void AddNumbered(const QString& source, const QString& folder) {
    const QString kind = QFileInfo(source).suffix();
    int32_t number = 0;
    while (QFileInfo::exists(QStringLiteral("%1/%2.%3").arg(folder).arg(number).arg(kind))) ++number;
    ASSERT_TRUE(QFile::copy(source, QStringLiteral("%1/%2.%3").arg(folder).arg(number).arg(kind)));
}

void MakeProject(const QString& tags, const QString& folder) {
    const QDir templates(TemplateFolder());
    const QStringList list = tags.split(u' ');
    for (const QString& tag : list) {
        const QDir copy(templates.filePath(tag + QStringLiteral("/Copy")));
        for (const QString& name : copy.entryList(QDir::Files, QDir::Name)) {
            QFile::remove(QDir(folder).filePath(name));
            ASSERT_TRUE(QFile::copy(copy.filePath(name), QDir(folder).filePath(name))) << name.toStdString();
        }
    }
    for (const QString& tag : list) {
        const QDir resources(templates.filePath(tag));
        for (const QString& name : resources.entryList(QDir::Files, QDir::Name))
            if (IsResource(name)) AddNumbered(resources.filePath(name), folder);
    }
}

class TemplateProjectsTest : public test::UserHome {
protected:
    void SetUp() override {
        UserHome::SetUp();
        SessionGlobals::ResetAll();
        PortGlobals::Reset();
        ProjectStateGlobals::Reset();
        GenreGlobals::Reset();
        SetEditorShareFolder(QStringLiteral(TK_SHARE_FOLDER));
        AddStandardGenres();
    }
    void TearDown() override {
        SetEditorShareFolder({});
        GenreGlobals::Reset();
        ProjectStateGlobals::Reset();
        PortGlobals::Reset();
        SessionGlobals::ResetAll();
        UserHome::TearDown();
    }
};

TEST_F(TemplateProjectsTest, EveryGenresNewProjectLoadsAndFindsWhatItsStateNames) {
    ASSERT_EQ(Genres.size(), 4u);
    for (const Genre& genre : Genres) {
        SCOPED_TRACE(genre.key.toStdString());
        QTemporaryDir project;
        ASSERT_TRUE(project.isValid());
        MakeProject(genre.tags, project.path());
        SessionGlobals::ResetAll();
        EditorSession session(project.path());
        EditorProviders providers = session.OwnProviders();
        static NullEditorViews views;
        providers.views = &views;
        providers.media = &HeadlessMedia();
        ASSERT_EQ(session.Start(providers), std::vector<QString>{});

        QFile state(project.filePath(GameStateFile));
        ASSERT_TRUE(state.open(QIODevice::ReadOnly));
        const QByteArray bytes = state.readAll();
        ByteStream stream(Bytes(bytes.begin(), bytes.end()));
        ASSERT_NO_THROW(ReadGameState(stream, false, GameStateFile, true, SessionReadContext()));
        EXPECT_EQ(GameSettings.GenreKey, genre.key);
        EXPECT_EQ(GetGenreTags(), genre.tags);
        ASSERT_NO_THROW(EXPECT_TRUE(LoadSets(false)));
        ASSERT_NO_THROW(LoadFontSets());
        ASSERT_NO_THROW(LoadInterfaces());
        EXPECT_EQ(Fonts.UpperBound(), 1);

        const bool action = genre.tags.contains(QStringLiteral("Action"));
        // The action games walk with their input set and draw their hero.
        EXPECT_EQ(InputSets.size(), action ? 1u : 0u);
        LinkDefaultInputSets();
        if (action) {
            EXPECT_EQ(GameSettings.GameInput.Index, 0);
            ASSERT_FALSE(Maps[-1].Actors.empty());
            EXPECT_EQ(Maps[-1].Actors[0].SpritePartIndex[PartBody], 0);
        }
        // Base's actor templates, and the Indie genre's three more.
        EXPECT_EQ(ActorTemplates.size(), genre.tags.contains(QStringLiteral("Indie")) ? 5u : 2u);
        session.End();
    }
}

}  // namespace
}  // namespace tk
