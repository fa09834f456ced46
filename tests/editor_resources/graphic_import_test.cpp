// The Replace dialog and the import of picture and model files: the size
// rules of the box, the stored forms, the files that are refused, models.

#include "graphic_action_fixture.h"

#include "editor/resources/module/graphic_import.h"
#include "support/cube_model.h"

namespace tk::test {
namespace {


// A Graphic a failed import must leave as it is.
Graphic Before() {
    // Holds picture and model bytes together, which no successful import leaves behind. A failed
    // import that touches either one shows up, and a successful one must clear the kind it does
    // not store. The bytes are no real picture and are only ever compared.
    Graphic graphic = PictureGraphic(Bytes{1, 2, 3, 4});
    graphic.tgModel = {9, 8};
    return graphic;
}

void ExpectUnchanged(const Graphic& graphic) {
    const Graphic before = Before();
    EXPECT_EQ(graphic.tgKind, before.tgKind);
    EXPECT_EQ(graphic.tgPicture, before.tgPicture);
    EXPECT_EQ(graphic.tgModel, before.tgModel);
}

// An 8-bit picture of the four quadrant colours, exactly, for GIF.
Bitmap PalettePicture(int32_t width, int32_t height) {
    // At 8 bits each pixel is an index into the palette, so a GIF can be saved without reducing
    // colours and the comparison can be exact. Only entries 0 to 3 are used.
    Bitmap bitmap(FreeImage_Allocate(width, height, 8));
    RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
    for (int i = 0; i < 4; ++i) {
        // The cast keeps the low 8 bits, so after a shift by 16 just the red byte remains; the
        // alpha byte is cut off.
        palette[i].rgbRed = BYTE(QuadrantColors[i] >> 16);
        palette[i].rgbGreen = BYTE(QuadrantColors[i] >> 8);
        palette[i].rgbBlue = BYTE(QuadrantColors[i]);
    }
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // The lower half adds 2 and the right half adds 1. In a 64x32 picture the pixel
            // (40,20) gets 2 + 1 = 3, the bottom right colour.
            BYTE index = BYTE((y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1));
            // FreeImage counts rows from the bottom while y counts from the top, so row 0 of a
            // picture 32 high is written to row 31.
            FreeImage_SetPixelIndex(bitmap.get(), unsigned(x), unsigned(height - 1 - y), &index);
        }
    return bitmap;
}

class GraphicImport : public GraphicActionTest {
protected:
    // Queues the answer of the dialog and performs the action in one step, so new windows have to
    // be assigned before the call. Filter 1 is the image filter and 2 the model filter, where that
    // is offered.
    bool Replace(const QString& path, Graphic& graphic, int32_t width = 0, int32_t height = 0, int32_t flags = 0,
                 int32_t filterIndex = 1) {
        windows.fileAnswers.push_back({path, filterIndex});
        return DoGraphicAction(windows, resource_action::Replace, graphic, width, height, flags);
    }
};

TEST_F(GraphicImport, TheSizeRulesOfTheBox) {
    const QString tooLarge = QStringLiteral(" has dimensions that is too large for most video cards.\r\n\r\n");
    struct Case {
        int32_t width, height, requiredWidth, requiredHeight, flags;
        // It also steers the loop: a Size Warning is a question with an answer, any other title is
        // a plain message, and an empty one means silence.
        const char* title;  // of the message or question, "" for none
        QString text;       // after the file's path
        bool yes;           // the answer to the question
        bool changed;
    };
    const QString warning = QStringLiteral(
        " provided has dimensions that are not an exponent of 2, which often result in distorted images within the "
        "engine. We encourage one to use graphics with dimensions from the following numbers: 2, 4, 8, 16, 32, 64, "
        "128, 256, 512, 1024, 2048. Would you like to proceed anyway?");
    // A required size replaces the general rules: 300x100 passes silently where 300x100 is
    // required, and 200x200 in a 256x256 box is an error, not a question. GraphicNoSizeLimits
    // lifts the maximum of 2048 and the rule of powers of 2, but not a required size, as the last
    // row shows. 1x1 is questioned because the accepted sizes start at 2.
    const std::vector<Case> cases{
        {1, 1, 0, 0, 0, "Size Warning", warning, false, false},
        {1, 1, 0, 0, 0, "Size Warning", warning, true, true},
        {2, 2048, 0, 0, 0, "", {}, false, true},
        {2048, 2048, 0, 0, 0, "", {}, false, true},
        {2049, 16, 0, 0, 0, "Size Error", tooLarge + QStringLiteral("Current: 2049x16\r\nMaximum: 2048x2048"), false,
         false},
        {2049, 16, 0, 0, GraphicNoSizeLimits, "", {}, false, true},
        {100, 30, 0, 0, GraphicNoSizeLimits, "", {}, false, true},
        {128, 128, 256, 256, 0, "Size Error",
         QStringLiteral(" has the wrong dimensions.\r\n\r\nCurrent: 128x128\r\nRequired: 256x256"), false, false},
        {200, 200, 256, 256, 0, "Size Error",
         QStringLiteral(" has the wrong dimensions.\r\n\r\nCurrent: 200x200\r\nRequired: 256x256"), false, false},
        {300, 100, 300, 100, 0, "", {}, false, true},
        {200, 200, 256, 256, GraphicNoSizeLimits, "Size Error",
         QStringLiteral(" has the wrong dimensions.\r\n\r\nCurrent: 200x200\r\nRequired: 256x256"), false, false},
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height) + " in " +
                                  std::to_string(c.requiredWidth) + "x" + std::to_string(c.requiredHeight) +
                                  " flags " + std::to_string(c.flags) + (c.yes ? " yes" : "");
        windows = ScriptedActionWindows();
        const Bytes png = QuadrantFile(c.width, c.height, FIF_PNG);
        const QString path = WriteFile(QStringLiteral("size.png"), png);
        // Only rows that expect the question get an answer, so a question asked anywhere else
        // finds none queued.
        if (QString::fromLatin1(c.title) == QStringLiteral("Size Warning")) windows.yesNoAnswers.push_back(c.yes);
        Graphic graphic = Before();
        EXPECT_EQ(Replace(path, graphic, c.requiredWidth, c.requiredHeight, c.flags), c.changed) << label;
        if (c.changed) {
            EXPECT_EQ(graphic.tgKind, calvix::GraphicPicture) << label;
            EXPECT_EQ(graphic.tgPicture, png) << label << ": a PNG file is stored as it is";
            // The old model bytes must go, or the Graphic would hold two kinds of data at once.
            EXPECT_TRUE(graphic.tgModel.empty()) << label;
        } else {
            ExpectUnchanged(graphic);
        }
        const QString title = QString::fromLatin1(c.title);
        if (title == QStringLiteral("Size Warning")) {
            EXPECT_TRUE(windows.messages.empty()) << label;
            ASSERT_EQ(windows.questions.size(), 1u) << label;
            EXPECT_EQ(windows.questions[0].title, title);
            EXPECT_EQ(windows.questions[0].text, path + c.text) << label;
        } else if (!title.isEmpty()) {
            // A size that breaks a hard limit is only reported; the designer is not offered a way
            // to proceed.
            EXPECT_TRUE(windows.questions.empty()) << label;
            ASSERT_EQ(windows.messages.size(), 1u) << label;
            // A wrong size is reported as information; the error icon is used when an edit file
            // cannot be created.
            EXPECT_EQ(windows.messages[0].icon, MessageIcon::Information);
            EXPECT_EQ(windows.messages[0].title, title) << label;
            EXPECT_EQ(windows.messages[0].text, path + c.text) << label;
        } else {
            EXPECT_TRUE(windows.messages.empty()) << label;
            EXPECT_TRUE(windows.questions.empty()) << label;
        }
    }
}

