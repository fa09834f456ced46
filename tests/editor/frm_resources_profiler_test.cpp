// The resource profiler window: its rows with the closing total, the hidden
// sort-key columns and sorting by a header click.

#include "editor/resources/frm_resources_profiler.h"

#include "editor_test_support.h"
#include "program_support.h"
#include "engine/base/settings.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include "platform_audio/sound_fixtures.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tk {
namespace {

// The window weighs the records in the globals and looks for their files in GameFolder. That is an
// empty temporary folder here, so file sizes are zero, and the globals are reset around each test.
class ResourcesProfilerWindow : public test::TemporaryHome {
protected:
    void SetUp() override {
        test::TemporaryHome::SetUp();
        GameDataGlobals::ResetAll();
        ASSERT_TRUE(project_.isValid());
        GameFolder = project_.path();
    }
    void TearDown() override {
        GameDataGlobals::ResetAll();
        test::TemporaryHome::TearDown();
    }

    // Sounds that are not loaded weigh their record (68) and their bytes.
    static void AddSound(const QString& name, size_t memory) {
        Sound sound;
        sound.Name = name;
        // memory is the weight the window should show, so the record's share is taken off: 2048
        // leaves 1980 bytes of data. It must be at least 68, as the unsigned difference would wrap
        // around.
        sound.Data.assign(memory - 68, 1);
        sound.NoData = false;
        Sounds.push_back(sound);
    }
    // The three sounds "Alpha" 2 KB, "beta" 10 KB and "Gate" (a door) 292 bytes.
    static void AddResources() {
        AddSound(QStringLiteral("Alpha"), 2048);
        AddSound(QStringLiteral("beta"), 10240);
        DoorSet gate;
        gate.Name = QStringLiteral("Gate");
        // The door weighs 292 bytes through its record of 208 and three empty pictures of 28 each.
        DoorSets.push_back(gate);
    }
    // Reads the rows in the order they are shown, the total included, so it also checks the
    // sorting.
    static QStringList Column(const QTreeWidget* list, int column) {
        QStringList texts;
        for (int row = 0; row < list->topLevelItemCount(); ++row) texts << list->topLevelItem(row)->text(column);
        return texts;
    }
    // Sends the header's signal directly, which needs no mouse position.
    static void Click(QTreeWidget* list, int column) { emit list->header()->sectionClicked(column); }

