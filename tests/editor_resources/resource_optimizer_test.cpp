// The resource optimiser: pictures re-encoded losslessly as PNG, the kinds
// written through their Save in order, the files that changed and the room
// saved, and a cancel that leaves the unsaved kinds' files alone.

#include "editor/resources/module/resource_optimizer.h"

#include "bitmap_pixels.h"
#include "editor/imaging/picture_decoding.h"
#include "editor/project/default_records.h"
#include "editor/resources/module/picture_helpers.h"
#include "editor/resources/module/resource_engine.h"
#include "editor/resources/module/resource_kinds.h"
#include "engine/formats/door_set_file.h"
#include "engine/formats/item_file.h"
#include "engine/formats/sound_file.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

// A picture whose pixels all differ, so that a lossy round trip would show.
Bitmap Pattern(int32_t width, int32_t height) {
    Bitmap bitmap = NewBitmap(width, height, 24, 0xFF000000u);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) test::SetPixelAt(bitmap.get(), x, y, test::DistinctColor(x, y));
    return bitmap;
}

// Builds a graphic as a record holds it, encoded bytes plus a kind. The temporary bitmap lives
// until the end of the full expression, so its raw handle stays valid while it is encoded.
Graphic Stored(FREE_IMAGE_FORMAT format, int flags = 0, int32_t side = 64) {
    Graphic graphic;
    graphic.tgPicture = EncodePicture(Pattern(side, side).get(), format, flags);
    graphic.tgKind = calvix::GraphicPicture;
    return graphic;
}

// Judges the format by the stored bytes, so it shows what the optimiser really left in the record.
FREE_IMAGE_FORMAT FormatOf(const Graphic& graphic) {
    return PictureFormatOf(graphic.tgPicture.data(), graphic.tgPicture.size());
}

// Compares decoded pixels, not bytes, because the same picture differs in bytes between BMP and
// PNG. A picture that cannot be decoded counts as different, so two broken ones do not pass as
// equal.
bool SamePixels(const Graphic& a, const Graphic& b) {
    const Bitmap first = DecodePicture(a.tgPicture.data(), a.tgPicture.size());
    const Bitmap second = DecodePicture(b.tgPicture.data(), b.tgPicture.size());
    if (!first || !second || first.Width() != second.Width() || first.Height() != second.Height()) return false;
    for (int32_t y = 0; y < first.Height(); ++y)
        for (int32_t x = 0; x < first.Width(); ++x)
            if (test::PixelAt(first.get(), x, y) != test::PixelAt(second.get(), x, y)) return false;
    return true;
}

TEST(OptimizeGraphicTest, OnlyPicturesThatPngMakesSmallerAreReplacedLosslessly) {
    const Graphic bmp = Stored(FIF_BMP);
    Graphic optimized = bmp;
    EXPECT_TRUE(OptimizeGraphic(optimized));
    EXPECT_EQ(FormatOf(optimized), FIF_PNG);
    EXPECT_LT(optimized.tgPicture.size(), bmp.tgPicture.size());
    EXPECT_TRUE(SamePixels(optimized, bmp));

    // Already a PNG but stored uncompressed: being PNG is no reason to skip a picture that can
    // still shrink.
    const Graphic loosePng = Stored(FIF_PNG, PNG_Z_NO_COMPRESSION);
    optimized = loosePng;
    EXPECT_TRUE(OptimizeGraphic(optimized));
    EXPECT_LT(optimized.tgPicture.size(), loosePng.tgPicture.size());
    EXPECT_TRUE(SamePixels(optimized, loosePng));
    // Done once, it has nothing left to gain.
    const Graphic best = optimized;
    // A second pass gains nothing, so the result is false and the bytes stay identical; otherwise
    // each run would mark records as changed again.
    EXPECT_FALSE(OptimizeGraphic(optimized));
    EXPECT_EQ(optimized.tgPicture, best.tgPicture);

    Graphic model = bmp;
    // The same BMP bytes that shrank above, so only the kind can be what keeps them from being
    // replaced.
    model.tgKind = calvix::GraphicModel;
    Graphic garbage;
    garbage.tgKind = calvix::GraphicPicture;
    garbage.tgPicture = std::vector<uint8_t>(300, 0x5A);
    Graphic empty;
    // A JPEG, a graphic of the model kind, 300 bytes that are no picture and an empty graphic:
    // each must give false and keep its bytes and kind.
    for (Graphic untouched : {Stored(FIF_JPEG, JPEG_QUALITYSUPERB), model, garbage, empty}) {
        const Graphic before = untouched;
        EXPECT_FALSE(OptimizeGraphic(untouched));
        EXPECT_EQ(untouched.tgPicture, before.tgPicture);
        EXPECT_EQ(untouched.tgKind, before.tgKind);
    }
}

