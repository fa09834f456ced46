// The main window's image lists: the members' icons rebuilt from the actor
// templates and effects with their fallbacks, the custom events' node icons,
// the small copies and the canvas's textures; the node icon set loaded from
// a folder of bitmaps, and the set the build installs.

#include "editor/shell/icon_lists.h"

#include "editor/script/object_model.h"
#include "editor/script/object_model_loader.h"
#include "editor_test_support.h"

#include "engine/base/error.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "engine/render/globals.h"
#include "platform/gfx/recording.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cstring>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace tk {
namespace {

// The default alpha of a named colour is opaque, so one pixel is enough to tell which picture a
// key holds.
QImage Filled(QColor color, int width = 2, int height = 2) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The rebuild functions read the project's records, the object model and the render device from
// globals. Tests fill these directly, so they are reset both before and after each test to keep
// records from leaking into the next one.
class IconListsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        IconListGlobals::Reset();
        GameDataGlobals::ResetAll();
        RenderGlobals::ResetAll();
        ObjectModel.reset();
    }

    // A picture per record named after a colour; none for "none"; a
    // failure for "fails".
    template <typename Record>
    static QImage NamedPicture(const Record& record) {
        // Stands for a picture that cannot be made. The rebuild has to catch this error and carry
        // on with the following records, or the test would end here.
        if (record.Name == QStringLiteral("fails")) throw Error(5, QStringLiteral("no picture"));
        if (record.Name == QStringLiteral("none")) return {};
        // The name is parsed as a web colour, so "green" is (0, 128, 0), while Qt::green is (0,
        // 255, 0). Expectations for such a record must use QColor of the same string.
        return Filled(QColor(record.Name));
    }
    static QColor ColorOf(const ImageList& list, const QString& key) {
        const QImage picture = list.Picture(key);
        // A missing key yields an invalid colour, so a comparison with an expected colour fails
        // cleanly instead of reading a pixel from a null image.
        return picture.isNull() ? QColor() : picture.pixelColor(0, 0);
    }

    IconLists lists_;
};

TEST_F(IconListsTest, AnImageListRefusesANullPictureAndAKeyItHolds) {
    ImageList list;
    EXPECT_TRUE(list.Add(QStringLiteral("One"), Filled(Qt::red)));
    EXPECT_FALSE(list.Add(QStringLiteral("one"), Filled(Qt::blue))) << "keys ignore letter case";
    EXPECT_FALSE(list.Add(QStringLiteral("two"), QImage()));
    EXPECT_TRUE(list.Add(QStringLiteral("three"), Filled(Qt::green)));
    EXPECT_EQ(list.Keys(), (QStringList{QStringLiteral("One"), QStringLiteral("three")}));
    // Still red: the refused "one" neither replaced the picture nor changed the spelling of the
    // key, and lookup ignores case too.
    EXPECT_EQ(ColorOf(list, QStringLiteral("ONE")), QColor(Qt::red));
    EXPECT_TRUE(list.Picture(QStringLiteral("two")).isNull());
    EXPECT_FALSE(list.Remove(QStringLiteral("two")));
    EXPECT_TRUE(list.Remove(QStringLiteral("one")));
    EXPECT_EQ(list.Keys(), QStringList{QStringLiteral("three")});
    // "three" stood at index 1 until "one" was removed; the positions close up, so an index must
    // not be kept across a removal.
    EXPECT_EQ(list.IndexOf(QStringLiteral("three")), 0);
}