    QTemporaryDir project_;
};

TEST_F(ResourcesProfilerWindow, ListsEveryResourceOnceThenTheTotal) {
    AddResources();
    frmResourcesProfiler window(EditorProfilerMedia());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Resource Profiler"));
    QTreeWidget* list = window.lvwResources;
    const QStringList headers = {QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Memory Size"),
                                 QStringLiteral("Save Size"), QStringLiteral("File Size")};
    // Columns 5 to 7 are the hidden keys for the memory, save and file sizes shown in columns 2 to
    // 4.
    for (int column = 0; column < frmResourcesProfiler::ColumnCount; ++column) {
        EXPECT_EQ(list->headerItem()->text(column), headers.value(column)) << column;
        EXPECT_EQ(list->isColumnHidden(column), column >= 5) << column;
    }
    EXPECT_EQ(list->topLevelItemCount(), 0) << "the rows wait for the window to show";

    window.show();
    window.Form_Activate();  // only once per window
    EXPECT_EQ(Column(list, 0), (QStringList{"Gate", "Alpha", "beta", "Total"}));
    EXPECT_EQ(Column(list, 1), (QStringList{"Door", "Sound/Music", "Sound/Music", ""}));
    const QLocale locale;
    EXPECT_EQ(list->topLevelItem(1)->text(2), locale.toString(2.0, 'f', 2) + QStringLiteral(" KB"));
    // The total is 2048 + 10240 + 292 = 12580 bytes. It is shown in megabytes while the single
    // rows use kilobytes, so it reads 0.01 MB.
    EXPECT_EQ(list->topLevelItem(3)->text(2), locale.toString(12580 / 1048576.0, 'f', 2) + QStringLiteral(" MB"));
    // Keys are kilobytes with two decimals, padded with zeros to eight digits so that text order
    // is number order. Without the padding "10.00" would come before "2.00". For the door, 292 /
    // 1024 gives 0.29.
    EXPECT_EQ(Column(list, 5), (QStringList{"00000000.29", "00000002.00", "00000010.00", "00000012.29"}));
    EXPECT_EQ(Column(list, 6), (QStringList(4, QStringLiteral("00000000.00"))));
    EXPECT_EQ(list->topLevelItem(0)->textAlignment(2) & Qt::AlignRight, Qt::AlignRight);

    window.resize(500, 300);
    // A margin of 4 on each side: 500 - 8 = 492 and 300 - 8 = 292.
    EXPECT_EQ(list->geometry(), QRect(4, 4, 492, 292));
}

TEST_F(ResourcesProfilerWindow, HeaderClicksSortBySizeNotByItsTextThenByName) {
    AddResources();
    frmResourcesProfiler window(EditorProfilerMedia());
    window.show();
    QTreeWidget* list = window.lvwResources;

    // The first click sorts ascending through the hidden key. By the visible text, "10.00 KB"
    // would come before "2.00 KB".
    Click(list, 2);
    EXPECT_EQ(Column(list, 0), (QStringList{"Gate", "Alpha", "beta", "Total"}));
    Click(list, 2);
    // The total is sorted like the other rows, so it moves to the top when the order turns round.
    EXPECT_EQ(Column(list, 0), (QStringList{"Total", "beta", "Alpha", "Gate"}));
    // Names sort ascending, letter case aside.
    Click(list, 0);
    // If letter case counted, "beta" would come last, after "Total".
    EXPECT_EQ(Column(list, 0), (QStringList{"Alpha", "beta", "Gate", "Total"}));
    Click(list, 0);
    EXPECT_EQ(Column(list, 0), (QStringList{"Total", "Gate", "beta", "Alpha"}));
    Click(list, 1);
    // The total has no type, and empty text sorts before the others.
    EXPECT_EQ(Column(list, 1).first(), QString());
}

TEST_F(ResourcesProfilerWindow, TheOpenerShowsItModallyAndAnEmptyProjectHasOnlyTheTotal) {
    QWidget owner;
    QStringList names;
    QStringList sizes;
    // The rows are copied inside the handler, because the window belongs to the opener and cannot
    // be read once the call below returns.
    test::OnModal<frmResourcesProfiler>([&](frmResourcesProfiler* window) {
        names = Column(window->lvwResources, 0);
        sizes = Column(window->lvwResources, 7);
        window->accept();
    });
    ShowResourceProfiler(&owner);
    EXPECT_EQ(names, QStringList{QStringLiteral("Total")});
    EXPECT_EQ(sizes, QStringList{QStringLiteral("00000000.00")});
}

#ifdef TK_DEMO_PROJECT

// The Tools menu's item on the whole program with the demo game open: the
// window weighs what the editor's device and audio layer hold.
class ProfilerOfTheDemoGame : public test::ProgramTest {
protected:
    std::vector<test::RecordedBox> boxes_;
    QTemporaryDir root_;
};

TEST_F(ProfilerOfTheDemoGame, TheToolsItemWeighsTheLoadedTexturesSoundsAndFiles) {
    ASSERT_TRUE(root_.isValid());
    program_ = test::RecordedProgram(boxes_);
    ASSERT_TRUE(program_->Start()) << program_->Refusal().toStdString();
    mdiMain& main = *program_->Window();
    ASSERT_NO_FATAL_FAILURE(test::OpenDemoCopy(main, root_.path()));
    ASSERT_FALSE(DoorSets.empty());
    // A sound of half a second of 16-bit mono at 8000 Hz.
    Sound sound;
    sound.Name = QStringLiteral("Chime");
    const testing::SoundBytes wav = testing::SineWav(4000, 8000, {0.5});
    sound.Data.assign(wav.begin(), wav.end());
    sound.NoData = false;
    Sounds.push_back(sound);

    // Counts the expected rows independently of the window. UpperBound is the last index of the
    // fonts, so one is added to get their number.
    size_t resources = Fonts.UpperBound() + 1 + Effects.size() + DoorSets.size() + Items.size() + Sounds.size() +
                       InputSets.size() + CustomEvents.size() + ActorTemplates.size();
    // Arms and sleeves are left out, as their sprite sets get no rows of their own.
    for (int32_t category = 0; category < SpriteCategoryCount; ++category)
        if (category != PartArms && category != PartSleeves) resources += SpriteSets[size_t(category)].size();
    for (const std::vector<TileSet>& sets : TileSets) resources += sets.size();

    std::vector<std::array<QString, 8>> rows;
    test::OnModal<frmResourcesProfiler>([&](frmResourcesProfiler* window) {
        QTreeWidget* list = window->lvwResources;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            std::array<QString, 8> texts;
            for (int column = 0; column < 8; ++column) texts[size_t(column)] = list->topLevelItem(row)->text(column);
            rows.push_back(texts);
        }
        window->accept();
    });
    main.mnuToolsProfiler->trigger();
    // One row for each resource and one for the total.
    ASSERT_EQ(rows.size(), resources + 1);
    EXPECT_EQ(rows.back()[0], QStringLiteral("Total"));

    // Searches by type and name together, because resources of different kinds may share a name.
    // The pointer leads into rows, which must not change while it is used.
    const auto rowOf = [&rows](const QString& type, const QString& name) -> const std::array<QString, 8>* {
        for (const std::array<QString, 8>& row : rows)
            if (row[1] == type && row[0] == name) return &row;
        return nullptr;
    };
    // The first door's file, and its memory: its record, its pictures and their textures.
    const std::array<QString, 8>* door = rowOf(QStringLiteral("Door"), DoorSets[0].Name);
    ASSERT_NE(door, nullptr);
    // The first door is stored as "0.qdo". Dividing by 1024.0 keeps the fraction that the key
    // shows.
    const double file = QFileInfo(GameFolder + QStringLiteral("/0.qdo")).size() / 1024.0;
    EXPECT_EQ((*door)[7], SizeSortKey(file));
    // The door's weight without textures: 208 for the record, then 28 and the encoded bytes for
    // each picture.
    int64_t stored = 208;
    for (const Graphic& picture : DoorSets[0].Pictures) stored += 28 + int64_t(picture.tgPicture.size());
    // The key is turned back from kilobytes to bytes. The door must weigh more than its stored
    // data plus 8192 bytes, the size of 32 x 64 pixels at four bytes each.
    EXPECT_GT((*door)[5].toDouble() * 1024.0, double(stored) + 32 * 64 * 4) << "the textures count";
    // The sound, loaded as a sample: its 4000 decoded 16-bit frames.
    const std::array<QString, 8>* chime = rowOf(QStringLiteral("Sound/Music"), QStringLiteral("Chime"));
    ASSERT_NE(chime, nullptr);
    // Once loaded, the sound weighs its decoded samples: 4000 frames of two bytes are 8000 bytes,
    // or 7.81 KB. The record's 68 bytes and the WAV data are not added, unlike for a sound that is
    // not loaded.
    EXPECT_EQ((*chime)[5], SizeSortKey(8000 / 1024.0));
    EXPECT_EQ((*chime)[7], SizeSortKey(0)) << "not saved yet";
}

#endif

}  // namespace
}  // namespace tk
