// tessark-templates writes the genre templates the same way on every run:
// every tag's Copy/ folder, Base's starter files and interfaces, and every
// template resource the upgrade of old projects takes; each file reads back
// with the engine's readers, every resource carries an identifier of its
// own, and a project put together for each genre, as the new-project dialog
// and the resource updater do it, finds what its state and start map refer to.

#include "engine/formats/actor_template_file.h"
#include "engine/formats/door_set_file.h"
#include "engine/formats/effect_file.h"
#include "engine/formats/fields.h"
#include "engine/formats/font_file.h"
#include "engine/formats/game_state_file.h"
#include "engine/formats/input_set_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/map_file.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/formats/tile_set_file.h"
#include "engine/io/byte_stream.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_map.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

namespace tk {
namespace {

using Tree = std::map<QString, Bytes>;  // by path relative to the template folder

// Runs the template program on the folder and then reads back what is on disk. Keys are relative
// to the folder, so the trees of two runs in different places can be compared directly.
Tree Generate(const QString& folder) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A leak report of a sanitizer build would otherwise change the exit code checked below.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TK_TEMPLATES_PATH), {folder});
    EXPECT_TRUE(program.waitForFinished(120000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    Tree tree;
    // Hidden files are listed too, so that a stray dot file also counts as a difference between
    // two runs.
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        // A file that cannot be opened stays out of the tree, and a look-up through File then
        // gives empty bytes for it.
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = file.readAll();
        tree[QDir(folder).relativeFilePath(path)] = Bytes(bytes.begin(), bytes.end());
    }
    return tree;
}

// Each of these has a folder of its own with a Copy folder in it; the tag lists of the genres
// below are made of the same names.
const char* const Tags[] = {"Base", "General", "Action", "Pro", "Indie", "Platformer", "Blank"};

// Each name serves twice: as the file name Base/Copy/<name>.qui and as the Name stored in the map
// inside it.
const char* const Interfaces[] = {
    "HUD", "Loading Screen", "Character HUD", "Vehicle HUD", "Status", "Equipment", "Equipment Items",
    "Inventory", "Magic", "Main Menu", "Party", "Quit Game", "Statistics", "Party Use Item", "Party Use Magic",
    "Shop Intro", "Shop Items", "Shop Trade", "Inn", "Input Code", "Full Screen",
};

// What the upgrade of old projects copies, beside Base's interfaces.
const char* const UpgradeResources[] = {
    "Indie/General.qdo", "Indie/Window Background.qdy", "Indie/Window Border.qdy", "Indie/Window Selection.qdy",
    "Indie/Character.qat", "Indie/Vehicle.qat", "Indie/Turret.qat", "Base/Dynamic Object.qat", "Base/Actor.qat",
    "Indie/Action Icon Enter.qdy", "Indie/Action Icon Talk.qdy", "Indie/Action Icon Use.qdy",
    "Pro/Action Icon Enter.qdy", "Pro/Action Icon Talk.qdy", "Pro/Action Icon Use.qdy", "Action Icon Enter.qdy",
    "Action Icon Talk.qdy", "Action Icon Use.qdy",
};

// The key must equal the GenreKey stored in the genre's INTRO.qst. The tags are separated by
// single spaces and stand in copying order, so a file of a later tag replaces one of the same name
// from an earlier tag.
struct GenreCase {
    const char* key;
    const char* tags;
};
// The last test takes entry 0 as a game with an input set and a drawn hero, so RPG Pro has to stay
// first.
const GenreCase Genres[] = {
    {"RPG Pro", "Base General Action Pro"},
    {"RPG Indie", "Base General Action Indie"},
    {"Platformer", "Base General Platformer"},
    {"Blank", "Base Blank"},
};

// Gives the part after the last dot in small letters, so "Base/Actor.qat" and "ACTOR.QAT" both
// give "qat".
QString Extension(const QString& path) { return QFileInfo(path).suffix().toLower(); }

// Maps, interfaces and the game state are left out and are read by tests of their own. The set
// must match the branches of ReadResource: a kind listed here without a branch there ends in its
// FAIL.
bool IsResource(const QString& path) {
    static const std::set<QString> kinds = {"qdy", "qdo", "qat", "qit", "qin", "qfo", "qt0", "qc0"};
    return kinds.count(Extension(path)) != 0;
}