TEST_F(IconListsTest, ATemplateWithoutAPictureGetsTheDashUnderItsOwnIndex) {
    LoadFixedMemberIcons(lists_.imagesMembers);
    ASSERT_EQ(lists_.imagesMembers.Keys(), (QStringList{QStringLiteral("-"), QStringLiteral("object")}));
    const QImage dash = lists_.imagesMembers.Picture(QStringLiteral("-"));
    // Pictures and fallbacks alternate, so a skipped record would shift the later keys: "none"
    // must take index 1 for "blue" to land on 2.
    for (const char* name : {"red", "none", "blue", "fails"}) {
        ActorTemplate actorTemplate;
        actorTemplate.Name = QString::fromLatin1(name);
        ActorTemplates.push_back(actorTemplate);
    }
    // A key of another family, added before the rebuild. It has to survive, and the template keys
    // are then expected after it.
    lists_.imagesMembers.Add(QStringLiteral("effect_0"), Filled(Qt::yellow));
    RebuildActorTemplateIcons(lists_, NamedPicture<ActorTemplate>);
    EXPECT_EQ(lists_.imagesMembers.Keys(),
              (QStringList{QStringLiteral("-"), QStringLiteral("object"), QStringLiteral("effect_0"),
                           QStringLiteral("actortemplate_0"), QStringLiteral("actortemplate_1"),
                           QStringLiteral("actortemplate_2"), QStringLiteral("actortemplate_3")}));
    EXPECT_EQ(ColorOf(lists_.imagesMembers, QStringLiteral("actortemplate_0")), QColor(Qt::red));
    EXPECT_EQ(lists_.imagesMembers.Picture(QStringLiteral("actortemplate_1")), dash);
    EXPECT_EQ(ColorOf(lists_.imagesMembers, QStringLiteral("actortemplate_2")), QColor(Qt::blue));
    EXPECT_EQ(lists_.imagesMembers.Picture(QStringLiteral("actortemplate_3")), dash) << "a failure counts as none";

    // Without "red" the records are "none", "blue" and "fails" at 0, 1 and 2. Each icon must move
    // down one index, and the old "actortemplate_3" must go rather than linger from the longer
    // list.
    ActorTemplates.erase(ActorTemplates.begin());
    RebuildActorTemplateIcons(lists_, NamedPicture<ActorTemplate>);
    EXPECT_EQ(lists_.imagesMembers.Keys(),
              (QStringList{QStringLiteral("-"), QStringLiteral("object"), QStringLiteral("effect_0"),
                           QStringLiteral("actortemplate_0"), QStringLiteral("actortemplate_1"),
                           QStringLiteral("actortemplate_2")}));
    EXPECT_EQ(lists_.imagesMembers.Picture(QStringLiteral("actortemplate_0")), dash);
    EXPECT_EQ(ColorOf(lists_.imagesMembers, QStringLiteral("actortemplate_1")), QColor(Qt::blue));
}

TEST_F(IconListsTest, DeletingTheLastEffectLeavesNoEffectKey) {
    LoadFixedMemberIcons(lists_.imagesMembers);
    const QImage object = lists_.imagesMembers.Picture(QStringLiteral("object"));
    // "effect" has no underscore and index, so it is no effect record's key. With
    // "actortemplate_0" it shows that clearing the effects matches the prefix "effect_" and
    // nothing wider.
    lists_.imagesMembers.Add(QStringLiteral("effect"), Filled(Qt::cyan));
    lists_.imagesMembers.Add(QStringLiteral("actortemplate_0"), Filled(Qt::magenta));
    for (const char* name : {"none", "green"}) {
        Effect effect;
        effect.Name = QString::fromLatin1(name);
        Effects.push_back(effect);
    }
    RebuildEffectIcons(lists_, NamedPicture<Effect>);
    // An effect without a picture falls back to the "object" icon, where a template falls back to
    // the dash.
    EXPECT_EQ(lists_.imagesMembers.Picture(QStringLiteral("effect_0")), object);
    EXPECT_EQ(ColorOf(lists_.imagesMembers, QStringLiteral("effect_1")), QColor(QStringLiteral("green")));

    // Drops "green" and leaves "none" at index 0: "effect_1" has to vanish while "effect_0" stays
    // with its fallback.
    Effects.pop_back();
    RebuildEffectIcons(lists_, NamedPicture<Effect>);
    EXPECT_TRUE(lists_.imagesMembers.Contains(QStringLiteral("effect_0")));
    EXPECT_FALSE(lists_.imagesMembers.Contains(QStringLiteral("effect_1")));

    // With no records left there is nothing to add, but the old "effect_0" must still be removed.
    Effects.clear();
    RebuildEffectIcons(lists_, NamedPicture<Effect>);
    for (const QString& key : lists_.imagesMembers.Keys())
        EXPECT_FALSE(key.startsWith(QStringLiteral("effect_"))) << key.toStdString();
    EXPECT_EQ(lists_.imagesMembers.Keys(), (QStringList{QStringLiteral("-"), QStringLiteral("object"),
                                                        QStringLiteral("effect"),
                                                        QStringLiteral("actortemplate_0")}))
        << "other keys stay";
}

