// The resource pop-up's actions on a sound: the menu's items for a sound
// with and without data, import from a file with its kind, the outside
// editor's round trip, export under the fitting extension, the editor's own
// audio clipboard, a declined Clear or Cut, and the extension table.

#include "graphic_action_fixture.h"

#include "editor/resources/module/audio_actions.h"
#include "engine/model/resource_records.h"

#include "platform_audio/sound_fixtures.h"

namespace tk::test {
namespace {

namespace ra = resource_action;

// 800 frames at 8000 a second last 0.1 s, against just over ten seconds for LongWav, which the
// actions below classify as SoundStream.
Bytes ShortWav() { return testing::SineWav(800, 8000, {0.5}); }
Bytes LongWav() { return testing::SineWav(80080, 8000, {0.5}); }  // 10.01 s
// The bytes are plain text, so a test can give them a .wav name and still expect no decoder to
// take them.
const Bytes NotAudio{'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o', '\n'};

// The actions keep their default item, clipboard and editor path in globals, so these are reset on
// both sides of a test and nothing leaks into the next one. The inherited windows object plays the
// user: answers are queued in it beforehand, and the menus, dialogs, messages and questions shown
// are read back from it.
class AudioActionTest : public GraphicActionTest {
protected:
    void SetUp() override {
        GraphicActionTest::SetUp();
        AudioActionGlobals::Reset();
    }
    void TearDown() override {
        AudioActionGlobals::Reset();
        GraphicActionTest::TearDown();
    }
    // Runs one action on the fixture's own data and kind, which it may change in place. The result
    // tells whether the sound changed: true for a finished Replace, Edit, Cut or Paste, false for
    // Copy, Export, Preview and anything cancelled.
    bool Act(int32_t action) { return DoAudioAction(windows, action, data, kind, 0); }

    Bytes data;
    uint8_t kind = SoundSample;
};

TEST(AudioExtensionTest, FitsTheDecodedFile) {
    // The cut cases take a begin and an end iterator, which must belong to the same object; two
    // separate calls of ShortWav() would not give that.
    const Bytes wav = ShortWav(), module = testing::TrackerModule();
    const struct {
        const char* what;
        Bytes bytes;
        const char* extension;
    } cases[] = {
        {"PCM WAV", ShortWav(), "wav"},
        {"a ProTracker module", testing::TrackerModule(), "mod"},
        {"a MIDI file", testing::MidiFile(), "mid"},
        {"text", NotAudio, "dat"},
        {"nothing", Bytes{}, "dat"},
        {"a WAV cut inside its header", Bytes(wav.begin(), wav.begin() + 20), "dat"},
        {"a module cut inside its header", Bytes(module.begin(), module.begin() + 600), "dat"},
    };
    for (const auto& c : cases) EXPECT_EQ(GetAudioExtension(c.bytes), QString::fromLatin1(c.extension)) << c.what;
}

TEST(AudioExtensionTest, NoDecoderTakesAFileShorterThanItsHeader) {
    for (const Bytes& whole : {ShortWav(), testing::TrackerModule(), testing::MidiFile()}) {
        // Ten bytes end inside even the shortest of the three headers, the 14 bytes of a MIDI
        // header chunk.
        const Bytes cut(whole.begin(), whole.begin() + 10);
        EXPECT_EQ(OpenAudioBytes(cut, false, 44100), nullptr);
    }
}

TEST_F(AudioActionTest, PopupItemsFollowTheDataAndTheClipboard) {
    // No menu answer is queued, so the menu is only recorded and no item runs.
    Act(ra::Popup);
    ASSERT_EQ(windows.menus.size(), 1u);
    // This refers to an entry of windows.menus, so it is read before the next pop-ups add more
    // entries.
    const ResourceMenuItems& empty = windows.menus[0].items;
    EXPECT_EQ(empty[ra::Replace].caption, QStringLiteral("&Insert"));
    EXPECT_FALSE(empty[ra::EditWithAlpha].visible);
    // Edit needs no data: a sound can be started from nothing in the outside editor.
    EXPECT_TRUE(empty[ra::Edit].enabled);
    for (const int32_t item : {ra::Preview, ra::Export, ra::Cut, ra::Copy, ra::Clear, ra::Paste})
        EXPECT_FALSE(empty[size_t(item)].enabled) << item;

    data = ShortWav();
    AudioAction = ra::Export;
    // The one answer serves the first of the two pop-ups. Its Copy fills the clipboard, which is
    // why the second menu offers Paste, while the default item stays Export.
    windows.menuAnswers.push_back(ra::Copy);
    EXPECT_FALSE(Act(ra::Popup));
    Act(ra::Popup);
    ASSERT_EQ(windows.menus.size(), 3u);
    EXPECT_EQ(windows.menus[2].defaultItem, ra::Export);
    const ResourceMenuItems& full = windows.menus[2].items;
    EXPECT_EQ(full[ra::Replace].caption, QStringLiteral("&Replace"));
    for (const int32_t item : {ra::Preview, ra::Export, ra::Cut, ra::Copy, ra::Clear, ra::Paste})
        EXPECT_TRUE(full[size_t(item)].enabled) << item;
    EXPECT_TRUE(AudioClipboardFull);
}

TEST_F(AudioActionTest, ReplaceTakesTheFileAndItsKind) {
    // One answer is queued for two Replace calls, so the second finds none and counts as
    // cancelled.
    windows.fileAnswers.push_back({WriteFile(QStringLiteral("long.wav"), LongWav())});
    EXPECT_TRUE(Act(ra::Replace));
    EXPECT_EQ(data, LongWav());
    EXPECT_EQ(kind, SoundStream);
    ASSERT_EQ(windows.dialogs.size(), 1u);
    // The title says Replace although there was no sound before, unlike the menu caption, which
    // says Insert then.
    EXPECT_EQ(windows.dialogs[0].title, QStringLiteral("Replace Sound/Music"));
    EXPECT_FALSE(windows.dialogs[0].save);

    // Cancelled: nothing changes.
    EXPECT_FALSE(Act(ra::Replace));
    EXPECT_EQ(kind, SoundStream);
}

TEST_F(AudioActionTest, AFileNoDecoderTakesIsAReadError) {
    data = ShortWav();
    // The name ends in .wav but the content is text, so the error shows that the bytes decide and
    // not the extension.
    const QString path = WriteFile(QStringLiteral("text.wav"), NotAudio);
    windows.fileAnswers.push_back({path});
    EXPECT_FALSE(Act(ra::Replace));
    EXPECT_EQ(data, ShortWav());
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].title, QStringLiteral("Read Error"));
    EXPECT_EQ(windows.messages[0].text, path + QStringLiteral(" provided could not be properly opened."));
}

