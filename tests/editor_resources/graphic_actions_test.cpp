// The entry point of the graphic boxes: the pop-up and the default action,
// preview, export, cut, copy, paste and clear.

#include "graphic_action_fixture.h"

#include "editor/resources/module/graphic_previews.h"

#include <QFileInfo>

#include <cstdlib>

namespace tk::test {
namespace {

namespace action = resource_action;

// These eleven bytes spell only the opening of an X file, with no mesh behind it. That is enough
// wherever model bytes are merely compared, copied or written out, but a test that has the model
// read needs a real one.
Graphic ModelGraphic() {
    Graphic graphic;
    graphic.tgKind = calvix::GraphicModel;
    graphic.tgModel = {'x', 'o', 'f', ' ', '0', '3', '0', '2', 't', 'x', 't'};
    return graphic;
}

// The four quadrants of a picture, as ARGB read from a QImage.
std::vector<uint32_t> ImageQuadrants(const QImage& image) {
    // Samples the middle of each quadrant, in the order top left, top right, bottom left, bottom
    // right. A 64x32 image is read at (16,8), (48,8), (16,24) and (48,24). The order has to match
    // ExpectedQuadrants, since the two vectors are compared element by element.
    const int w = image.width(), h = image.height();
    return {image.pixel(w / 4, h / 4), image.pixel(3 * w / 4, h / 4), image.pixel(w / 4, 3 * h / 4),
            image.pixel(3 * w / 4, 3 * h / 4)};
}

// Compares one channel after another at shifts 0, 8 and 16. The loop ends before shift 24, so
// alpha is ignored and a format that drops alpha can still match. With tolerance 0 the colours
// must be equal: 0xFF102030 is near 0x00102030 but not near 0xFF102031.
bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

class GraphicActions : public GraphicActionTest {
protected:
    // The result tells whether the Graphic was changed, not whether the action succeeded: a
    // finished preview, copy or export returns false as well. A width and height of 0 mean that
    // the box requires no particular size.
    bool Do(int32_t code, Graphic& graphic, int32_t width = 0, int32_t height = 0, int32_t flags = 0) {
        return DoGraphicAction(windows, code, graphic, width, height, flags);
    }
    // Looks at what the windows recorded since they were last replaced, so a test must assign new
    // ScriptedActionWindows before the action it wants to judge. The clipboard image is not part
    // of the check.
    bool NothingShown() const {
        return windows.menus.empty() && windows.dialogs.empty() && windows.messages.empty() &&
               windows.questions.empty() && windows.previews.empty() && windows.editorRuns.empty();
    }
};

TEST_F(GraphicActions, ThePopupOffersWhatTheGraphicAllows) {
    // One row for each state of the Graphic and of the desktop clipboard; the name only labels
    // failures.
    struct Case {
        const char* name;
        Graphic graphic;
        bool clipboard;
        const char* firstCaption;
        bool filledItems;  // Preview, Export, Cut, Copy and Clear
        // Differs from filledItems: an empty Graphic can be edited with alpha, as a new picture,
        // while a model cannot, although the item stays visible for it.
        bool alphaEdit;
        bool paste;
    };
    const std::vector<Case> cases{
        {"empty", Graphic(), false, "&Insert", false, true, false},
        {"empty, a picture on the clipboard", Graphic(), true, "&Insert", false, true, true},
        {"picture", PictureGraphic(QuadrantFile(8, 8, FIF_PNG)), false, "&Replace", true, true, false},
        {"model", ModelGraphic(), false, "&Replace", true, false, false},
    };
    // Set once before the loop, because replacing the windows does not touch this global. Each
    // pop-up must then report item 4 as its default.
    GraphicAction = 4;
    for (const Case& c : cases) {
        // New windows drop the menus recorded and the clipboard of the row before, so the size
        // check below counts this row alone.
        windows = ScriptedActionWindows();
        if (c.clipboard) windows.clipboard = QImage(4, 4, QImage::Format_ARGB32);
        Graphic graphic = c.graphic;
        // No menu answer is queued, which the scripted windows treat as a dismissed pop-up.
        EXPECT_FALSE(Do(action::Popup, graphic)) << c.name << ": dismissed";
        EXPECT_EQ(ResourceMenuChoice, ResourceMenuDismissed) << c.name;
        ASSERT_EQ(windows.menus.size(), 1u) << c.name;
        const auto& menu = windows.menus[0];
        EXPECT_EQ(menu.defaultItem, 4) << c.name << ": the option names the default item";
        EXPECT_EQ(menu.items[0].caption, QString::fromLatin1(c.firstCaption)) << c.name;
        // The items are looked up by their action code, so a code must equal the position of its
        // item in the menu, separators included.
        for (const int32_t item : {action::Preview, action::Export, action::Cut, action::Copy, action::Clear})
            EXPECT_EQ(menu.items[size_t(item)].enabled, c.filledItems) << c.name << " item " << item;
        EXPECT_TRUE(menu.items[action::EditWithAlpha].visible) << c.name;
        EXPECT_EQ(menu.items[action::EditWithAlpha].enabled, c.alphaEdit) << c.name;
        EXPECT_EQ(menu.items[action::Paste].enabled, c.paste) << c.name;
        EXPECT_TRUE(menu.items[action::Edit].enabled) << c.name;
        EXPECT_EQ(menu.items[action::Edit].caption, QStringLiteral("&Edit"));
        EXPECT_TRUE(windows.messages.empty() && windows.dialogs.empty()) << c.name;
    }
    // A copied picture enables Paste too.
    windows = ScriptedActionWindows();
    // The new windows have a null desktop image, so only the editor's own clipboard can enable
    // Paste here.
    GraphicClipboard = PictureGraphic(QuadrantFile(8, 8, FIF_PNG));
    Graphic empty;
    Do(action::Popup, empty);
    ASSERT_EQ(windows.menus.size(), 1u);
    EXPECT_TRUE(windows.menus[0].items[action::Paste].enabled);
}

TEST_F(GraphicActions, TheItemChosenOrTheDefaultIsPerformed) {
    // Saved with 32 bits so that the comparison below also covers the alpha of the preview.
    const Bytes png = QuadrantFile(64, 32, FIF_PNG, 32);
    Graphic graphic = PictureGraphic(png);
    // The queued answer makes the pop-up return Preview, and the same call then goes on to perform
    // it.
    windows.menuAnswers.push_back(action::Preview);
    EXPECT_FALSE(Do(action::Popup, graphic));
    EXPECT_EQ(ResourceMenuChoice, action::Preview);
    ASSERT_EQ(windows.previews.size(), 1u);

    windows = ScriptedActionWindows();
    GraphicAction = action::Preview;
    // Default takes its code from GraphicAction and shows no menu, yet still records the code in
    // ResourceMenuChoice as if it had been picked.
    EXPECT_FALSE(Do(action::Default, graphic));
    EXPECT_EQ(ResourceMenuChoice, action::Preview) << "the default action in its place";
    EXPECT_TRUE(windows.menus.empty());
    ASSERT_EQ(windows.previews.size(), 1u);
    const QImage& shown = windows.previews[0];
    EXPECT_EQ(shown.size(), QSize(64, 32));
    // Whole ARGB values are compared, so a preview that flattened or dropped alpha would fail
    // here.
    EXPECT_EQ(ImageQuadrants(shown), ExpectedQuadrants(true));
    EXPECT_EQ(graphic.tgPicture, png);

    // Nothing to show: the access error.
    windows = ScriptedActionWindows();
    Graphic empty;
    // An empty Graphic has the Preview item disabled in the pop-up, but the action can still be
    // called directly and has to answer with a message instead of an empty window.
    EXPECT_FALSE(Do(action::Preview, empty));
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].title, QStringLiteral("Access Error"));
    EXPECT_EQ(windows.messages[0].text, QStringLiteral("Could not preview data."));
    EXPECT_TRUE(windows.previews.empty());
}