// A folder of node icon bitmaps: "Char(#).HP" red with a magenta corner,
// the blank ".", "_Start" green, a file that is no picture and a text file.
class NodeIconFolder {
public:
    NodeIconFolder() {
        // Wider than high, so that swapped dimensions would show in the size check.
        QImage hp = Filled(Qt::red, 4, 2);
        hp.setPixelColor(0, 0, QColor(255, 0, 255));
        Save(QStringLiteral("Char(#).HP.bmp"), hp);
        // The key is the file name without ".bmp", which here leaves just ".".
        Save(QStringLiteral("..bmp"), Filled(QColor(255, 0, 255), 16, 16));
        Save(QStringLiteral("_Start.bmp"), Filled(Qt::green, 4, 2));
        // Begins with the bitmap signature but cannot be decoded, so it passes a filter by
        // extension and fails only when read.
        Write(QStringLiteral("Broken.bmp"), "BM not a bitmap");
        Write(QStringLiteral("readme.txt"), "icons");
    }
    QString path() const { return folder_.path(); }

private:
    // ASSERT_TRUE needs a function that returns void, which a constructor does not count as, hence
    // these helpers. A failure leaves only the helper; the constructor goes on with the next file.
    void Save(const QString& name, const QImage& image) {
        // RGB888 has no alpha, so any transparency found after loading comes from the loader's
        // treatment of magenta and not from the file.
        ASSERT_TRUE(image.convertToFormat(QImage::Format_RGB888).save(folder_.filePath(name), "BMP"));
    }
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(folder_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Deletes the folder with the object, so the object must live until the icons are loaded.
    QTemporaryDir folder_;
};

TEST_F(IconListsTest, TheNodeIconSetLoadsUnderItsKeysWithItsMagentaTransparent) {
    const NodeIconFolder folder;
    LoadNodeIcons(lists_.imagesNodes, folder.path());
    EXPECT_EQ(lists_.imagesNodes.Keys(),
              (QStringList{QStringLiteral("."), QStringLiteral("Char(*).HP"), QStringLiteral("_Start")}))
        << "\"#\" read as \"*\", the broken bitmap and the text file skipped";
    const QImage hp = lists_.imagesNodes.Picture(QStringLiteral("char(*).hp"));
    ASSERT_EQ(hp.size(), QSize(4, 2));
    // Only the alpha is cleared. The magenta stays in the colour bits, and the texture made from a
    // loaded icon is still expected to have this pixel keyed out.
    EXPECT_EQ(hp.pixel(0, 0), 0x00FF00FFu) << "transparent, magenta under it";
    EXPECT_EQ(hp.pixel(1, 0), 0xFFFF0000u);
    EXPECT_EQ(hp.pixel(3, 1), 0xFFFF0000u);

    ImageList none;
    // A folder that does not exist leaves the list empty and raises no error.
    LoadNodeIcons(none, folder.path() + QStringLiteral("/missing"));
    EXPECT_EQ(none.count(), 0);
}

// Every icon key the installed catalogue names, "." and "Collection" are in
// the installed set, each a 16 x 16 picture of its own.
TEST_F(IconListsTest, TheInstalledSetHoldsEveryIconOfTheInstalledCatalogue) {
    QFile catalogue(QStringLiteral(TK_SHARE_FOLDER "/objects.xml"));
    ASSERT_TRUE(catalogue.open(QIODevice::ReadOnly));
    std::set<QString> keys{QStringLiteral("."), QStringLiteral("Collection")};
    QXmlStreamReader reader(&catalogue);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.attributes().hasAttribute("icon"))
            keys.insert(reader.attributes().value("icon").toString());
    // The reader also reports its end after a parse error, so without this check a damaged
    // catalogue would just give fewer keys to test.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // Guards against a pass on next to nothing, for instance if the attribute were renamed and no
    // key were collected.
    ASSERT_GT(keys.size(), 100u);

    LoadNodeIcons(lists_.imagesNodes, QStringLiteral(TK_SHARE_FOLDER "/Nodes"));
    for (const QString& key : keys) {
        const QImage icon = lists_.imagesNodes.Picture(key);
        // A key missing from the set gives a null picture of size 0 x 0, so this one check catches
        // both an absent icon and one of the wrong size.
        EXPECT_EQ(icon.size(), QSize(16, 16)) << "the icon " << key.toStdString();
    }
    const QImage blank = lists_.imagesNodes.Picture(QStringLiteral("."));
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x) EXPECT_EQ(qAlpha(blank.pixel(x, y)), 0) << "the blank icon";
    // Maps each picture's raw bytes to the first key that has them. When emplace finds the bytes
    // already there, the message names both keys. This covers every loaded icon, including those
    // the catalogue does not name.
    std::map<QByteArray, QString> drawings;
    for (int32_t i = 0; i < lists_.imagesNodes.count(); ++i) {
        const QImage& icon = lists_.imagesNodes.Picture(i);
        const QByteArray bytes(reinterpret_cast<const char*>(icon.constBits()), qsizetype(icon.sizeInBytes()));
        const auto [at, added] = drawings.emplace(bytes, lists_.imagesNodes.Key(i));
        EXPECT_TRUE(added) << lists_.imagesNodes.Key(i).toStdString() << " looks like " << at->second.toStdString();
    }
}

