// The speaker dialog: the sound list stores the chosen sound's index and
// identifier, and its preview is loaded, played, stopped and freed through
// a recording audio port.

#include "editor/dialogs/windows/frm_speaker.h"

#include "area_object_dialog_test_support.h"
#include "engine/model/resources.h"
#include "engine/session/audio_backend.h"
#include "engine/session/globals.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tk {
namespace {

// Fills byte 0 and byte 15 and leaves the rest zero, so UniqueId must be at least 16 bytes long.
// Two calls with the same number give equal IDs, which lets the tests compare against Id(1) and
// the like.
UniqueId Id(uint8_t first) {
    UniqueId id{};
    reinterpret_cast<uint8_t*>(&id)[0] = first;
    reinterpret_cast<uint8_t*>(&id)[15] = 0xEE;
    return id;
}

Sound MakeSound(const char* name, uint8_t kind, Bytes data, uint8_t id) {
    Sound s;
    s.Name = s.DisplayName = QString::fromLatin1(name);
    s.Kind = kind;
    s.Data = std::move(data);
    // Reads s.Data and not the parameter, which has already been moved from.
    s.NoData = s.Data.empty();
    s.Id = Id(id);
    return s;
}

// SoundIndex 0 and Id(1) name the same entry, the Splash sound of SetUp. A fresh copy per call
// lets a looping test restore the speaker for each case.
Speaker FixtureSpeaker() {
    Speaker s;
    s.Name = QStringLiteral("Fountain");
    s.X = 80, s.Y = 48, s.Z = 64;
    s.On = 1;
    s.Radius = 1024;
    s.StartAngle = 0, s.EndAngle = 6.2831855f;
    s.SoundIndex = 0;
    s.SoundId = Id(1);
    s.Amplitudes.fill(255);
    s.TimeSpan = 10000;
    s.Sharpness = 0.8f;
    return s;
}

// The dialog's preview calls go into log_ in the order they happen, and handles count up from 1,
// so "play 2" means the second sample that loaded. Handle 0 stands for a failed load.
class SpeakerDialog : public test::AreaObjectDialogTest {
protected:
    void SetUp() override {
        test::AreaObjectDialogTest::SetUp();
        OpenMap(object_kind::Speaker);
        // 0 a sample, 1 a stream (not offered), 2 a sample that cannot load.
        Sounds = {MakeSound("Splash", SoundSample, {1, 2, 3}, 1), MakeSound("Song", SoundStream, {4}, 2),
                  MakeSound("Drip", SoundSample, {}, 3)};
        Maps[0].Speakers = {FixtureSpeaker()};
        CurrentObject.speaker = FixtureSpeaker();
        SoundEnabled = true;
        // The four callbacks are load, play, stop and free. They capture this, so TearDown has to
        // drop them before the fixture goes away.
        SpeakerPreviewAudio = {
            [this](const Bytes& data) -> uint32_t {
                log_.push_back("load " + std::to_string(data.size()));
                return data.empty() ? 0 : ++handles_;
            },
            [this](uint32_t sample) { log_.push_back("play " + std::to_string(sample)); },
            [this](uint32_t sample) { log_.push_back("stop " + std::to_string(sample)); },
            [this](uint32_t sample) { log_.push_back("free " + std::to_string(sample)); }};
    }
    void TearDown() override {
        SpeakerPreviewGlobals::Reset();
        SessionGlobals::Reset();
        test::AreaObjectDialogTest::TearDown();
    }
    // Looks the row up by its stored value, because rows and sound indices differ: Splash is sound
    // 0 but sits in row 1.
    static void Choose(QComboBox* list, int32_t value) { list->setCurrentIndex(list->findData(value)); }
    // Empties the log as it returns it, so each check sees what happened since the last one.
    std::vector<std::string> TakeLog() { return std::exchange(log_, {}); }