TEST_F(GraphicImport, JpegAndPngAreKeptAsTheyAreOtherPicturesBecomePng) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool keptAsIs;
    };
    // The mixed case in some names shows that the extension is recognised in any case. The GIF
    // comes from the palette picture because its colours are compared exactly below.
    const std::vector<Case> cases{
        {"PHOTO.JPG", QuadrantFile(64, 32, FIF_JPEG), true},
        {"plain.png", QuadrantFile(64, 32, FIF_PNG, 32), true},
        {"anim.gif", SavePicture(PalettePicture(64, 32).get(), FIF_GIF), false},
        {"shot.tga", QuadrantFile(64, 32, FIF_TARGA), false},
        {"scan.TIF", QuadrantFile(64, 32, FIF_TIFF, 32), false},
        {"paint.bmp", QuadrantFile(64, 32, FIF_BMP), false},
    };
    for (const Case& c : cases) {
        windows = ScriptedActionWindows();
        Graphic graphic = Before();
        ASSERT_TRUE(Replace(WriteFile(QString::fromLatin1(c.name), c.bytes), graphic)) << c.name;
        EXPECT_TRUE(windows.messages.empty()) << c.name;
        EXPECT_EQ(graphic.tgKind, calvix::GraphicPicture) << c.name;
        EXPECT_TRUE(graphic.tgModel.empty()) << c.name;
        // An upper bound of -1 means no textures, so nothing of a model remains beside the new
        // picture.
        EXPECT_EQ(graphic.tgModelTextureUBound(), -1) << c.name;
        if (c.keptAsIs) {
            EXPECT_EQ(graphic.tgPicture, c.bytes) << c.name << " is stored byte for byte";
            continue;
        }
        EXPECT_EQ(FormatOf(graphic.tgPicture), FIF_PNG) << c.name;
        // The expected alpha follows from the source file: the 32-bit TIFF must keep it in the
        // PNG, while the others have none to keep.
        const bool alpha = LoadPicture(c.bytes).BitsPerPixel() == 32;
        EXPECT_EQ(QuadrantPixels(graphic.tgPicture), ExpectedQuadrants(alpha)) << c.name;
    }
}