// Adds a small object model and preloaded icon lists to the base fixture. Of the plain nodes only
// "Wait" has a class letter (pnc); the events "Boom" and "Zap" have pictures and "none" has not.
class EventIcons : public IconListsTest {
protected:
    void SetUp() override {
        IconListsTest::SetUp();
        const QByteArray text = R"(<?xml version="1.0" encoding="UTF-8"?>
<node name="SYSTEM" alias="System">
  <method name="_Start" alias="Start"/>
  <method name="Wait" alias="Wait" pnc="A"/>
  <method name="Plain" alias="Plain"/>
</node>
)";
        ObjectModelSources sources;
        for (const char* name : {"Boom", "none", "Zap"}) {
            CustomEvent event;
            event.Name = QString::fromLatin1(name);
            event.Parameters = {};
            CustomEvents.push_back(event);
        }
        // The sources hold a pointer to CustomEvents, so the events are filled in before the model
        // is built from them.
        sources.customEvents = &CustomEvents;
        ObjectModel = BuildObjectModelFromText(text, sources).model;
        ASSERT_TRUE(ObjectModel);
        // "_Start" must have no class letter here; otherwise its texture would not prove that the
        // start node is a case of its own.
        ASSERT_TRUE(ObjectModel->Item(QStringLiteral("_Start"))->PNC.isEmpty());

        // The node icons loaded with the window, one with magenta to key out.
        QImage start = Filled(QColor(255, 0, 0), 4, 2);
        start.setPixelColor(0, 0, QColor(255, 0, 255));
        lists_.imagesNodes.Add(QStringLiteral("_Start"), start);
        lists_.imagesNodes.Add(QStringLiteral("Wait"), Filled(Qt::green));
        lists_.imagesNodes.Add(QStringLiteral("Plain"), Filled(Qt::blue));
        // The icon of an event the project no longer has. It is put in both lists because the
        // rebuild treats them differently: the node list loses it, the small list keeps it.
        lists_.imagesNodes.Add(QStringLiteral("Custom.Old"), Filled(Qt::gray));
        // The object model has no such node, so this key may get a small copy but no texture.
        lists_.imagesNodes.Add(QStringLiteral("Unknown"), Filled(Qt::darkRed));
        // Black on purpose: the node list has green under this key, so the colour tells whether
        // the small copy was renewed.
        lists_.imagesSmallNodes.Add(QStringLiteral("Wait"), Filled(Qt::black));
        lists_.imagesSmallNodes.Add(QStringLiteral("Custom.Old"), Filled(Qt::gray));
    }
    static QImage EventPictureOf(const CustomEvent& event) {
        if (event.Name == QStringLiteral("none")) return {};
        return Filled(event.Name == QStringLiteral("Boom") ? QColor(Qt::yellow) : QColor(Qt::cyan));
    }
    // Textures are made only while RenderDevice is set; tests that check the case without a device
    // leave this uncalled or reset the device.
    static void UseRecordingDevice() {
        gfx::PresentParameters p;
        p.backBufferWidth = 16;
        p.backBufferHeight = 16;
        p.windowed = 1;
        RenderDevice = std::make_unique<gfx::RecordingDevice>(p);
    }
};

TEST_F(EventIcons, CustomEventsReplaceTheirOldIconsAndTheSmallListFollows) {
    RebuildEventIcons(lists_, EventPictureOf);
    const QStringList nodes{QStringLiteral("_Start"), QStringLiteral("Wait"), QStringLiteral("Plain"),
                            QStringLiteral("Unknown"), QStringLiteral("Custom.Boom"), QStringLiteral("Custom.Zap")};
    EXPECT_EQ(lists_.imagesNodes.Keys(), nodes) << "no picture, no icon; the old custom icon gone";
    // "Wait" was first in this list and now follows "_Start": a renewed copy is removed and added
    // again at the end, so the order follows the node list after the leftover "Custom.Old".
    EXPECT_EQ(lists_.imagesSmallNodes.Keys(),
              (QStringList{QStringLiteral("Custom.Old"), QStringLiteral("_Start"), QStringLiteral("Wait"),
                           QStringLiteral("Plain"), QStringLiteral("Unknown"), QStringLiteral("Custom.Boom"),
                           QStringLiteral("Custom.Zap")}));
    EXPECT_EQ(ColorOf(lists_.imagesSmallNodes, QStringLiteral("Wait")), QColor(Qt::green)) << "replaced";
    EXPECT_EQ(ColorOf(lists_.imagesSmallNodes, QStringLiteral("Custom.Zap")), QColor(Qt::cyan));
    EXPECT_TRUE(NodeIconTextures.isEmpty()) << "no device";
}

