// The light dialog on a light of a small map: typing and clicking edits a
// copy that OK writes into CurrentObject's light and Cancel drops.

#include "editor/dialogs/windows/frm_light.h"

#include "editor/dialogs/light_rules.h"
#include "editor/dialogs/windows/uc_amplitude_graph.h"
#include "editor/shell/controls/uc_angle.h"
#include "editor/shell/controls/uc_time.h"
#include "editor/shell/warning_dialog.h"
#include "area_object_dialog_test_support.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

namespace tk {
namespace {

// A light whose values are easy to tell apart after a round trip. X and Y already stand on cell
// middles (48 = 32 + 16, 112 = 3 * 32 + 16), so OK does not move them. The sharpness is not a
// whole percent, so its rounding shows.
Light FixtureLight() {
    Light light;
    light.Name = QStringLiteral("Lamp");
    light.Title = QStringLiteral("Hall Lamp");
    light.X = 48, light.Y = 112, light.Z = 0;
    light.Radius = 100;
    light.StartAngle = 0.5f, light.EndAngle = 2.5f;
    light.On = 1;
    light.Red = 10, light.Green = 20, light.Blue = 30;
    light.Amplitudes.fill(200);
    light.TimeSpan = 1500;
    light.Sharpness = 0.125f;
    light.Dark = 0;
    light.FalloffFactor = 3.5f;  // run time, passes through
    return light;
}

// Opens a map holding the edited light and a second one, "Lamp 2", whose ID the duplicate test
// runs into. The dialog reads and writes CurrentObject.light, not the copy in the map.
class LightDialog : public test::AreaObjectDialogTest {
protected:
    void SetUp() override {
        test::AreaObjectDialogTest::SetUp();
        OpenMap(object_kind::Light);
        Light other = FixtureLight();
        other.Name = QStringLiteral("Lamp 2");
        Maps[0].Lights = {FixtureLight(), other};
        CurrentObject.light = FixtureLight();
    }
    // Sets up the answer to the next warning. Call it before the change that raises the warning,
    // since that change does not return until the warning is closed.
    static void AnswerWarning(bool proceed) {
        test::OnModal<frmWarning>([proceed](frmWarning* dialog) { (proceed ? dialog->cmdOK : dialog->cmdCancel)->click(); });
    }
};

TEST_F(LightDialog, OkUnchangedSnapsThePositionAndRoundsTheSharpness) {
    CurrentObject.light.X = 100;
    FrmLight form;
    form.start();
    form.show();
    EXPECT_EQ(form.txtboxPos->text(), QStringLiteral("100, 112, 0"));
    // The slider works in whole percent, so 0.125 shows as 12. OK stores the slider's value even
    // if nobody touched it, which turns 0.125 into 0.12.
    EXPECT_EQ(form.labelFade->text(), QStringLiteral("Sharpness: 12"));
    form.buttonOK->click();
    EXPECT_TRUE(DialogAccepted);
    EXPECT_FALSE(form.isVisible());
    const Light& l = CurrentObject.light;
    // 100 - 16 = 84 holds two whole cells of 32, and 2 * 32 + 16 = 80.
    EXPECT_EQ(l.X, 80);
    EXPECT_EQ(l.Y, 112);
    EXPECT_FLOAT_EQ(l.Sharpness, 0.12f);
    EXPECT_EQ(l.Name, QStringLiteral("Lamp"));
    EXPECT_EQ(l.Title, QStringLiteral("Hall Lamp"));
    EXPECT_EQ(l.Radius, 100);
    EXPECT_EQ(l.StartAngle, 0.5f);
    EXPECT_EQ(l.EndAngle, 2.5f);
    EXPECT_EQ(l.On, 1);
    EXPECT_EQ(l.Red, 10);
    EXPECT_EQ(l.Green, 20);
    EXPECT_EQ(l.Blue, 30);
    EXPECT_EQ(l.Amplitudes, FixtureLight().Amplitudes);
    EXPECT_EQ(l.TimeSpan, 1500);
    EXPECT_EQ(l.FalloffFactor, 3.5f);
}

TEST_F(LightDialog, TypedPositionsAreSnappedWithinTheMap) {
    struct Case {
        const char* text;
        float x, y, z;
    };
    const Case cases[] = {
        {"100, 200, 48", 80, 176, 48}, {"5, 5, 5", 16, 16, 5}, {"-40", 0, 112, 0},
        {"100", 80, 112, 0},           {"900, 9, 1", 320, 16, 1}, {"x, 200", 48, 112, 0},
    };
    // X and Y are moved to a cell's middle: take 16 off, divide by 32 dropping the fraction,
    // multiply back and add 16. So 200 gives 5 * 32 + 16 = 176, and 5 gives 0 * 32 + 16 = 16. The
    // result is then held between 0 and 320: -40 comes to -16 and ends as 0, 900 ends as 320. Z is
    // taken as typed. Numbers left out keep their old value, and after an unreadable x the 200 for
    // y is not used either.
    for (const Case& c : cases) {
        CurrentObject.light = FixtureLight();
        FrmLight form;
        form.show();
        Type(form.txtboxPos, QString::fromLatin1(c.text));
        EXPECT_EQ(form.txtboxPos->text(), QString::fromLatin1(c.text)) << "the box keeps what was typed";
        form.buttonOK->click();
        EXPECT_EQ(CurrentObject.light.X, c.x) << c.text;
        EXPECT_EQ(CurrentObject.light.Y, c.y) << c.text;
        EXPECT_EQ(CurrentObject.light.Z, c.z) << c.text;
    }
}

TEST_F(LightDialog, CancelLeavesTheLight) {
    FrmLight form;
    form.show();
    Type(form.txtboxPos, QStringLiteral("200, 200, 9"));
    Type(form.txtboxRadius, QStringLiteral("7"));
    // Each click flips its switch in the form, On to 0 and Dark to 1, so the checks below would
    // notice if Cancel wrote anything.
    form.checkOn->click();
    form.checkDark->click();
    form.buttonCancel->click();
    EXPECT_FALSE(DialogAccepted);
    EXPECT_EQ(CurrentObject.light.X, 48);
    EXPECT_EQ(CurrentObject.light.Radius, 100);
    EXPECT_EQ(CurrentObject.light.On, 1);
    EXPECT_EQ(CurrentObject.light.Dark, 0);
}

TEST_F(LightDialog, SwitchesRadiusAndAnglesAreStored) {
    struct Case {
        const char* radius;
        const char* shown;
        int32_t stored;
        float start, end, wantStart, wantEnd;
    };
    const Case cases[] = {
        {"", "0", 0, 1.0f, 1.1f, 0.0f, FullCircleAngle},
        {"9000", "5000", 5000, 1.0f, 1.3f, 1.0f, 1.3f},
        {"abc", "100", 100, 3.0f, 3.0f, 0.0f, FullCircleAngle},
        {"250", "250", 250, 5.0f, 1.0f, 5.0f, 1.0f},
    };
    // An empty radius counts as 0, one above 5000 is cut to 5000, and text that is no number
    // brings the old 100 back. Angles that are equal or only 0.1 apart are stored as a full circle
    // from 0, while 0.3 apart is kept. An end below the start, as in 5 to 1, is a valid arc and
    // stays as it is.
    for (const Case& c : cases) {
        // The pass before wrote its result here with OK, so each case starts again from the
        // fixture's light.
        CurrentObject.light = FixtureLight();
        FrmLight form;
        form.show();
        Type(form.txtboxRadius, QString::fromLatin1(c.radius));
        EXPECT_EQ(form.txtboxRadius->text(), QString::fromLatin1(c.shown)) << c.radius;
        form.angleStart->setValue(c.start);
        form.angleEnd->setValue(c.end);
        form.checkOn->click();
        form.checkDark->click();
        form.sliderFade->setValue(35);
        EXPECT_EQ(form.labelFade->text(), QStringLiteral("Sharpness: 35"));
        form.buttonOK->click();
        const Light& l = CurrentObject.light;
        EXPECT_EQ(l.Radius, c.stored) << c.radius;
        EXPECT_EQ(l.StartAngle, c.wantStart) << c.start;
        EXPECT_EQ(l.EndAngle, c.wantEnd) << c.end;
        EXPECT_EQ(form.angleStart->value(), c.start) << "the dial keeps what was set";
        EXPECT_EQ(l.On, 0);
        EXPECT_EQ(l.Dark, 1);
        EXPECT_FLOAT_EQ(l.Sharpness, 0.35f);
    }
}

TEST_F(LightDialog, TheRadiusBeingTypedCountsOnOk) {
    FrmLight form;
    form.show();
    form.activateWindow();
    form.txtboxRadius->setFocus();
    // setText does not count as finished editing, and click() does not move the focus. OK
    // therefore has to read the box itself, or the old radius of 100 would be stored.
    form.txtboxRadius->setText(QStringLiteral("321"));
    form.buttonOK->click();
    EXPECT_EQ(CurrentObject.light.Radius, 321);
}

TEST_F(LightDialog, TheColourButtonPicksTheColour) {
    FrmLight form;
    form.show();
    // The colour is packed with red in the lowest byte, green in the next and blue in the third:
    // 10 + 20 * 256 + 30 * 65536.
    EXPECT_EQ(form.ButtonColor(), 10 | 20 << 8 | 30 << 16);
    test::OnModal<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
    form.buttonColor->click();
    EXPECT_EQ(form.ButtonColor(), 10 | 20 << 8 | 30 << 16) << "a cancelled choice keeps the colour";
    test::OnModal<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(200, 100, 50));
        dialog->accept();
    });
    form.buttonColor->click();
    EXPECT_EQ(form.ButtonColor(), 200 | 100 << 8 | 50 << 16);
    form.buttonOK->click();
    EXPECT_EQ(CurrentObject.light.Red, 200);
    EXPECT_EQ(CurrentObject.light.Green, 100);
    EXPECT_EQ(CurrentObject.light.Blue, 50);
}