// Gives each test a temporary folder, fresh global records and a port that logs what the optimiser
// does, so the order of calls can be checked afterwards.
class ResourceOptimizer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        Restore();
    }
    void TearDown() override {
        Restore();
        // One test switches the default locale to German. It applies to the whole process, so it
        // is put back here, even after a failed check.
        QLocale::setDefault(QLocale::c());
    }
    static void Restore() {
        GameDataGlobals::ResetAll();
        DefaultRecordGlobals::Reset();
    }

    QString Path(const QString& name) const { return folder_.filePath(name); }
    // A file that cannot be opened reads as an empty array.
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static int64_t Size(const QString& path) { return QFileInfo(path).size(); }

    // Door 0 stored as BMP, door 1 as JPEG, item 0 with a BMP icon, all on
    // disk; sound 0 not written yet.
    void MakeProject() {
        DoorSets.resize(2);
        DoorSets[0].Name = QStringLiteral("Gate");
        // Three BMPs, so each of them can shrink when it is turned into PNG.
        DoorSets[0].Pictures = {Stored(FIF_BMP), Stored(FIF_BMP), Stored(FIF_BMP, 0, 32)};
        DoorSets[1].Name = QStringLiteral("Hatch");
        DoorSets[1].Pictures = {Stored(FIF_JPEG, JPEG_QUALITYSUPERB), Graphic{}, Graphic{}};
        Items.resize(1);
        Items[0].Name = QStringLiteral("Lamp");
        Items[0].Icon = Stored(FIF_BMP, 0, 32);
        Sounds.resize(1);
        Sounds[0].Name = QStringLiteral("Bell");
        // The writers take a path and an index into the global array, so the records must be
        // filled in before these calls.
        WriteDoorSetFile(Path(QStringLiteral("0.qdo")), 0);
        WriteDoorSetFile(Path(QStringLiteral("1.qdo")), 1);
        WriteItemSetFile(Path(QStringLiteral("0.qit")), 0);
    }

    // The kinds' Save: every changed record written, in the order asked.
    ResourceOptimizerPort Port() {
        // The callbacks capture this and write to the fixture's members, so the port must not be
        // used after the fixture is gone.
        ResourceOptimizerPort port;
        port.addLine = [this](const QString& line) { lines_ << line; };
        // Keeps the progress lines before clearing, so they can be checked apart from the list of
        // changed files that is shown afterwards.
        port.clearLines = [this] {
            shownBeforeClear_ = lines_;
            lines_.clear();
        };
        port.setProgressMaximum = [this](int32_t maximum) { maxima_.push_back(maximum); };
        port.setProgress = [this](int32_t value) { values_.push_back(value); };
        // The count goes up before the comparison, so cancelAtEvent_ = 1 cancels at the first
        // call, and the default 0 does not match the first or later events.
        port.processEvents = [this] {
            ++events_;
            if (events_ == cancelAtEvent_) cancel_ = true;
        };
        port.cancelled = [this] { return cancel_; };
        port.save = [this](int32_t bit) {
            // The bit is logged even for kinds that the code below does not write, so saved_ shows
            // the full order of requests.
            saved_.push_back(bit);
            const auto write = [](auto& records, auto writer) {
                // Writes only records marked as changed and then clears the mark. A record the
                // optimiser left unmarked therefore keeps its file byte for byte.
                for (size_t i = 0; i < records.size(); ++i)
                    if (records[i].Changed) {
                        writer(int32_t(i));
                        records[i].Changed = false;
                    }
            };
            if (bit == ResourceDoorSets)
                write(DoorSets, [this](int32_t i) { WriteDoorSetFile(Path(QStringLiteral("%1.qdo").arg(i)), i); });
            if (bit == ResourceItems)
                write(Items, [this](int32_t i) { WriteItemSetFile(Path(QStringLiteral("%1.qit").arg(i)), i); });
            if (bit == ResourceSounds)
                write(Sounds, [this](int32_t i) { WriteSoundSetFile(Path(QStringLiteral("%1.qso").arg(i)), i); });
        };
        return port;
    }

    QTemporaryDir folder_;
    QStringList lines_;
    QStringList shownBeforeClear_;
    std::vector<int32_t> maxima_;
    std::vector<int32_t> values_;
    std::vector<int32_t> saved_;
    int events_ = 0;
    int cancelAtEvent_ = 0;
    bool cancel_ = false;
};

