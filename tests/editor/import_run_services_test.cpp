// "Go" through the editor: the rows imported into a small project are
// written by the real resource panels to the project folder, the files of
// kinds that received nothing stay as they were, the panels are unloaded
// and the icon lists rebuilt.

#include "editor/resources/import_run_services.h"

#include "editor/project/default_records.h"
#include "editor/project/file_copies.h"
#include "editor/resources/frm_mini_chars.h"
#include "editor/resources/frm_mini_items.h"
#include "editor/resources/frm_mini_sounds.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/panel.h"
#include "engine/base/settings.h"
#include "engine/formats/item_file.h"
#include "engine/formats/legacy_set_files.h"
#include "engine/formats/resource_package.h"
#include "engine/formats/resource_set_file.h"
#include "engine/formats/sound_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/model/actor.h"
#include "engine/model/resources.h"
#include "settings_page_test_support.h"
#include "support/import_project.h"
#include "support/project_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

using test::CountingId;
using test::ListedRow;

Bytes ReadAll(const QString& path) { return ReadFileBytes(path); }

// An arms picture the body file carries: tells the file's arms from the project's.
Bytes ArmsMark() { return {0x89, 'P', 'N', 'G', 1, 2, 3}; }

// A project of one item, one sound and one body with its arms, in its
// folder as the panels would have written it.
class ImportRunServicesTest : public test::SettingsPageTest {
protected:
    void SetUp() override {
        test::SettingsPageTest::SetUp();
        ASSERT_TRUE(game_.isValid());
        ASSERT_TRUE(outside_.isValid());
        GameFolder = game_.path();
        BuildDefaultRecords();
        test::FillImportProject();
        test::WriteFixtureFile(Project("0.qso"), BuildSoundFile(Sounds[0]));
        test::WriteFixtureFile(Project("0.qit"), BuildItemFile(Items[0]));
        test::WriteFixtureFile(Project("0.qc0"),
                               BuildSpriteSetFile(SpriteSets[PartBody][0], &SpriteSets[PartArms][0], PartBody));

        PanelFactories::Register(16, [](mdiMain& m, QWidget* p) { return frmMiniChars::Make(m, nullptr, p); });
        PanelFactories::Register(19, frmMiniItems::Make);
        PanelFactories::Register(18, frmMiniSounds::Make);
        main_ = std::make_unique<mdiMain>();
        main_->Hooks().initResources = [](int32_t) {};
        main_->Hooks().terminateResources = [](int32_t) {};
        main_->Hooks().rebuildEventIcons = [this] { ++rebuilds_; };
        main_->Hooks().rebuildActorTemplateIcons = [this] { ++rebuilds_; };
        main_->Hooks().rebuildEffectIcons = [this] { ++rebuilds_; };
    }
    void TearDown() override {
        main_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        test::SettingsPageTest::TearDown();
    }

    QString Project(const char* name) const { return QDir(game_.path()).filePath(QLatin1String(name)); }
    QString Outside(const char* name, const Bytes& bytes) const {
        const QString path = QDir(outside_.path()).filePath(QLatin1String(name));
        test::WriteFixtureFile(path, bytes);
        return path;
    }
    QTemporaryDir game_;
    QTemporaryDir outside_;
    std::unique_ptr<mdiMain> main_;
    int rebuilds_ = 0;
};