TEST_F(LightDialog, TheGraphEditsTheEnvelope) {
    FrmLight form;
    form.show();
    AmplitudePicture* picture = form.graph->picAmplitude;
    // Each sample is one column drawn up from the bottom row, 31, in a grey of its own level. For
    // 200 the top is 200 / 8 = 25 rows higher, at row 6, and row 5 is already background.
    EXPECT_EQ(picture->image.pixel(3, 31), qRgb(200, 200, 200));
    EXPECT_EQ(picture->image.pixel(3, 31 - 25), qRgb(200, 200, 200));
    EXPECT_NE(picture->image.pixel(3, 31 - 26), qRgb(200, 200, 200)) << "200 div 8 rows above the bottom";

    // The column picks the sample and the row its level: x 3 is sample 3, and y 10 gives 255 - 10
    // * 8 = 175.
    test::SendMouse(picture, QEvent::MouseButtonPress, QPointF(3, 10), Qt::LeftButton, Qt::LeftButton);
    test::SendMouse(picture, QEvent::MouseButtonRelease, QPointF(3, 10), Qt::LeftButton, Qt::NoButton);
    // The event says the left button is held, but the release before it ended the stroke, so
    // sample 9 must stay at 200.
    test::SendMouse(picture, QEvent::MouseMove, QPointF(9, 0), Qt::NoButton, Qt::LeftButton);  // no stroke
    test::SendMouse(picture, QEvent::MouseButtonPress, QPointF(60, 5), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(picture->image.pixel(3, 31), qRgb(175, 175, 175));

    const auto items = form.graph->mnuPreset->actions();
    ASSERT_EQ(items.size(), 7);
    EXPECT_EQ(items[5]->text(), QStringLiteral("Strobe"));
    form.buttonOK->click();
    AmplitudeSamples want = FixtureLight().Amplitudes;
    want[3] = 175;
    // Only sample 3 differs from the fixture, which also shows that the late move and the right
    // click drew nothing.
    EXPECT_EQ(CurrentObject.light.Amplitudes, want);

    FrmLight second;
    second.show();
    second.graph->mnuPreset->actions()[5]->trigger();
    second.graph->txtboxTimeSpan->setValue(0);
    second.buttonOK->click();
    // The strobe preset goes from dark to full between neighbouring samples.
    EXPECT_EQ(CurrentObject.light.Amplitudes[0], 0);
    EXPECT_EQ(CurrentObject.light.Amplitudes[1], 255);
    EXPECT_EQ(CurrentObject.light.TimeSpan, 0) << "a time span of 0 is kept";
}

TEST_F(LightDialog, TheScriptingIdIsEditedOnlyAfterConfirmation) {
    FrmLight form;
    form.show();
    // The ID box of an existing light has a background of its own, to show that it is not freely
    // editable.
    EXPECT_NE(form.txtboxName->palette().color(QPalette::Base), form.txtboxTitle->palette().color(QPalette::Base));
    AnswerWarning(false);
    // The change of text itself raises the question, so the box already holds the final text when
    // setText returns.
    form.txtboxName->setText(QStringLiteral("Lampx"));
    EXPECT_EQ(form.txtboxName->text(), QStringLiteral("Lamp")) << "declined: the old ID is back";
    EXPECT_EQ(form.txtboxName->cursorPosition(), 4);
    AnswerWarning(true);
    form.txtboxName->setText(QStringLiteral("Lampy"));
    EXPECT_EQ(form.txtboxName->text(), QStringLiteral("Lampy"));
    // One confirmation lasts as long as the form is open: from here on the ID may change again
    // without a question, and the guard counts any window that appears.
    test::ModalGuard guard;
    form.txtboxTitle->setText(QStringLiteral("Porch"));
    EXPECT_EQ(form.txtboxName->text(), QStringLiteral("Porch")) << "after the confirmation the ID follows the name";
    form.buttonOK->click();
    EXPECT_EQ(guard.Shown(), 0);
    EXPECT_EQ(CurrentObject.light.Name, QStringLiteral("Porch"));
    EXPECT_EQ(CurrentObject.light.Title, QStringLiteral("Porch"));
}

TEST_F(LightDialog, ANewLightsIdFollowsItsDisplayNameWithoutAQuestion) {
    // Set before the form is built, so that it opens for a light not yet in the map.
    PlacingNewObject = true;
    EditedObjectIndex = -1;
    FrmLight form;
    test::ModalGuard guard;
    form.show();
    EXPECT_EQ(form.txtboxName->palette().color(QPalette::Base), form.txtboxTitle->palette().color(QPalette::Base));
    form.txtboxTitle->setText(QStringLiteral("Porch"));
    form.buttonOK->click();
    EXPECT_EQ(guard.Shown(), 0);
    EXPECT_TRUE(DialogAccepted);
    EXPECT_EQ(CurrentObject.light.Name, QStringLiteral("Porch"));
}

TEST_F(LightDialog, OkRefusesAnEmptyOrDeclinedDuplicateId) {
    PlacingNewObject = true;
    FrmLight form;
    int notices = 0, confirms = 0;
    // Replaces the message windows with counters, so no modal window opens. The first function
    // takes notices, the second takes questions; its comma expression counts the question and then
    // answers no.
    form.prompts = {[&](const QString&) { ++notices; }, [&](const QString&) { return ++confirms, false; }};
    form.show();
    // The ID of a new light follows its title, so emptying the title empties the ID as well, and
    // OK has to refuse.
    form.txtboxTitle->setText(QString());
    form.buttonOK->click();
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(DialogAccepted);
    // This is the ID of the second light in the map, so OK asks; the answer is no and the form
    // stays open.
    form.txtboxTitle->setText(QStringLiteral("Lamp 2"));
    form.buttonOK->click();
    EXPECT_EQ(confirms, 1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(DialogAccepted);
    form.close();
}

TEST_F(LightDialog, TheLightToolOpensTheRegisteredDialog) {
    // ShowObjectDialog finds its dialog by the object's kind, so the light dialog has to be
    // registered first.
    RegisterLightDialog();
    test::OnModal<FrmLight>([](FrmLight* form) {
        form->txtboxPos->setText(QStringLiteral("100, 200, 48"));
        form->buttonOK->click();
    });
    EXPECT_TRUE(ShowObjectDialog(object_kind::Light, nullptr));
    EXPECT_EQ(CurrentObject.light.X, 80);
    EXPECT_EQ(CurrentObject.light.Y, 176);

    test::OnModal<FrmLight>([](FrmLight* form) {
        form->txtboxPos->setText(QStringLiteral("5, 5, 5"));
        form->close();
    });
    EXPECT_FALSE(ShowObjectDialog(object_kind::Light, nullptr));
    // A written position would have turned 5 into 16; the 80 is left from the accepted pass above.
    EXPECT_EQ(CurrentObject.light.X, 80) << "closed: nothing written";
}

}  // namespace
}  // namespace tk
