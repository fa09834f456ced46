// The round trip through an outside editor: the edit file handed over,
// what comes back, going back in after a refused read-back, and no edit
// file left behind.

#include "graphic_action_fixture.h"

#include "editor/resources/module/graphic_editing.h"
#include "support/cube_model.h"

#include <QFileInfo>

namespace tk::test {
namespace {

namespace action = resource_action;

// Only compared with the path recorded for a run. The editor callback of the scripted windows
// plays the program's part, so nothing needs to exist at this path.
const QString Program = QStringLiteral("/opt/paint/bin/paint");

class GraphicEditing : public GraphicActionTest {
protected:
    void SetUp() override {
        GraphicActionTest::SetUp();
        // Set after the base set-up, so nothing done there can overwrite it.
        GraphicEditorPath = Program;
    }
    // Flags are always 0, so the size rules stay in force when the file is read back, even where
    // no size is required.
    bool Edit(Graphic& graphic, bool alpha = false, int32_t width = 0, int32_t height = 0) {
        return DoGraphicAction(windows, alpha ? action::EditWithAlpha : action::Edit, graphic, width, height, 0);
    }
    // The outside editor saves these bytes, one run after another.
    void EditorSaves(std::vector<Bytes> saves) {
        // The callback owns the saves and counts its runs, so it lives and dies with the windows
        // and has to be installed after they are replaced. A run beyond the last save fails the
        // test before anything is indexed.
        windows.editor = [saves = std::move(saves), run = size_t(0)](const QString& file) mutable {
            ASSERT_LT(run, saves.size());
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            const Bytes& bytes = saves[run++];
            // Empty bytes are allowed: the file has been truncated on opening and simply stays
            // empty.
            out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        };
    }
    // The reference points into windows.editorRuns, so it must not be used after the windows are
    // replaced or the editor runs again.
    const ScriptedActionWindows::EditorRun& OnlyRun() {
        EXPECT_EQ(windows.editorRuns.size(), 1u);
        return windows.editorRuns.front();
    }
    static void ExpectInUserFolder(const QString& file, const char* suffix) {
        // Compares the parent directory of the file, so an edit file in a subfolder of the user
        // folder would fail as well.
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(UserFolder).absoluteFilePath()) << file.toStdString();
        EXPECT_TRUE(file.endsWith(QString::fromLatin1(suffix))) << file.toStdString() << " is no " << suffix;
    }
};

TEST_F(GraphicEditing, APictureIsHandedOverByItsStoredType) {
    struct Case {
        const char* name;
        Bytes stored;
        bool alpha;
        const char* suffix;
        // False where the picture has to be converted first: a 24-bit PNG goes out as BMP, and a
        // picture edited with alpha that is not yet a 32-bit PNG goes out as one.
        bool storedBytes;  // the file holds the stored bytes as they are
        FREE_IMAGE_FORMAT handed;
        int32_t handedBits;
    };
    const Bytes png24 = QuadrantFile(64, 32, FIF_PNG, 24);
    const Bytes png32 = QuadrantFile(64, 32, FIF_PNG, 32);
    const Bytes jpeg = QuadrantFile(64, 32, FIF_JPEG);
    const Bytes bmp = QuadrantFile(64, 32, FIF_BMP);
    // GIF stores palette pictures only, so the colours are reduced to 8 bits first. They may shift
    // in doing so, which is why the pixel check below leaves this row out.
    const Bytes gif = SavePicture(Bitmap(FreeImage_ColorQuantize(QuadrantPicture(64, 32).get(), FIQ_WUQUANT)).get(),
                                  FIF_GIF);
    const Bytes tiff = QuadrantFile(64, 32, FIF_TIFF);
    const std::vector<Case> cases{
        {"24-bit PNG", png24, false, ".bmp", false, FIF_BMP, 24},
        {"32-bit PNG", png32, false, ".png", true, FIF_PNG, 32},
        {"JPEG", jpeg, false, ".jpg", true, FIF_JPEG, 24},
        {"BMP", bmp, false, ".bmp", true, FIF_BMP, 24},
        {"GIF", gif, false, ".gif", true, FIF_GIF, 8},
        {"TIFF", tiff, false, ".tif", true, FIF_TIFF, 24},
        {"JPEG with alpha", jpeg, true, ".png", false, FIF_PNG, 32},
        {"24-bit PNG with alpha", png24, true, ".png", false, FIF_PNG, 32},
    };
    for (const Case& c : cases) {
        windows = ScriptedActionWindows();
        Graphic graphic = PictureGraphic(c.stored);
        // The designer leaves without saving: the same picture is read back.
        EXPECT_TRUE(Edit(graphic, c.alpha)) << c.name;
        // With no editor callback set, the file is read back just as it was handed over, and that
        // still counts as a change.
        const auto& run = OnlyRun();
        EXPECT_EQ(run.program, Program) << c.name;
        ExpectInUserFolder(run.file, c.suffix);
        // Content and suffix are checked separately, because the program started relies on the
        // suffix while the read-back must match the content.
        EXPECT_EQ(FormatOf(run.bytes), c.handed) << c.name;
        EXPECT_EQ(LoadPicture(run.bytes).BitsPerPixel(), c.handedBits) << c.name;
        if (c.storedBytes) {
            EXPECT_EQ(run.bytes, c.stored) << c.name;
        }
        EXPECT_TRUE(windows.messages.empty()) << c.name;
        EXPECT_EQ(graphic.tgKind, calvix::GraphicPicture);
        // JPEG and PNG files come back as they are, the others as PNG.
        const FREE_IMAGE_FORMAT back = c.handed == FIF_JPEG ? FIF_JPEG : FIF_PNG;
        // What counts is the file handed over, not what was stored before: a JPEG edited with
        // alpha went out as PNG and so stays PNG afterwards.
        EXPECT_EQ(FormatOf(graphic.tgPicture), back) << c.name;
        // Equal bytes can be expected only if neither direction encodes anything, which holds for
        // the plain JPEG and the 32-bit PNG.
        if (c.handed == FIF_JPEG || (c.handed == FIF_PNG && c.storedBytes)) {
            EXPECT_EQ(graphic.tgPicture, c.stored) << c.name;
        } else if (c.stored != jpeg && c.stored != gif) {
            // Reached by the rows that were converted without loss. The sources have 24 bits, so
            // opaque quadrants are expected even after editing with alpha. Both JPEG rows and the
            // GIF are left out, as their encoding may already have altered the colours.
            EXPECT_EQ(QuadrantPixels(graphic.tgPicture), ExpectedQuadrants(false)) << c.name;
        }
        EXPECT_TRUE(UserFiles().isEmpty()) << c.name;
    }
}

TEST_F(GraphicEditing, WhatTheEditorSavedIsStored) {
    Graphic graphic = PictureGraphic(QuadrantFile(64, 64, FIF_PNG, 24));
    // Smaller than the original and mirrored, so neither its size nor its colours can be mistaken
    // for the picture that was handed over.
    const Bitmap repainted = QuadrantPicture(32, 32);
    FreeImage_FlipHorizontal(repainted.get());
    // Saved as BMP because a 24-bit PNG is handed over in a .bmp file, and content that disagrees
    // with the extension is refused.
    EditorSaves({SavePicture(repainted.get(), FIF_BMP)});
    ASSERT_TRUE(Edit(graphic));
    EXPECT_EQ(FormatOf(graphic.tgPicture), FIF_PNG);
    const Bitmap stored = LoadPicture(graphic.tgPicture);
    ASSERT_EQ(stored.Width(), 32);
    // Mirroring swaps left and right: the top left now shows colour 1, formerly top right, and the
    // bottom right shows colour 2, formerly bottom left. Alpha is forced to 255 because the stored
    // picture reads as opaque.
    EXPECT_EQ(PixelAt(stored.get(), 4, 4), QuadrantColors[1] | 0xFF000000u);
    EXPECT_EQ(PixelAt(stored.get(), 28, 28), QuadrantColors[2]);
    EXPECT_TRUE(UserFiles().isEmpty());
}

TEST_F(GraphicEditing, AnEmptyBoxGetsANewPictureOfItsSize) {
    struct Case {
        bool alpha;
        int32_t width, height;  // required
        // The required size if there is one, otherwise 256.
        int32_t side;           // of the new picture
        const char* suffix;
        // Opaque magenta for a plain picture, fully transparent black for one with alpha.
        uint32_t pixel;
        int32_t bits;
    };
    const std::vector<Case> cases{
        {false, 32, 32, 32, ".bmp", 0xFFFF00FFu, 24},
        {true, 32, 32, 32, ".png", 0x00000000u, 32},
        {false, 0, 0, 256, ".bmp", 0xFFFF00FFu, 24},
        {true, 0, 0, 256, ".png", 0x00000000u, 32},
    };
    for (const Case& c : cases) {
        windows = ScriptedActionWindows();
        Graphic graphic;
        // True although nothing is painted: the new picture itself is read back and fills the
        // empty box. Both 32 and 256 are powers of 2, so no size question gets in the way.
        EXPECT_TRUE(Edit(graphic, c.alpha, c.width, c.height)) << c.side << c.suffix;
        const auto& run = OnlyRun();
        ExpectInUserFolder(run.file, c.suffix);
        const Bitmap handed = LoadPicture(run.bytes);
        ASSERT_TRUE(handed);
        EXPECT_EQ(handed.Width(), c.side);
        EXPECT_EQ(handed.Height(), c.side);
        EXPECT_EQ(handed.BitsPerPixel(), c.bits);
        // Two corners and the middle of the last row, for a side of 32 the points (0,0), (31,0)
        // and (16,31), to show that the fill reaches the edges.
        const std::vector<std::pair<int32_t, int32_t>> corners{{0, 0}, {c.side - 1, 0}, {c.side / 2, c.side - 1}};
        for (const auto& [x, y] : corners)
            EXPECT_EQ(PixelAt(handed.get(), x, y), c.pixel) << c.suffix << " at " << x << "," << y;
        EXPECT_EQ(graphic.tgKind, calvix::GraphicPicture);
        EXPECT_TRUE(windows.messages.empty());
    }
}

TEST_F(GraphicEditing, AModelIsHandedOverAsXDataToTheDesktopsProgram) {
    ModelReaders readers;
    // A complete model is needed, since the file has to be read as a model when it comes back.
    const QByteArray cube = CubeXModel();
    Graphic graphic;
    graphic.tgKind = calvix::GraphicModel;
    graphic.tgModel.assign(cube.begin(), cube.end());
    for (const bool alpha : {false, true}) {
        windows = ScriptedActionWindows();
        // Taken anew in each pass, because the first edit stores what the read-back made of the
        // file, which need not be the cube's original bytes.
        const Bytes stored = graphic.tgModel;
        EXPECT_TRUE(Edit(graphic, alpha));
        const auto& run = OnlyRun();
        // SetUp has set a picture program, so the empty name shows that it was passed over on
        // purpose. The alpha variant makes no difference for a model.
        EXPECT_EQ(run.program, QString()) << "a model never goes to the picture program";
        ExpectInUserFolder(run.file, ".x");
        EXPECT_EQ(run.bytes, stored);
        EXPECT_EQ(graphic.tgKind, calvix::GraphicModel);
        EXPECT_TRUE(windows.messages.empty());
        EXPECT_TRUE(UserFiles().isEmpty());
    }
}

TEST_F(GraphicEditing, NoProgramSetHandsTheFileToTheDesktop) {
    // Undoes what SetUp did; an empty program name is how the windows are told to let the desktop
    // choose.
    GraphicEditorPath.clear();
    Graphic graphic = PictureGraphic(QuadrantFile(16, 16, FIF_JPEG));
    EXPECT_TRUE(Edit(graphic));
    EXPECT_EQ(OnlyRun().program, QString());
}

TEST_F(GraphicEditing, ARefusedReadBackOffersToEditAgain) {
    // 100 is no power of 2, so reading this file back raises the size question, while 128 passes
    // without one.
    const Bytes odd = QuadrantFile(100, 100, FIF_BMP);
    const Bytes fine = QuadrantFile(128, 128, FIF_BMP);
    EditorSaves({odd, fine});
    // The answers are used up in the order of the questions: the first refuses the odd size, the
    // second agrees to edit again.
    windows.yesNoAnswers = {false, true};  // not 100 x 100 after all; back into the program
    Graphic graphic;
    ASSERT_TRUE(Edit(graphic));
    ASSERT_EQ(windows.questions.size(), 2u);
    EXPECT_EQ(windows.questions[0].title, QStringLiteral("Size Warning"));
    EXPECT_TRUE(windows.questions[0].text.startsWith(QStringLiteral("Image provided has dimensions that are not")));
    EXPECT_EQ(windows.questions[1].title, QStringLiteral("Edit?"));
    EXPECT_EQ(windows.questions[1].text, QStringLiteral("Would you like to edit what you were working on?"));
    ASSERT_EQ(windows.editorRuns.size(), 2u);
    EXPECT_EQ(windows.editorRuns[1].file, windows.editorRuns[0].file) << "the same file reopened";
    // A run records the file before the editor callback changes it, so the second run shows what
    // the first one saved.
    EXPECT_EQ(windows.editorRuns[1].bytes, odd) << "as the program left it, not written again";
    // The refused 100x100 picture must leave no trace; only the second save is stored.
    EXPECT_EQ(LoadPicture(graphic.tgPicture).Width(), 128);
    EXPECT_TRUE(UserFiles().isEmpty());
}

TEST_F(GraphicEditing, GivingUpChangesNothingAndLeavesNoFile) {
    const Bytes stored = QuadrantFile(32, 32, FIF_PNG, 32);
    // Two different ways to be unreadable, four bytes of text and then an empty file. Each gives a
    // Read Error followed by the offer to edit again, so the answers lead to one more run and then
    // to giving up.
    EditorSaves({Bytes{'n', 'o', 'n', 'e'}, Bytes{}});
    windows.yesNoAnswers = {true, false};
    Graphic graphic = PictureGraphic(stored);
    EXPECT_FALSE(Edit(graphic));
    EXPECT_EQ(graphic.tgPicture, stored);
    EXPECT_EQ(windows.editorRuns.size(), 2u);
    ASSERT_EQ(windows.messages.size(), 2u);
    for (const auto& message : windows.messages) {
        EXPECT_EQ(message.title, QStringLiteral("Read Error"));
        EXPECT_EQ(message.text, QStringLiteral("Image provided could not be properly opened."));
    }
    EXPECT_EQ(windows.questions.size(), 2u);
    EXPECT_TRUE(UserFiles().isEmpty());
    // The program removed the file: the same.
    windows = ScriptedActionWindows();
    // The file is gone when the read-back starts; that must end in the same offer instead of a
    // stored empty picture.
    windows.editor = [](const QString& file) { QFile::remove(file); };
    windows.yesNoAnswers = {false};
    EXPECT_FALSE(Edit(graphic));
    EXPECT_EQ(graphic.tgPicture, stored);
    EXPECT_TRUE(UserFiles().isEmpty());
}

TEST_F(GraphicEditing, AnEditFileThatCannotBeWrittenIsAnError) {
    // Bytes of no type an editor takes, and a user folder that is a file.
    Graphic junk = PictureGraphic(Bytes{1, 2, 3, 4, 5});
    // A valid picture, but TARGA is not among the types handed to an editor, so it is refused just
    // like the junk bytes.
    Graphic targa = PictureGraphic(QuadrantFile(8, 8, FIF_TARGA));
    for (Graphic* graphic : {&junk, &targa}) {
        windows = ScriptedActionWindows();
        const Bytes before = graphic->tgPicture;
        EXPECT_FALSE(Edit(*graphic));
        EXPECT_EQ(graphic->tgPicture, before);
        ASSERT_EQ(windows.messages.size(), 1u);
        EXPECT_EQ(windows.messages[0].icon, MessageIcon::Error);
        EXPECT_EQ(windows.messages[0].title, QStringLiteral("Error"));
        EXPECT_EQ(windows.messages[0].text, QStringLiteral("Could not create temporary image to edit."));
        // The failure has to come before the program starts, otherwise the designer would work on
        // a file that cannot come back.
        EXPECT_TRUE(windows.editorRuns.empty()) << "no program started";
        EXPECT_TRUE(UserFiles().isEmpty());
    }
    // With a regular file in place of the folder no edit file can be created, even though the
    // picture itself is fine.
    UserFolder = WriteFile(QStringLiteral("plain file"), Bytes{1});
    windows = ScriptedActionWindows();
    Graphic graphic = PictureGraphic(QuadrantFile(8, 8, FIF_PNG));
    EXPECT_FALSE(Edit(graphic));
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].text, QStringLiteral("Could not create temporary image to edit."));
    EXPECT_TRUE(windows.editorRuns.empty());
}

}  // namespace
}  // namespace tk::test