TEST_F(GraphicImport, AFileWhoseContentOrNameIsNoPictureIsNotLoaded) {
    const Bytes bmp = QuadrantFile(16, 16, FIF_BMP);
    // Name and content both have to fit: valid BMP bytes are refused under a .png name, an unknown
    // extension or none. The broken file ends after 20 bytes, within the BMP headers.
    const std::vector<std::pair<QString, Bytes>> cases{
        {QStringLiteral("picture.png"), bmp},
        {QStringLiteral("picture.dat"), bmp},
        {QStringLiteral("picture"), bmp},
        {QStringLiteral("broken.png"), Bytes(bmp.begin(), bmp.begin() + 20)},
        {QStringLiteral("empty.bmp"), Bytes{}},
    };
    for (const auto& [name, bytes] : cases) {
        windows = ScriptedActionWindows();
        const QString path = WriteFile(name, bytes);
        Graphic graphic = Before();
        EXPECT_FALSE(Replace(path, graphic)) << name.toStdString();
        ExpectUnchanged(graphic);
        ASSERT_EQ(windows.messages.size(), 1u) << name.toStdString();
        EXPECT_EQ(windows.messages[0].title, QStringLiteral("Read Error"));
        EXPECT_EQ(windows.messages[0].text, path + QStringLiteral(" provided could not be properly opened."));
    }
    windows = ScriptedActionWindows();
    Graphic graphic = Before();
    // The file was never written, so this is the case of a name typed into the dialog that does
    // not exist.
    EXPECT_FALSE(Replace(Path(QStringLiteral("missing.png")), graphic));
    ExpectUnchanged(graphic);
    EXPECT_EQ(windows.messages.size(), 1u);
}

TEST_F(GraphicImport, AModelFileIsStoredAsXDataWithoutItsMesh) {
    ModelReaders readers;
    const QByteArray cube = CubeXModel();
    // Chosen with the image filter, so the extension alone makes it a model, here in upper case.
    const QString path = WriteFile(QStringLiteral("car.X"), Bytes(cube.begin(), cube.end()));
    Graphic graphic = Before();
    // No size rule applies to a model, whatever the box requires.
    ASSERT_TRUE(Replace(path, graphic, 256, 256));
    // The cube was accepted although the box requires 256x256, and without any message about
    // sizes.
    EXPECT_TRUE(windows.messages.empty());
    EXPECT_EQ(graphic.tgKind, calvix::GraphicModel);
    EXPECT_TRUE(graphic.tgPicture.empty());
    // Reading the file creates a mesh; it has to be released again so that only the bytes are
    // stored.
    EXPECT_EQ(graphic.tgMesh, 0u) << "no mesh stays attached";
    // Also guards the next check, which reads the first four bytes of the data.
    ASSERT_GT(graphic.tgModel.size(), 16u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(graphic.tgModel.data()), 4), QByteArray("xof "));
    // The stored data reads as a model again.
    Graphic again;
    // The import reports success as -1. The data is written to a file first because the import
    // takes a file name.
    EXPECT_EQ(calvix::ModelImport(QFile::encodeName(WriteFile(QStringLiteral("again.x"), graphic.tgModel)).constData(),
                                  again),
              -1);
    // Unlike the Replace action, a direct import leaves its mesh attached to the Graphic, so the
    // test has to release it.
    calvix::ModelUnload(again);
    // The conversion to X data passes through a file in the user folder, which must be gone by
    // now.
    EXPECT_TRUE(UserFiles().isEmpty()) << UserFiles().join(QLatin1Char(' ')).toStdString();
}