TEST_F(ResourceOptimizer, ABmpStoredDoorShrinksAndTheJpegDoorKeepsItsBytes) {
    MakeProject();
    const QByteArray jpegDoor = Read(Path(QStringLiteral("1.qdo")));
    const int64_t gateBefore = Size(Path(QStringLiteral("0.qdo")));
    const int64_t lampBefore = Size(Path(QStringLiteral("0.qit")));

    const ResourceOptimizeResult result = OptimizeResources(folder_.path(), Port());

    EXPECT_FALSE(result.cancelled);
    // Save is called for kinds with no records too, here the fonts, sprite sets, effects and tile
    // sets.
    EXPECT_EQ(saved_, (std::vector<int32_t>{ResourceFonts, ResourceSpriteSets, ResourceEffects, ResourceTileSets,
                                            ResourceDoorSets, ResourceItems, ResourceSounds}));
    EXPECT_EQ(shownBeforeClear_, (QStringList{QStringLiteral("Optimizing Door: Gate..."),
                                              QStringLiteral("Optimizing Door: Hatch..."),
                                              QStringLiteral("Optimizing Item/Magic: Lamp..."),
                                              QStringLiteral("Optimizing Sound/Music: Bell...")}));
    // Only kinds that have records set a maximum: two doors, one item, one sound.
    EXPECT_EQ(maxima_, (std::vector<int32_t>{2, 1, 1}));
    // Each kind starts at 0 and moves on by one per record: 0, 1, 2 for the doors, then 0, 1 for
    // the item and again for the sound.
    EXPECT_EQ(values_, (std::vector<int32_t>{0, 1, 2, 0, 1, 0, 1}));
    // Events are processed once per record, and that is where a cancel can come in.
    EXPECT_EQ(events_, 4);

    // The sound had no file: it counts 0 bytes before and is listed once written.
    const QStringList changed{QStringLiteral("Door: Gate"), QStringLiteral("Item/Magic: Lamp"),
                              QStringLiteral("Sound/Music: Bell")};
    EXPECT_EQ(result.changed, changed);
    EXPECT_EQ(lines_, changed);
    // The JPEG door gained nothing, so its file is unchanged and Hatch is missing from the list
    // above.
    EXPECT_EQ(Read(Path(QStringLiteral("1.qdo"))), jpegDoor);
    EXPECT_EQ(result.sizesBefore.at(Path(QStringLiteral("0.qdo"))), gateBefore);
    EXPECT_EQ(result.sizesBefore.at(Path(QStringLiteral("0.qso"))), 0);
    const int64_t gateAfter = Size(Path(QStringLiteral("0.qdo")));
    const int64_t lampAfter = Size(Path(QStringLiteral("0.qit")));
    EXPECT_LT(gateAfter, gateBefore);
    EXPECT_LT(lampAfter, lampBefore);
    // Whole kilobytes, file by file.
    const int32_t expected = int32_t(gateBefore / 1024 - gateAfter / 1024 + lampBefore / 1024 - lampAfter / 1024 -
                                     Size(Path(QStringLiteral("0.qso"))) / 1024);
    // Each size is cut to whole kilobytes before subtracting, so 2047 bytes shrinking to 1024
    // would count as 1 - 1 = 0. The new sound file counts against the saving, as its size before
    // was 0.
    EXPECT_EQ(result.savedKilobytes, expected);
    EXPECT_GT(result.savedKilobytes, 0);
    EXPECT_EQ(FormatOf(DoorSets[0].Pictures[0]), FIF_PNG);
    EXPECT_EQ(FormatOf(DoorSets[1].Pictures[0]), FIF_JPEG);
}