TEST_F(GraphicActions, SeparatorsAndUnknownCodesDoNothing) {
    const Bytes png = QuadrantFile(8, 8, FIF_PNG);
    // 5, 9 and 13 are the separators, which take up codes of their own among the items; -1 and 100
    // belong to no item at all.
    for (const int32_t code : {5, 9, 13, -1, 100}) {
        windows = ScriptedActionWindows();
        Graphic graphic = PictureGraphic(png);
        EXPECT_FALSE(Do(code, graphic)) << code;
        EXPECT_EQ(graphic.tgPicture, png) << code;
        EXPECT_TRUE(NothingShown()) << code;
    }
    // A separator chosen from the pop-up, too.
    windows = ScriptedActionWindows();
    // Here one menu is shown by design, so NothingShown cannot be used and the remaining windows
    // are checked one by one.
    windows.menuAnswers.push_back(5);
    Graphic graphic = PictureGraphic(png);
    EXPECT_FALSE(Do(action::Popup, graphic));
    EXPECT_EQ(windows.menus.size(), 1u);
    EXPECT_TRUE(windows.messages.empty() && windows.questions.empty());
}

TEST_F(GraphicActions, CopyFillsBothClipboardsAndReportsNoChange) {
    const Bytes png = QuadrantFile(64, 64, FIF_PNG, 32);
    Graphic graphic = PictureGraphic(png);
    EXPECT_FALSE(Do(action::Copy, graphic));
    EXPECT_EQ(graphic.tgPicture, png);
    EXPECT_EQ(GraphicClipboard.tgKind, calvix::GraphicPicture);
    // The editor's own clipboard takes the encoded bytes unchanged, while the desktop clipboard
    // receives a decoded image, which is why the two are compared differently.
    EXPECT_EQ(GraphicClipboard.tgPicture, png);
    ASSERT_FALSE(windows.clipboard.isNull());
    EXPECT_EQ(ImageQuadrants(windows.clipboard), ExpectedQuadrants(true));

    // Neither a model nor an empty Graphic is copied, and Cut then clears nothing.
    for (Graphic other : {ModelGraphic(), Graphic()}) {
        // Without this reset GraphicClipboard would still hold the PNG copied above, and the check
        // for GraphicNone would fail.
        GraphicActionGlobals::Reset();
        windows = ScriptedActionWindows();
        const Graphic before = other;
        EXPECT_FALSE(Do(action::Copy, other));
        EXPECT_FALSE(Do(action::Cut, other));
        EXPECT_EQ(GraphicClipboard.tgKind, calvix::GraphicNone);
        EXPECT_TRUE(windows.clipboard.isNull());
        // No question means that Cut stopped at the failed copy and never reached the clear, so
        // nothing uncopied can be lost.
        EXPECT_TRUE(windows.questions.empty());
        EXPECT_EQ(other.tgKind, before.tgKind);
        EXPECT_EQ(other.tgModel, before.tgModel);
    }
}