// The head every resource file begins with: its version and its identifier.
struct Head {
    int32_t version = 0;
    UniqueId id;
};
// The version is in bytes 0 to 3 and the identifier in bytes 4 to 19. They are copied out with
// memcpy because a byte buffer promises no alignment for a 32-bit number.
Head HeadOf(const Bytes& bytes) {
    Head head;
    // Both copies together need 20 bytes. A shorter file gives version 0 and the zero identifier,
    // and the latter fails the test that reads the heads.
    if (bytes.size() < 20) return head;
    std::memcpy(&head.version, bytes.data(), 4);
    std::memcpy(head.id.bytes.data(), bytes.data() + 4, 16);
    return head;
}

// Reads the resource with its kind's reader; raises on a bad file.
void ReadResource(const QString& path, const Bytes& bytes) {
    // The records read are dropped; what counts is whether the reader throws, which the caller
    // checks. Tile and sprite sets also need their part, since one reader serves several
    // extensions.
    const QString kind = Extension(path);
    if (kind == "qdy") ReadEffectRecord(bytes, {}, path);
    else if (kind == "qdo") ReadDoorSetRecord(bytes, {}, path);
    else if (kind == "qat") ReadActorTemplateRecord(bytes, {}, path);
    else if (kind == "qit") ReadItemRecord(bytes, {}, path);
    else if (kind == "qin") ReadInputSetRecord(bytes, {}, path);
    else if (kind == "qfo") ReadFontRecord(bytes, {}, path);
    else if (kind == "qt0") ReadTileSetRecord(bytes, FloorsAndWalls, {}, path);
    else if (kind == "qc0") ReadSpriteSetRecord(bytes, PartBody, {}, SpriteSet{}, path);
    else FAIL() << "no reader for " << path.toStdString();
}

// Runs the generator twice for the whole suite and shares the two trees among the tests, which
// only read them. The folders stay on disk until the suite ends because one test looks at the
// directories themselves.
class TemplateTreeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitializeSymbols();
        first = new QTemporaryDir;
        second = new QTemporaryDir;
        ASSERT_TRUE(first->isValid() && second->isValid());
        tree = new Tree(Generate(first->path() + QStringLiteral("/Template")));
        // A stray file from an earlier build goes; the rest is written anew.
        QDir(second->path()).mkpath(QStringLiteral("Template/Base/Copy"));
        // The stray file goes only into the second folder. Were it left there, the trees would
        // differ by this one path.
        QFile stray(second->path() + QStringLiteral("/Template/Base/Copy/Old.qui"));
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        stray.close();
        again = new Tree(Generate(second->path() + QStringLiteral("/Template")));
    }
    // Deleting a null pointer does nothing, so this also works when the set-up stopped at an
    // assertion. Deleting the QTemporaryDir objects removes their folders.
    static void TearDownTestSuite() {
        delete tree;
        delete again;
        delete first;
        delete second;
        GameDataGlobals::Reset();
    }
    // Reading a game state fills globals such as GameSettings and Maps, so they are reset on both
    // sides of each test to keep one test's data out of the next.
    void SetUp() override { GameDataGlobals::Reset(); }
    void TearDown() override { GameDataGlobals::Reset(); }

    // Gives a reference into the tree, or to a static empty value when the path is not there.
    // Callers can thus hold the reference and take empty bytes to mean that the file was not
    // written.
    static const Bytes& File(const QString& path) {
        static const Bytes none;
        const auto at = tree->find(path);
        return at == tree->end() ? none : at->second;
    }

    static inline QTemporaryDir* first = nullptr;
    static inline QTemporaryDir* second = nullptr;
    static inline Tree* tree = nullptr;
    static inline Tree* again = nullptr;
};