TEST_F(ResourceOptimizer, ACancelDuringAKindSavesNeitherItNorTheLaterKinds) {
    MakeProject();
    const QByteArray gate = Read(Path(QStringLiteral("0.qdo")));
    const QByteArray lamp = Read(Path(QStringLiteral("0.qit")));
    // The cancel arrives with the first door, when the four kinds before the doors have already
    // been through Save.
    cancelAtEvent_ = 1;

    const ResourceOptimizeResult result = OptimizeResources(folder_.path(), Port());

    EXPECT_TRUE(result.cancelled);
    // The doors are missing although work on them had begun: a kind interrupted part way is not
    // saved, and the kinds after it are not started.
    EXPECT_EQ(saved_, (std::vector<int32_t>{ResourceFonts, ResourceSpriteSets, ResourceEffects, ResourceTileSets}));
    // Only the first record was worked on; every record was still measured.
    EXPECT_EQ(events_, 1);
    // All four records had their line shown although only one was worked on.
    EXPECT_EQ(shownBeforeClear_.size(), 4);
    // Only the doors set a maximum; the items and sounds did not get that far.
    EXPECT_EQ(maxima_, (std::vector<int32_t>{2}));
    EXPECT_EQ(FormatOf(DoorSets[1].Pictures[0]), FIF_JPEG);
    // The icon is still a BMP in memory too, not just in its file.
    EXPECT_EQ(FormatOf(Items[0].Icon), FIF_BMP);
    EXPECT_EQ(Read(Path(QStringLiteral("0.qdo"))), gate);
    EXPECT_EQ(Read(Path(QStringLiteral("0.qit"))), lamp);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("0.qso"))));
    EXPECT_TRUE(result.changed.isEmpty());
    EXPECT_TRUE(lines_.isEmpty());
    EXPECT_EQ(result.savedKilobytes, 0);
}

TEST_F(ResourceOptimizer, ABodyIsOptimisedWithItsArms) {
    // The body is added through the engine and not by a plain resize, because the engine also
    // gives category 9 its matching record, which the assertion below relies on.
    TransferResource(0, UpperBoundIndex, AreaNone, Variant(int32_t(0)), ValuePlace, UpperBoundIndex, AreaNone,
                     ResourceSpriteSets);
    ASSERT_EQ(SpriteSets[9].size(), 1u);
    for (size_t category : {size_t(0), size_t(9)}) {
        SpriteSets[category][0].Poses.resize(1);
        // Body and arms get BMPs in the same places, one in a pose and one among the face
        // graphics, so both spots are checked for both categories.
        SpriteSets[category][0].Poses[0].Directions[3].Graphics[1] = Stored(FIF_BMP);
        SpriteSets[category][0].FaceGraphics[0] = Stored(FIF_BMP, 0, 16);
    }
    OptimizeResources(folder_.path(), Port());
    for (size_t category : {size_t(0), size_t(9)}) {
        SCOPED_TRACE(category);
        EXPECT_EQ(FormatOf(SpriteSets[category][0].Poses[0].Directions[3].Graphics[1]), FIF_PNG);
        EXPECT_EQ(FormatOf(SpriteSets[category][0].FaceGraphics[0]), FIF_PNG);
    }
    // This port's save writes no sprite sets and so does not clear the mark, which leaves the
    // optimiser's own change visible.
    EXPECT_TRUE(SpriteSets[0][0].Changed);
    // Two sets were handled but the maximum is 1: the arms go with their body and are not counted
    // as a further record.
    EXPECT_EQ(maxima_, (std::vector<int32_t>{1}));
}

TEST_F(ResourceOptimizer, TheTotalIsShownInMegabytesRoundedHalfToEven) {
    struct Case {
        int32_t kilobytes;
        const char* text;
    };
    // 128 KB is 0.125 MB and 384 KB 0.375 MB: halves of a hundredth.
    const Case cases[] = {{0, "0 MB"},         {512, "0.5 MB"},     {1024, "1 MB"},     {-512, "-0.5 MB"},
                          {128, "0.12 MB"},    {384, "0.38 MB"},    {10, "0.01 MB"},    {-3, "0 MB"},
                          {1048576, "1024 MB"}, {2560, "2.5 MB"}};
    // 128 / 1024 = 0.125 goes down to 0.12 and 384 / 1024 = 0.375 up to 0.38, each to the even
    // digit. -3 KB rounds to zero and must show no minus sign.
    for (const Case& c : cases) EXPECT_EQ(SavedMegabytesText(c.kilobytes), QString::fromLatin1(c.text)) << c.kilobytes;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // -2560 / 1024 = -2.5, written with a decimal comma: the text follows the default locale set
    // just before.
    EXPECT_EQ(SavedMegabytesText(-2560), QStringLiteral("-2,5 MB"));
}

}  // namespace
}  // namespace tk