TEST_F(GraphicActions, CutClearsOnlyWhenTheClearIsConfirmed) {
    const Bytes png = QuadrantFile(16, 16, FIF_PNG);
    for (const bool yes : {false, true}) {
        // Without the reset, the copy made in the first pass could satisfy the clipboard check of
        // the second.
        GraphicActionGlobals::Reset();
        windows = ScriptedActionWindows();
        windows.yesNoAnswers.push_back(yes);
        Graphic graphic = PictureGraphic(png);
        // Cut copies first and asks afterwards, so its result is exactly the answer to the
        // question: true only if the Graphic was cleared.
        EXPECT_EQ(Do(action::Cut, graphic), yes);
        ASSERT_EQ(windows.questions.size(), 1u);
        EXPECT_EQ(windows.questions[0].title, QStringLiteral("Clear Image"));
        EXPECT_EQ(windows.questions[0].text, QStringLiteral("Are you sure you want to clear this image?"));
        EXPECT_EQ(graphic.tgKind, yes ? calvix::GraphicNone : calvix::GraphicPicture);
        // The kind and the bytes must go together; a Graphic of kind GraphicNone that still held
        // bytes would be half cleared.
        EXPECT_EQ(graphic.tgPicture.empty(), yes);
        // Copied either way.
        EXPECT_EQ(GraphicClipboard.tgPicture, png);
        EXPECT_FALSE(windows.clipboard.isNull());
    }
    // Clear alone asks the same.
    windows = ScriptedActionWindows();
    windows.yesNoAnswers.push_back(true);
    // A model, which Cut leaves alone because it cannot be copied, can still be cleared.
    Graphic graphic = ModelGraphic();
    EXPECT_TRUE(Do(action::Clear, graphic));
    EXPECT_EQ(graphic.tgKind, calvix::GraphicNone);
    EXPECT_TRUE(graphic.tgModel.empty());
}