    std::vector<std::string> log_;
    uint32_t handles_ = 0;
};

using Log = std::vector<std::string>;

TEST_F(SpeakerDialog, ChoosingASoundStoresItsIndexAndIdAndPreviewsIt) {
    {
        // The inner block destroys the form before the last log check, which shows that closing
        // and destruction free nothing after a failed load.
        FrmSpeaker form;
        form.start();
        form.show();
        EXPECT_EQ(TakeLog(), (Log{"load 3", "play 1"})) << "the speaker's sound plays once on opening";
        ASSERT_EQ(form.listSound->count(), 3);
        EXPECT_EQ(form.listSound->itemText(0), QStringLiteral("(None)"));
        EXPECT_EQ(form.listSound->itemText(1), QStringLiteral("Splash"));
        EXPECT_EQ(form.listSound->itemText(2), QStringLiteral("Drip"));
        EXPECT_EQ(form.listSound->currentText(), QStringLiteral("Splash"));

        Choose(form.listSound, 2);
        // The number after "load" is the data size; after the other words it is the handle.
        EXPECT_EQ(TakeLog(), (Log{"stop 1", "free 1", "load 0"})) << "a sound that cannot load plays nothing";
        EXPECT_EQ(form.PreviewSample(), 0u);
        form.buttonOK->click();
        EXPECT_TRUE(DialogAccepted);
    }
    EXPECT_EQ(CurrentObject.speaker.SoundIndex, 2);
    EXPECT_EQ(CurrentObject.speaker.SoundId, Id(3));
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(SpeakerDialog, NoneAndDeletedKeepTheStoredId) {
    struct Case {
        int32_t stored;
        int32_t chosen;
        const char* shown;
        uint8_t id;
    };
    // Opening on sound 0 selects it, which takes that sound's own ID.
    const Case cases[] = {{0, -1, "Splash", 1}, {-2, -2, "(Deleted)", 9}, {-2, -1, "(Deleted)", 9}};
    for (const Case& c : cases) {
        CurrentObject.speaker = FixtureSpeaker();
        CurrentObject.speaker.SoundIndex = c.stored;
        // Belongs to no sound in the list, so finding it after OK proves that it was kept; in the
        // first case Id(1) is what (None) leaves behind.
        CurrentObject.speaker.SoundId = Id(9);
        FrmSpeaker form;
        form.show();
        EXPECT_EQ(form.listSound->currentText(), QString::fromLatin1(c.shown));
        Choose(form.listSound, c.chosen);
        form.buttonOK->click();
        EXPECT_EQ(CurrentObject.speaker.SoundIndex, c.chosen) << c.stored;
        EXPECT_EQ(CurrentObject.speaker.SoundId, Id(c.id)) << c.stored;
    }
}

TEST_F(SpeakerDialog, LeavingTheListOrClosingStopsThePreview) {
    FrmSpeaker form;
    form.show();
    TakeLog();
    // Sent straight to the list, so the test does not depend on the window really holding the
    // focus.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(form.listSound, &out);
    EXPECT_EQ(TakeLog(), (Log{"stop 1", "free 1"}));
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(form.listSound, &in);
    EXPECT_EQ(TakeLog(), (Log{"load 3", "play 2"}));
    form.buttonCancel->click();
    EXPECT_EQ(TakeLog(), (Log{"stop 2", "free 2"}));
    EXPECT_FALSE(DialogAccepted);
    EXPECT_EQ(CurrentObject.speaker.SoundIndex, 0);
}

TEST_F(SpeakerDialog, WithSoundOffChoosingPlaysNothing) {
    SoundEnabled = false;
    FrmSpeaker form;
    form.show();
    // Going to (None) first makes the second choice a real change; the combo box reports none when
    // the current row is set again.
    Choose(form.listSound, -1);
    Choose(form.listSound, 0);
    form.buttonOK->click();
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_EQ(CurrentObject.speaker.SoundIndex, 0);
    EXPECT_EQ(CurrentObject.speaker.SoundId, Id(1));
}

TEST_F(SpeakerDialog, TheSharedPiecesEditTheSpeaker) {
    struct Case {
        float sharpness;
        const char* label;
        float stored;
    };
    // The label shows the number only once the slider has moved.
    const Case cases[] = {{0.8f, "Sharpness: 80", 0.8f}, {0.0f, "S&harpness:", 0.0f}, {0.004f, "S&harpness:", 0.004f}};
    // 0.8 puts the slider at 80. 0.004 is 0.4 on that scale and leaves it at 0, unmoved, and the
    // stored value must stay 0.004 and not be rounded to 0.
    for (const Case& c : cases) {
        CurrentObject.speaker = FixtureSpeaker();
        CurrentObject.speaker.Sharpness = c.sharpness;
        FrmSpeaker form;
        form.show();
        EXPECT_EQ(form.labelFade->text(), QString::fromLatin1(c.label));
        // Snapped on storing: 100 becomes 80, 200 becomes 176, and 48 stays.
        form.txtboxPos->setText(QStringLiteral("100, 200, 48"));
        form.txtboxRadius->setText(QStringLiteral("9000"));
        // setText does not emit editingFinished, so it is sent by hand; the radius of 9000 is then
        // cut to 5000.
        emit form.txtboxRadius->editingFinished();  // as leaving it
        form.buttonOK->click();
        const Speaker& s = CurrentObject.speaker;
        EXPECT_FLOAT_EQ(s.Sharpness, c.stored) << c.sharpness;
        EXPECT_EQ(s.X, 80);
        EXPECT_EQ(s.Y, 176);
        EXPECT_EQ(s.Z, 48);
        EXPECT_EQ(s.Radius, 5000);
        EXPECT_EQ(s.Name, QStringLiteral("Fountain"));
    }
}

TEST_F(SpeakerDialog, TheSpeakerToolOpensTheRegisteredDialog) {
    RegisterSpeakerDialog();
    test::OnModal<FrmSpeaker>([](FrmSpeaker* form) {
        form->listSound->setCurrentIndex(form->listSound->findData(-1));
        form->buttonOK->click();
    });
    EXPECT_TRUE(ShowObjectDialog(object_kind::Speaker, nullptr));
    EXPECT_EQ(CurrentObject.speaker.SoundIndex, -1);
    // Read after the dialog has closed: opening loads and plays, choosing (None) stops and frees,
    // and closing adds nothing.
    EXPECT_EQ(TakeLog(), (Log{"load 3", "play 1", "stop 1", "free 1"}));
}

}  // namespace
}  // namespace tk