TEST_F(GraphicImport, TheModelFilterMakesAnyFileAModel) {
    ModelReaders readers;
    // The model filter exists only with this option and GraphicModelsAllowed together; without
    // both, index 2 would not stand for models.
    ModelImportEnabled = true;
    const QByteArray cube = CubeXModel();
    // Under the image filter a .dat file is refused, so success here is due to the chosen filter
    // alone.
    const QString path = WriteFile(QStringLiteral("cube.dat"), Bytes(cube.begin(), cube.end()));
    Graphic graphic = Before();
    ASSERT_TRUE(Replace(path, graphic, 0, 0, GraphicModelsAllowed, 2));
    EXPECT_EQ(graphic.tgKind, calvix::GraphicModel);
    EXPECT_TRUE(windows.messages.empty());
}

TEST_F(GraphicImport, AModelThatCannotBeReadOrStoredChangesNothing) {
    ModelReaders readers;
    const QByteArray cube = CubeXModel();
    // The extension sends this file to the model readers, and its content then makes them fail.
    const QString bad = WriteFile(QStringLiteral("bad.obj"), Bytes{'f', ' ', 'x', '\n', 0, 1});
    const QString good = WriteFile(QStringLiteral("cube.x"), Bytes(cube.begin(), cube.end()));
    Graphic graphic = Before();
    EXPECT_FALSE(Replace(bad, graphic));
    ExpectUnchanged(graphic);
    // The user folder holds the model between its export and its read-back.
    UserFolder = Path(QStringLiteral("no such folder"));
    // The cube itself can be read, but its X data cannot be written to a folder that does not
    // exist. The import must fail as a whole and not keep a half-converted model.
    EXPECT_FALSE(Replace(good, graphic));
    ExpectUnchanged(graphic);
    ASSERT_EQ(windows.messages.size(), 2u);
    EXPECT_EQ(windows.messages[0].text, bad + QStringLiteral(" provided could not be properly opened."));
    EXPECT_EQ(windows.messages[1].title, QStringLiteral("Read Error"));
    // Names the file the designer chose, not the file in the user folder where the step really
    // failed.
    EXPECT_EQ(windows.messages[1].text, good + QStringLiteral(" provided could not be properly opened."));
}

TEST_F(GraphicImport, TheModelFilterIsOfferedWithTheOptionWhereTheBoxTakesModels) {
    // The leading bar joins the model filter to the image filter as a second pair, which gives it
    // index 2.
    const QString withModels = ImageImportFilter + QStringLiteral(
                                                       "|3D Model (*.fbx;*.dxf;*.3ds;*.obj;*.dae;*.x)|*.fbx;*.dxf;"
                                                       "*.3ds;*.obj;*.dae;*.x");
    for (const bool option : {false, true})
        for (const int32_t flags : {0, GraphicModelsAllowed, GraphicModelsAllowed | GraphicNoSizeLimits}) {
            windows = ScriptedActionWindows();
            // Set in each pass, since replacing the windows does not reset this global.
            ModelImportEnabled = option;
            Graphic graphic = Before();
            // Cancelled: nothing changes and nothing is said.
            EXPECT_FALSE(DoGraphicAction(windows, resource_action::Replace, graphic, 0, 0, flags));
            ExpectUnchanged(graphic);
            EXPECT_TRUE(windows.messages.empty());
            ASSERT_EQ(windows.dialogs.size(), 1u);
            const auto& dialog = windows.dialogs[0];
            EXPECT_FALSE(dialog.save);
            EXPECT_EQ(dialog.title, QStringLiteral("Replace Graphic"));
            // The dialog is opened with 0, meaning no filter is preselected, while the answers
            // count from 1.
            EXPECT_EQ(dialog.filterIndex, 0);
            // Both conditions are needed. The flag is tested as a single bit, so it also counts
            // when combined with GraphicNoSizeLimits.
            const bool offered = option && (flags & GraphicModelsAllowed) != 0;
            EXPECT_EQ(dialog.filters, offered ? withModels : ImageImportFilter)
                << "option " << option << " flags " << flags;
        }
    EXPECT_EQ(ImageImportFilter,
              QStringLiteral("Image (*.bmp;*.png;*.jpg;*.gif;*.tif;*.tga)|*.bmp;*.png;*.jpg;*.gif;*.tif;*.tga"));
}

TEST_F(GraphicImport, ModelFilesAreKnownByTheirExtensionInAnyCase) {
    for (const char* name : {"a.fbx", "b.DXF", "c.3ds", "d.Obj", "e.dae", "car.X", "f.x"})
        EXPECT_TRUE(IsModelFileName(QString::fromLatin1(name))) << name;
    // Only the last extension counts, and it must match in full: "a.fbx.png" is a picture name,
    // "a.xx" is no ".x", and "x" has no extension at all.
    for (const char* name : {"a.png", "box", "a.xx", "x", "a.fbx.png"})
        EXPECT_FALSE(IsModelFileName(QString::fromLatin1(name))) << name;
}

}  // namespace
}  // namespace tk::test