TEST_F(GraphicActions, PasteTakesTheCopiedPictureFirstAndChecksTheBox) {
    const Bytes png = QuadrantFile(64, 64, FIF_PNG, 32);
    Graphic source = PictureGraphic(png);
    // Fills both clipboards with the 64x64 picture; the desktop one is then overwritten so that
    // the two differ.
    Do(action::Copy, source);
    // Another program's newer picture on the desktop clipboard.
    windows.clipboard = QImage(32, 32, QImage::Format_ARGB32);
    // One flat colour, so a paste taken from the wrong clipboard would give four equal quadrants
    // instead of the expected ones.
    windows.clipboard.fill(0xFF123456u);

    Graphic box;
    ASSERT_TRUE(Do(action::Paste, box));
    EXPECT_EQ(box.tgKind, calvix::GraphicPicture);
    EXPECT_EQ(FormatOf(box.tgPicture), FIF_PNG);
    // The alpha of the 32-bit source survives, unlike in a paste from the desktop clipboard.
    EXPECT_EQ(QuadrantPixels(box.tgPicture), ExpectedQuadrants(true));
    EXPECT_TRUE(windows.messages.empty());

    // Into a box of another size.
    Graphic door = PictureGraphic(QuadrantFile(256, 256, FIF_PNG));
    // The door is already 256x256, so the size complaint can only concern the 64x64 picture being
    // pasted. These bytes show that the refusal leaves the old picture in place.
    const Bytes doorBytes = door.tgPicture;
    EXPECT_FALSE(Do(action::Paste, door, 256, 256));
    EXPECT_EQ(door.tgPicture, doorBytes);
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].title, QStringLiteral("Size Error"));
    // A pasted picture has no file path, so the text starts with the word Image where an import
    // from a file puts the path.
    EXPECT_EQ(windows.messages[0].text,
              QStringLiteral("Image has the wrong dimensions.\r\n\r\nCurrent: 64x64\r\nRequired: 256x256"));
}

TEST_F(GraphicActions, PasteFromTheDesktopClipboardDropsAlpha) {
    windows.clipboard = QImage(32, 16, QImage::Format_ARGB32);
    // Half-transparent on purpose. The colour must come out as 0x336699: had the alpha been
    // multiplied in, red 0x33 would be stored as about 51 * 128 / 255, or 0x1A.
    windows.clipboard.fill(0x80336699u);
    Graphic box;
    // The desktop image is used only because GraphicClipboard is empty here; a copied picture
    // would come first. The required 32x16 equals the image, so no size message appears.
    ASSERT_TRUE(Do(action::Paste, box, 32, 16));
    const Bitmap stored = LoadPicture(box.tgPicture);
    ASSERT_TRUE(stored);
    EXPECT_EQ(FormatOf(box.tgPicture), FIF_PNG);
    EXPECT_EQ(stored.BitsPerPixel(), 24);
    EXPECT_EQ(stored.Width(), 32);
    // The mask leaves only the colour to compare, as a 24-bit picture has no alpha of its own.
    EXPECT_EQ(PixelAt(stored.get(), 5, 5) & 0xFFFFFFu, 0x336699u);

    // Nothing anywhere to paste.
    windows = ScriptedActionWindows();
    // The new windows hold no image and GraphicClipboard is still empty, so both sources fail and
    // the box must stay as it was.
    Graphic other;
    EXPECT_FALSE(Do(action::Paste, other));
    EXPECT_EQ(other.tgKind, calvix::GraphicNone);
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].title, QStringLiteral("Read Error"));
    EXPECT_EQ(windows.messages[0].text, QStringLiteral("Image provided could not be properly opened."));
}