TEST_F(AudioActionTest, EditRoundTripsThroughTheOutsideProgram) {
    AudioEditorPath = QStringLiteral("/usr/bin/sound-editor");
    // Stands in for the outside program by overwriting the file it is handed. The ASSERT inside
    // leaves only this lambda, not the test.
    windows.editor = [](const QString& file) {
        QFile edited(file);
        ASSERT_TRUE(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const Bytes module = testing::TrackerModule();
        edited.write(reinterpret_cast<const char*>(module.data()), qint64(module.size()));
    };
    EXPECT_TRUE(Act(ra::Edit));
    ASSERT_EQ(windows.editorRuns.size(), 1u);
    EXPECT_EQ(windows.editorRuns[0].program, AudioEditorPath);
    // With no sound yet the file is still named .wav and starts empty, where the extension table
    // gives dat for no bytes.
    EXPECT_TRUE(windows.editorRuns[0].file.endsWith(QStringLiteral(".wav")));
    EXPECT_TRUE(windows.editorRuns[0].bytes.empty());
    EXPECT_EQ(data, testing::TrackerModule());
    // The kind follows the tracker module that came back, although the file's name still ends in
    // .wav.
    EXPECT_EQ(kind, SoundTracker);
    // The working file is gone once the edit is over.
    EXPECT_TRUE(UserFiles().isEmpty());
}

TEST_F(AudioActionTest, AFailedEditAsksToEditAgain) {
    data = ShortWav();
    int runs = 0;
    windows.editor = [&](const QString& file) {
        QFile edited(file);
        ASSERT_TRUE(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The first run leaves text behind, which fails to open; the second leaves a good sound.
        // The counter is captured by reference so that it lasts from one run to the next.
        const Bytes bytes = ++runs == 1 ? NotAudio : LongWav();
        edited.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    };
    // Answers the Edit? question, which leads to the second run on the same file.
    windows.yesNoAnswers.push_back(true);
    EXPECT_TRUE(Act(ra::Edit));
    ASSERT_EQ(windows.editorRuns.size(), 2u);
    EXPECT_EQ(windows.editorRuns[0].bytes, ShortWav());
    EXPECT_EQ(windows.editorRuns[1].file, windows.editorRuns[0].file);
    EXPECT_EQ(windows.messages.at(0).text, QStringLiteral("Sound provided could not be properly opened."));
    EXPECT_EQ(windows.questions.at(0).title, QStringLiteral("Edit?"));
    EXPECT_EQ(kind, SoundStream);
    EXPECT_TRUE(UserFiles().isEmpty());
}

TEST_F(AudioActionTest, ExportAddsTheExtensionUnlessTyped) {
    data = ShortWav();
    windows.fileAnswers.push_back({Path(QStringLiteral("plain"))});
    // An extension typed in capitals counts as typed, so no second .wav is added.
    windows.fileAnswers.push_back({Path(QStringLiteral("TYPED.WAV"))});
    EXPECT_FALSE(Act(ra::Export));
    EXPECT_FALSE(Act(ra::Export));
    EXPECT_EQ(ReadFile(Path(QStringLiteral("plain.wav"))), ShortWav());
    EXPECT_EQ(ReadFile(Path(QStringLiteral("TYPED.WAV"))), ShortWav());
    EXPECT_EQ(windows.dialogs.at(0).filters, QStringLiteral("Sound/Music (*.wav)|*.wav"));
    EXPECT_EQ(windows.dialogs.at(0).title, QStringLiteral("Export Sound/Music"));

    data = NotAudio;
    // The folder does not exist, so the write fails. The message names unknown.dat, so the
    // extension was added before the attempt.
    windows.fileAnswers.push_back({Path(QStringLiteral("missing/unknown"))});
    EXPECT_FALSE(Act(ra::Export));
    EXPECT_EQ(windows.dialogs.at(2).filters, QStringLiteral("Sound/Music (*.dat)|*.dat"));
    ASSERT_EQ(windows.messages.size(), 1u);
    EXPECT_EQ(windows.messages[0].title, QStringLiteral("Write Error"));
    EXPECT_EQ(windows.messages[0].text, Path(QStringLiteral("missing/unknown.dat")) +
                                            QStringLiteral(" could not be saved to correctly."));
    EXPECT_EQ(data, NotAudio);
}

TEST_F(AudioActionTest, ADeclinedCutKeepsTheSoundAndTheClipboard) {
    data = LongWav();
    kind = SoundStream;
    // Cut copies first and asks afterwards: the refusal keeps the sound, but the clipboard has
    // already been filled.
    windows.yesNoAnswers.push_back(false);
    EXPECT_FALSE(Act(ra::Cut));
    EXPECT_EQ(data, LongWav());
    EXPECT_EQ(kind, SoundStream);
    EXPECT_TRUE(AudioClipboardFull);
    EXPECT_EQ(AudioClipboard, LongWav());
    EXPECT_EQ(windows.questions.at(0).title, QStringLiteral("Clear Sound/Music"));

    windows.yesNoAnswers.push_back(true);
    EXPECT_TRUE(Act(ra::Cut));
    EXPECT_TRUE(data.empty());
    // Clearing puts the kind back to SoundSample, so the SoundStream seen after Paste can only
    // come from looking at the bytes again.
    EXPECT_EQ(kind, SoundSample);

    // Paste classifies what the clipboard holds.
    EXPECT_TRUE(Act(ra::Paste));
    EXPECT_EQ(data, LongWav());
    EXPECT_EQ(kind, SoundStream);
}

TEST_F(AudioActionTest, CopyAloneReportsNoChangeAndPreviewShowsTheBytes) {
    data = ShortWav();
    EXPECT_FALSE(Act(ra::Copy));
    EXPECT_EQ(AudioClipboard, ShortWav());
    EXPECT_FALSE(Act(ra::Preview));
    ASSERT_EQ(windows.soundPreviews.size(), 1u);
    EXPECT_EQ(windows.soundPreviews[0], ShortWav());
    // The default action goes straight to its item without the menu.
    AudioAction = ra::Preview;
    EXPECT_FALSE(Act(ra::Default));
    // One preview came from the direct call above and one from the default action.
    EXPECT_EQ(windows.soundPreviews.size(), 2u);
    EXPECT_TRUE(windows.menus.empty());
    EXPECT_EQ(ResourceMenuChoice, ra::Preview);
}

}  // namespace
}  // namespace tk::test