TEST_F(EventIcons, TexturesAreMadeForTheStartAndForNodesWithAClassLetter) {
    UseRecordingDevice();
    // An entry from an earlier rebuild, which must be gone afterwards because the map is rebuilt
    // from empty.
    NodeIconTextures.insert(QStringLiteral("Stale"), nullptr);
    RebuildEventIcons(lists_, EventPictureOf);
    QStringList keys = NodeIconTextures.keys();
    // Sorted so that the comparison does not depend on the order in which the map gives its keys.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("Custom.Boom"), QStringLiteral("Custom.Zap"), QStringLiteral("Wait"),
                                 QStringLiteral("_Start")}))
        << "neither the node without a class letter nor the key the model lacks";

    const std::shared_ptr<gfx::Texture> start = NodeIconTextures.value(QStringLiteral("_Start"));
    ASSERT_TRUE(start);
    EXPECT_EQ(start->Width(), 4u);
    EXPECT_EQ(start->Height(), 2u);
    gfx::LockedRect locked;
    ASSERT_EQ(start->LockRect(0, locked), gfx::Ok);
    // Puts a pixel of the top row together from its bytes in the order blue, green, red, alpha: 00
    // 00 FF FF gives 0xFFFF0000, opaque red. The alpha is widened to unsigned first, since
    // shifting it by 24 as an int would reach the sign bit. Valid only while the texture is
    // locked.
    const auto pixel = [&](int x) {
        const uint8_t* p = locked.bits + x * 4;
        return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24));
    };
    EXPECT_EQ(pixel(0), 0u) << "magenta is the colour key";
    EXPECT_EQ(pixel(1), 0xFFFF0000u);
    start->UnlockRect(0);

    RenderDevice.reset();
    RebuildEventIcons(lists_, EventPictureOf);
    EXPECT_TRUE(NodeIconTextures.isEmpty()) << "started afresh without a device";
}

TEST_F(EventIcons, ALoadedIconsMagentaIsTheTexturesColourKey) {
    UseRecordingDevice();
    const NodeIconFolder folder;
    // Drops the fixture's icons, so that the pictures under test come from the bitmap folder
    // alone.
    lists_ = {};
    LoadNodeIcons(lists_.imagesNodes, folder.path());
    // The model has no "Char(*).HP", so that icon would get no texture. Its picture is moved under
    // "_Start", which does get one; the key must be freed first, as Add refuses a key already
    // held.
    ASSERT_TRUE(lists_.imagesNodes.Remove(QStringLiteral("_Start")));
    QImage start = lists_.imagesNodes.Picture(QStringLiteral("Char(*).HP"));
    lists_.imagesNodes.Add(QStringLiteral("_Start"), start);
    RebuildEventIcons(lists_, EventPictureOf);
    EXPECT_TRUE(lists_.imagesSmallNodes.Contains(QStringLiteral("Char(*).HP")));
    const std::shared_ptr<gfx::Texture> texture = NodeIconTextures.value(QStringLiteral("_Start"));
    ASSERT_TRUE(texture);
    gfx::LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, locked), gfx::Ok);
    uint32_t first = 0, second = 0;
    // The pixels are four bytes each: bytes 0 to 3 are the magenta corner, 4 to 7 its red
    // neighbour.
    std::memcpy(&first, locked.bits, 4);
    std::memcpy(&second, locked.bits + 4, 4);
    texture->UnlockRect(0);
    EXPECT_EQ(first, 0u) << "keyed out";
    EXPECT_EQ(second, 0xFFFF0000u);
    RenderDevice.reset();
}

TEST_F(EventIcons, WithoutAnObjectModelNoTextureIsMade) {
    UseRecordingDevice();
    // The device is present, so the missing model alone must prevent the textures. The custom
    // events' icons do not depend on the model and are still added.
    ObjectModel.reset();
    RebuildEventIcons(lists_, EventPictureOf);
    EXPECT_TRUE(NodeIconTextures.isEmpty());
    EXPECT_TRUE(lists_.imagesNodes.Contains(QStringLiteral("Custom.Boom")));
}

}  // namespace
}  // namespace tk