TEST_F(GraphicActions, ExportNamesTheFileByTheFilterAndSavesThatFormat) {
    // A 32-bit picture, which neither JPEG nor GIF saves as it is.
    const Graphic graphic = PictureGraphic(QuadrantFile(64, 32, FIF_PNG, 32));
    struct Case {
        const char* name;
        // Counts from 1 in the order of the filter string: 1 BMP, 2 PNG, 3 JPEG, 4 GIF, 5 TIFF, 6
        // TARGA. The filter decides the format, not the name typed.
        int32_t filterIndex;
        // The extension is added unless the name already ends in one of the chosen format, in any
        // case. With filter 1 "pic.png" becomes "pic.png.bmp", while with filter 3 both
        // "photo.jpeg" and "PHOTO.JPG" are kept.
        const char* written;
        FREE_IMAGE_FORMAT format;
        int tolerance;  // per channel, for the lossy formats
    };
    const std::vector<Case> cases{
        {"photo.jpeg", 3, "photo.jpeg", FIF_JPEG, 12}, {"photo", 3, "photo.jpg", FIF_JPEG, 12},
        {"PHOTO.JPG", 3, "PHOTO.JPG", FIF_JPEG, 12},   {"pic", 1, "pic.bmp", FIF_BMP, 0},
        {"pic.png", 1, "pic.png.bmp", FIF_BMP, 0},      {"pic.PNG", 2, "pic.PNG", FIF_PNG, 0},
        {"anim", 4, "anim.gif", FIF_GIF, 8},            {"scan", 5, "scan.tif", FIF_TIFF, 0},
        {"shot", 6, "shot.tga", FIF_TARGA, 0},          {"photo.jpeg", 2, "photo.jpeg.png", FIF_PNG, 0},
    };
    const QString filters = QStringLiteral(
        "Windows Bitmap (*.bmp)|*.bmp|Portable Network Graphic (*.png)|*.png|JPEG (*.jpg)|*.jpg|Graphics "
        "Interchange Format (*.gif)|*.gif|Tagged Image File Format (*.tif)|*.tif|Truevision TARGA (*.tga)|*.tga");
    for (const Case& c : cases) {
        windows = ScriptedActionWindows();
        windows.fileAnswers.push_back({Path(QString::fromLatin1(c.name)), c.filterIndex});
        Graphic exported = graphic;
        // False although a file is written, because an export leaves the Graphic unchanged.
        EXPECT_FALSE(Do(action::Export, exported)) << c.name;
        EXPECT_EQ(exported.tgPicture, graphic.tgPicture);
        EXPECT_TRUE(windows.messages.empty()) << c.name << " " << c.filterIndex;
        ASSERT_EQ(windows.dialogs.size(), 1u);
        EXPECT_TRUE(windows.dialogs[0].save);
        EXPECT_EQ(windows.dialogs[0].title, QStringLiteral("Export Graphic"));
        EXPECT_EQ(windows.dialogs[0].filters, filters);
        const QString written = Path(QString::fromLatin1(c.written));
        const Bytes bytes = ReadFile(written);
        ASSERT_FALSE(bytes.empty()) << c.written;
        // The format is detected from the bytes, so PNG data under a .bmp name would be caught.
        EXPECT_EQ(FormatOf(bytes), c.format) << c.written;
        const std::vector<uint32_t> pixels = QuadrantPixels(bytes);
        const std::vector<uint32_t> expected = ExpectedQuadrants(true);
        // Stops the test here if the file could not be decoded into four samples, before the loop
        // indexes them.
        ASSERT_EQ(pixels.size(), 4u) << c.written;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_TRUE(Near(pixels[i], expected[i], c.tolerance))
                << c.written << " quadrant " << i << ": " << std::hex << pixels[i];
        // Removed so that a later row cannot read this row's file: where the file system ignores
        // case, "photo.jpg" and "PHOTO.JPG" are the same file.
        QFile::remove(written);
    }
}