TEST_F(TemplateTreeTest, TwoRunsWriteTheSameBytesAndLeaveNoOtherFile) {
    // Two empty trees would compare equal, so this comes first.
    ASSERT_FALSE(tree->empty());
    EXPECT_EQ(*tree, *again);
    EXPECT_EQ(again->count(QStringLiteral("Base/Copy/Old.qui")), 0u);
    // The tree holds files only, so a tag whose Copy folder is empty would not show in it; the
    // directories are looked up on disk instead.
    for (const char* tag : Tags)
        EXPECT_TRUE(QFileInfo(first->path() + QStringLiteral("/Template/%1/Copy").arg(QLatin1String(tag))).isDir())
            << tag;
}

TEST_F(TemplateTreeTest, BaseHoldsTheStarterFilesAndEveryInterfaceNamedForItsFile) {
    for (const char* name : {"INTRO.qst", "DATA.INI", "0.qfo", "1.qfo", "Start.qmp"})
        EXPECT_FALSE(File(QStringLiteral("Base/Copy/") + QLatin1String(name)).empty()) << name;
    // The bytes carry no terminating zero, so the length is passed along with the pointer.
    EXPECT_NE(QByteArray(reinterpret_cast<const char*>(File("Base/Copy/DATA.INI").data()),
                         qsizetype(File("Base/Copy/DATA.INI").size()))
                  .indexOf("[Main Menu]"),
              -1);
    std::set<std::array<uint8_t, 16>> ids;
    for (const char* name : Interfaces) {
        SCOPED_TRACE(name);
        const QString path = QStringLiteral("Base/Copy/%1.qui").arg(QLatin1String(name));
        const Bytes& bytes = File(path);
        ASSERT_FALSE(bytes.empty());
        // One reader takes both interfaces and playable maps; IsInterface tells them apart, true
        // here and false for Start.qmp below.
        const GameMap map = ReadMapFile(bytes, path);
        EXPECT_TRUE(map.IsInterface);
        EXPECT_EQ(map.Name, QString::fromLatin1(name));
        EXPECT_FALSE(map.Fields.empty());
        // insert reports false when the identifier is in the set already, so two interfaces with
        // the same one fail at the second.
        EXPECT_TRUE(ids.insert(map.Id.bytes).second);
    }
    const GameMap start = ReadMapFile(File("Base/Copy/Start.qmp"), QStringLiteral("Start.qmp"));
    EXPECT_FALSE(start.IsInterface);
    EXPECT_EQ(start.Name, QStringLiteral("Start"));
}

TEST_F(TemplateTreeTest, EveryResourceReadsBackAtTheCurrentVersionUnderAnIdentifierOfItsOwn) {
    // The loop over the tree sees only files that were written, so the required ones are asked for
    // by name first.
    for (const char* path : UpgradeResources) EXPECT_FALSE(File(QString::fromLatin1(path)).empty()) << path;
    // Keeps the path beside each identifier so that a clash can name both files.
    std::map<std::array<uint8_t, 16>, QString> owners;
    for (const auto& [path, bytes] : *tree) {
        if (!IsResource(path)) continue;
        SCOPED_TRACE(path.toStdString());
        const Head head = HeadOf(bytes);
        EXPECT_EQ(head.version, FormatVersion);
        EXPECT_NE(head.id, UniqueId{});
        // emplace leaves an existing entry alone, so on a clash "at" still holds the first owner.
        // Files that share a name in different folders, such as Action Icon Enter.qdy in Indie and
        // in Pro, need different identifiers too.
        const auto [at, added] = owners.emplace(head.id.bytes, path);
        EXPECT_TRUE(added) << "the identifier of " << at->second.toStdString();
        EXPECT_NO_THROW(ReadResource(path, bytes));
    }
}