TEST_F(ImportRunServicesTest, ImportedRecordsAreWrittenByTheirPanels) {
    const Bytes itemFile = ReadAll(Project("0.qit"));
    // A package's worth: an item naming a sound, the sound, the sound
    // "Old" once more, and the body "Hero" with other arms.
    Item bow = DefaultItem;
    bow.Id = CountingId(71);
    bow.Name = QStringLiteral("Bow");
    bow.UseSound.Id = CountingId(70);
    bow.UseSound.Index = -2;
    Sound twang = DefaultSound;
    twang.Id = CountingId(70);
    twang.Name = QStringLiteral("Twang");
    SpriteSet knight = DefaultSpriteSet;
    knight.Id = test::HeroBodyId;
    knight.Name = QStringLiteral("Knight");
    SpriteSet arms = DefaultSpriteSet;
    arms.FaceGraphics[0].tgKind = calvix::GraphicPicture;
    arms.FaceGraphics[0].tgPicture = ArmsMark();
    // Listed from one package as the window lists it: two new rows and two
    // conflicts, the sound imported anyway and the body overwritten.
    const QString package = QDir(outside_.path()).filePath(QStringLiteral("bundle.qrs"));
    WriteResourcePackageFile(package, {{QStringLiteral(".qit"), BuildItemFile(bow)},
                                       {QStringLiteral(".qso"), BuildSoundFile(twang)},
                                       {QStringLiteral(".qso"), BuildSoundFile(Sounds[0])},
                                       {QStringLiteral(".qc0"), BuildSpriteSetFile(knight, &arms, PartBody)}});
    ImportList list;
    list.TemporaryFolder = outside_.path();
    AddFile(list, package);
    ASSERT_EQ(list.Rows.size(), 4u);
    const std::vector<std::pair<int32_t, int32_t>> listed = {{ImportNoConflict, -1},
                                                             {ImportNoConflict, -1},
                                                             {ImportConflictById, 0},
                                                             {ImportConflictById, 0}};
    for (size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(list.Rows[i].File, package);
        EXPECT_EQ(std::pair(list.Rows[i].ConflictId, list.Rows[i].ConflictResourceId), listed[i]) << i;
    }
    EXPECT_TRUE(list.Dirty);
    list.Rows[2].ActionId = ImportAsNew;
    list.Rows[3].ActionId = ImportOverwrite;
    {
        test::ModalGuard none;
        RunImport(list, ImportRunServicesFor(*main_));
        EXPECT_EQ(none.Shown(), 0);
    }
    for (const ImportListRow& row : list.Rows) EXPECT_EQ(row.Action, QStringLiteral("Imported!"));
    EXPECT_FALSE(list.Dirty);
    EXPECT_EQ(rebuilds_, 3);

    // The item, linked to the sound that came after it.
    const Item written = ReadItemRecord(ReadAll(Project("1.qit")), DefaultItem, QStringLiteral("1.qit"));
    EXPECT_EQ(written.Name, QStringLiteral("Bow"));
    EXPECT_EQ(written.UseSound.Id, CountingId(70));
    ASSERT_EQ(Items.size(), 2u);
    EXPECT_EQ(Items[1].UseSound.Index, 1);
    EXPECT_EQ(ReadAll(Project("0.qit")), itemFile) << "an unchanged record is not written";

    // The sounds: the new one, and "Old" again under an identifier of its own.
    ASSERT_EQ(Sounds.size(), 3u);
    EXPECT_EQ(ReadAll(Project("1.qso")), BuildSoundFile(Sounds[1]));
    EXPECT_EQ(ReadSoundRecord(ReadAll(Project("1.qso"))).Id, CountingId(70));
    const Sound again = ReadSoundRecord(ReadAll(Project("2.qso")));
    EXPECT_EQ(again.Name, QStringLiteral("Old"));
    EXPECT_NE(again.Id, test::OldSoundId);
    EXPECT_EQ(again.Id, Sounds[2].Id);

    // The body overwritten in place, with the file's arms.
    ASSERT_EQ(SpriteSets[PartBody].size(), 1u);
    EXPECT_FALSE(QFile::exists(Project("1.qc0")));
    const SpriteSetRead body = ReadSpriteSetRecord(ReadAll(Project("0.qc0")), PartBody);
    EXPECT_EQ(body.set.Name, QStringLiteral("Knight"));
    EXPECT_EQ(body.set.Id, test::HeroBodyId);
    ASSERT_TRUE(body.partner.has_value());
    EXPECT_EQ(body.partner->FaceGraphics[0].tgPicture, ArmsMark());

    // The panels made for the saves are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main_->findChildren<Panel*>(Qt::FindDirectChildrenOnly).isEmpty());
}

TEST_F(ImportRunServicesTest, NothingImportedWritesNothing) {
    const QStringList before = QDir(game_.path()).entryList(QDir::Files);
    const Bytes body = ReadAll(Project("0.qc0"));
    ImportList list;
    list.Rows = {ListedRow(Outside("bad.qit", Bytes(30, 1)), ImportAsNew, ImportNoConflict)};
    RunImport(list, ImportRunServicesFor(*main_));
    EXPECT_EQ(list.Rows[0].Action, QStringLiteral("Could not load resource."));
    EXPECT_EQ(QDir(game_.path()).entryList(QDir::Files), before);
    EXPECT_EQ(ReadAll(Project("0.qc0")), body);
    EXPECT_EQ(Items.size(), 1u);
    EXPECT_EQ(rebuilds_, 3);
}

TEST_F(ImportRunServicesTest, AnEnvironmentObjectOffersItsGraphicForExport) {
    EnvironmentObject rock;
    rock.Graphic.tgKind = calvix::GraphicPicture;
    rock.Graphic.tgPicture = ArmsMark();
    const Bytes file = resource_set::BuildFile(0, [&](FieldWriter& io) { DescribeEnvironmentObject(io, rock); });
    ImportList list;
    list.Rows = {ListedRow(Outside("rock.qro", file), ImportAsNew, ImportNoConflict)};
    {
        // The save dialog, cancelled.
        test::ModalGuard dialogs;
        RunImport(list, ImportRunServicesFor(*main_));
        EXPECT_EQ(dialogs.Shown(), 1);
    }
    EXPECT_EQ(list.Rows[0].Action, QStringLiteral("Exported."));
    EXPECT_TRUE(EnvironmentObjects.empty());
}

}  // namespace
}  // namespace tk