TEST_F(GraphicActions, AModelIsExportedAsItsXData) {
    const Graphic model = ModelGraphic();
    // The rule for pictures applies to models too: ".x" is added unless it is there in any case,
    // so "car.fbx" becomes "car.fbx.x" and no conversion to another model format is suggested.
    for (const auto& [name, written] : std::vector<std::pair<const char*, const char*>>{
             {"car", "car.x"}, {"car.X", "car.X"}, {"car.fbx", "car.fbx.x"}}) {
        windows = ScriptedActionWindows();
        windows.fileAnswers.push_back({Path(QString::fromLatin1(name)), 1});
        Graphic graphic = model;
        EXPECT_FALSE(Do(action::Export, graphic));
        ASSERT_EQ(windows.dialogs.size(), 1u);
        EXPECT_EQ(windows.dialogs[0].filters, QStringLiteral("3D Model (*.x)|*.x"));
        // The stored bytes are written as they are. ModelGraphic holds no mesh, so an export that
        // first had to read the model could not produce them.
        EXPECT_EQ(ReadFile(Path(QString::fromLatin1(written))), model.tgModel) << written;
        EXPECT_TRUE(windows.messages.empty());
    }
}

TEST_F(GraphicActions, AFailedSaveIsAWriteErrorAndACancelWritesNothing) {
    // The folder of the target is a regular file.
    WriteFile(QStringLiteral("folder"), Bytes{1});
    // Nothing can be created below a regular file, so the save fails. The name has no extension,
    // which lets the message show that the full name was tried.
    const QString target = Path(QStringLiteral("folder/pic"));
    for (Graphic graphic : {PictureGraphic(QuadrantFile(8, 8, FIF_PNG)), ModelGraphic()}) {
        windows = ScriptedActionWindows();
        // Index 2 selects PNG for the picture. A model has a single filter, and it gets ".x"
        // whatever index comes back.
        windows.fileAnswers.push_back({target, 2});
        const Graphic before = graphic;
        EXPECT_FALSE(Do(action::Export, graphic));
        EXPECT_EQ(graphic.tgPicture, before.tgPicture);
        ASSERT_EQ(windows.messages.size(), 1u);
        EXPECT_EQ(windows.messages[0].title, QStringLiteral("Write Error"));
        const QString extension =
            graphic.tgKind == calvix::GraphicModel ? QStringLiteral(".x") : QStringLiteral(".png");
        EXPECT_EQ(windows.messages[0].text, target + extension + QStringLiteral(" could not be saved to correctly."));
    }
    // Picture bytes that are no picture cannot be saved either.
    windows = ScriptedActionWindows();
    windows.fileAnswers.push_back({Path(QStringLiteral("junk")), 1});
    // The kind says picture, so the export gets as far as the dialog, and the failure comes only
    // when the three bytes have to be converted.
    Graphic junk = PictureGraphic(Bytes{1, 2, 3});
    EXPECT_FALSE(Do(action::Export, junk));
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].title, QStringLiteral("Write Error"));
    // The check is for the name with its extension, since that is the file a failed save might
    // have left behind.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("junk.bmp"))));

    windows = ScriptedActionWindows();
    // No file answer is queued, which the windows treat as a cancelled dialog: it is shown once
    // and no message follows.
    Graphic graphic = PictureGraphic(QuadrantFile(8, 8, FIF_PNG));
    EXPECT_FALSE(Do(action::Export, graphic));
    EXPECT_EQ(windows.dialogs.size(), 1u);
    EXPECT_TRUE(windows.messages.empty());
    // Covers every export in this test at once: the regular file written at the start must still
    // be the only file in its directory.
    EXPECT_EQ(QFileInfo(Path(QStringLiteral("folder"))).dir().entryList(QDir::Files),
              QStringList{QStringLiteral("folder")});
}

}  // namespace
}  // namespace tk::test