// A new project of the genre: the Copy/ folders in tag order, later files
// replacing earlier ones, and the resources of every tag folder and pair
// folder beside them.
struct NewProject {
    // Keyed by bare file name, as the files lie side by side in the project; that is what lets a
    // later tag replace an earlier file.
    Tree files;
    // Holds identifiers instead of paths because the game state and the maps refer to resources by
    // identifier.
    std::set<std::array<uint8_t, 16>> resources;
};
NewProject ProjectOf(const Tree& tree, const GenreCase& genre) {
    NewProject project;
    const QStringList tags = QString::fromLatin1(genre.tags).split(u' ');
    // The tags form the outer loop so that their order decides which file wins. For RPG Pro, an
    // INTRO.qst of Pro would replace that of Base.
    for (const QString& tag : tags)
        for (const auto& [path, bytes] : tree)
            if (path.startsWith(tag + QStringLiteral("/Copy/"))) project.files[QFileInfo(path).fileName()] = bytes;
    for (const auto& [path, bytes] : tree) {
        const QString folder = QFileInfo(path).path();
        bool scanned = false;
        // The folder must match a tag or a pair of tags exactly. With the tags of RPG Pro, "Pro"
        // and "Action Pro" count, while "Indie" and "Base/Copy" do not.
        for (const QString& t : tags)
            for (const QString& u : tags) scanned |= folder == t || folder == t + u' ' + u;
        if (scanned && IsResource(path)) project.resources.insert(HeadOf(bytes).id.bytes);
    }
    // Runs after all the copying, so a resource replaced by a later tag does not add its
    // identifier.
    for (const auto& [name, bytes] : project.files)
        if (IsResource(name)) project.resources.insert(HeadOf(bytes).id.bytes);
    return project;
}

TEST_F(TemplateTreeTest, EachGenresProjectFindsWhatItsStateAndStartMapReferTo) {
    for (const GenreCase& genre : Genres) {
        SCOPED_TRACE(genre.key);
        // The genres are read into the same globals, so each starts from a clean state.
        GameDataGlobals::Reset();
        const NewProject project = ProjectOf(*tree, genre);
        ASSERT_EQ(project.files.count(QStringLiteral("INTRO.qst")), 1u);
        ByteStream stream(project.files.at(QStringLiteral("INTRO.qst")));
        ReadGameState(stream, false, GameStateFile, true);
        // Reading must use up the whole file; bytes left over would mean that writer and reader
        // disagree on the layout.
        EXPECT_TRUE(stream.atEnd());
        EXPECT_EQ(GameSettings.GenreKey, QString::fromLatin1(genre.key));
        // The start map and the default interface, stored by name.
        const QString mapFile = GameSettings.StartMap.Name + QStringLiteral(".qmp");
        ASSERT_EQ(project.files.count(mapFile), 1u);
        const GameMap start = ReadMapFile(project.files.at(mapFile), mapFile);
        EXPECT_EQ(start.Name, GameSettings.StartMap.Name);
        const QString hudFile = GameSettings.DefaultInterface.Name + QStringLiteral(".qui");
        ASSERT_EQ(project.files.count(hudFile), 1u);
        EXPECT_TRUE(ReadMapFile(project.files.at(hudFile), hudFile).IsInterface);
        // Every resource they name comes with the genre.
        if (GameSettings.GameInput.Index != -1) {
            // An index of -1 skips this check, as the genre then has no input set to find.
            EXPECT_EQ(project.resources.count(GameSettings.GameInput.Id.bytes), 1u);
        }
        // The hero is the first actor of the map at index -1, so there must be one before it is
        // taken.
        ASSERT_FALSE(Maps[-1].Actors.empty());
        const Actor& hero = Maps[-1].Actors[0];
        if (hero.SpritePartIndex[PartBody] != -1) {
            EXPECT_EQ(project.resources.count(hero.SpritePartId[PartBody].bytes), 1u);
        }
        // A tile layer refers to its tile sets by identifier, and each of its slots must be met by
        // a resource this genre brings.
        for (const TileLayer& layer : start.TileLayers)
            for (const UniqueId& id : layer.SlotIds) EXPECT_EQ(project.resources.count(id.bytes), 1u);
    }
    // The action games walk and draw their hero; the others start bare.
    GameDataGlobals::Reset();
    ByteStream pro(ProjectOf(*tree, Genres[0]).files.at(QStringLiteral("INTRO.qst")));
    ReadGameState(pro, false, GameStateFile, true);
    // The loop above passes over an input set or a body of -1, so a genre that had lost both would
    // still succeed there. These two checks demand them outright for RPG Pro.
    EXPECT_NE(GameSettings.GameInput.Index, -1);
    EXPECT_NE(Maps[-1].Actors.at(0).SpritePartIndex[PartBody], -1);
}

}  // namespace
}  // namespace tk
