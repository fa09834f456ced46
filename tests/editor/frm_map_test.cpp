/*
 * Drives the map properties dialog through its own widgets and checks what an edit leaves in the
 * global CurrentMap, which the dialog changes in place while it is open. The globals are filled
 * first, then start() loads them into the controls, so a test that changes CurrentMap from outside
 * makes a new form afterwards. Two runs go through ShowMapProperties as a modal dialog; the
 * remaining tests build frmMap directly and click or type into it. Nested boxes block the click or
 * edit that opens them, so their answer is registered with test::OnModal beforehand.
 */
#include "editor/map/windows/frm_map.h"

#include "editor_test_support.h"

#include "editor/map/map_editor_globals.h"
#include "editor/map/map_panel_state.h"
#include "editor/map/map_properties.h"
#include "editor/map/map_view_state.h"
#include "editor/project/editor_state.h"
#include "editor/shell/controls/uc_angle.h"
#include "editor/shell/warning_dialog.h"
#include "engine/base/settings.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// The dialog's input and output are globals, so they are reset both before and after a test; a
// leftover CurrentMap, sound list or accepted flag would otherwise leak into the next one.
class FrmMapTest : public test::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        Reset();
        ASSERT_TRUE(folder_.isValid());
        // Has to come after Reset(), which clears GameFolder. The rename checks look for map files
        // in this folder.
        GameFolder = folder_.path();
        PanelKind = 2;
        // Name and FileName start equal, so OK sees no rename until a test changes Name alone.
        CurrentMap.Name = CurrentMap.FileName = QStringLiteral("Level1");
        CurrentMap.DisplayName = QStringLiteral("Level One");
        // The bounds are the last valid indices, not counts: 19, 19 and 7 describe a map of 20 by
        // 20 by 8 cells, and the size boxes show the counts.
        CurrentMap.UpperX = 19, CurrentMap.UpperY = 19, CurrentMap.UpperZ = 7;
        // Two effects are enough to tell an effect index from a list position: the effect lists
        // put "(None)" first, so "Drop" is effect 1 but entry 2.
        Effects.resize(2);
        Effects[0].DisplayName = QStringLiteral("Hills");
        Effects[1].DisplayName = QStringLiteral("Drop");
    }
    void TearDown() override {
        Reset();
        TemporaryHome::TearDown();
    }
    static void Reset() {
        // Empty openers also remove a script editor that a test installed. The one in
        // InterfaceShowsItsOwnGroups captures a local by reference and must not outlive its test.
        SetMapDialogOpeners({});
        GameDataGlobals::ResetAll();
        EditorStateGlobals::Reset();
        MapEditorGlobals::ResetAll();
        MapPropertiesGlobals::Reset();
        GameFolder.clear();
    }
    // setText() does not emit editingFinished, the signal on which the size and offset boxes
    // commit, so it is sent by hand as if the user had left the box.
    static void Type(QLineEdit* box, const QString& text) {
        box->setText(text);
        Q_EMIT box->editingFinished();
    }
    // Runs the dialog with the action inside it; what it answered.
    static bool Run(bool nameEditAllowed, std::function<void(frmMap*)> action) {
        // Registered first because ShowMapProperties returns only once the dialog is closed; the
        // action therefore has to end by pressing OK or Cancel.
        test::OnModal<frmMap>(std::move(action));
        return ShowMapProperties(nameEditAllowed, nullptr);
    }
    // Presses OK with the answer to a message box that OK may show; its text.
    static QString PressOkAnswering(frmMap& form) {
        // Stays empty when OK shows no message box. The handler may capture it by reference
        // because click() does not return before the box has been answered.
        QString text;
        test::OnModal<QMessageBox>([&text](QMessageBox* box) {
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        form.buttonOK->click();
        return text;
    }
    // Creates an empty file; the rename check needs only its presence, not its contents.
    void Touch(const char* name) const {
        QFile file(QDir(folder_.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Removes the folder and the touched files when the fixture is destroyed, after TearDown has
    // cleared GameFolder.
    QTemporaryDir folder_;
};

TEST_F(FrmMapTest, OkTakesTheChangesAndCancelDropsThem) {
    EXPECT_TRUE(Run(true, [](frmMap* form) {
        form->txtboxTitle->setText(QStringLiteral("Forest"));
        // A typed width of 30 is stored as the last index, 29.
        Type(form->txtboxWidth, QStringLiteral("30"));
        form->checkBoundary[4]->click();
        form->buttonOK->click();
    }));
    EXPECT_TRUE(DialogAccepted);
    EXPECT_EQ(CurrentMap.DisplayName, "Forest");
    EXPECT_EQ(CurrentMap.Name, "Forest") << "a new map's ID follows its display name";
    EXPECT_EQ(CurrentMap.UpperX, 29);
    EXPECT_EQ(CurrentMap.Boundaries[4], 1);

    // The dialog works on CurrentMap only: the open map stays as it was.
    Maps.Resize(0);
    // Index 0 is usable after Resize(0), so the argument is the last index rather than a count,
    // like the map bounds.
    Maps[0] = CurrentMap;
    EXPECT_FALSE(Run(false, [](frmMap* form) {
        Type(form->txtboxDepth, QStringLiteral("3"));
        form->buttonCancel->click();
    }));
    EXPECT_FALSE(DialogAccepted);
    // The cancelled depth of 3 would have shown up as 2 here.
    EXPECT_EQ(Maps[0].UpperZ, 7);
    EXPECT_EQ(Maps[0].Name, "Forest");
}

TEST_F(FrmMapTest, SizeBoxesTakeCellsFromOneToAThousand) {
    frmMap form;
    form.start();
    EXPECT_EQ(form.txtboxWidth->text(), "20");
    struct Case {
        const char* typed;
        int32_t upper;
        const char* shown;
    };
    // The order matters, since "abc" falls back to the value before it. "0" is raised to 1 cell
    // (upper 0), "12" gives 11, "abc" is dropped and 12 comes back, an empty box counts as the
    // minimum of 1, and "5000" is cut to 1000 (upper 999).
    for (const Case c : {Case{"0", 0, "1"}, Case{"12", 11, "12"}, Case{"abc", 11, "12"}, Case{"", 0, "1"},
                         Case{"5000", 999, "1000"}}) {
        Type(form.txtboxHeight, QString::fromLatin1(c.typed));
        EXPECT_EQ(CurrentMap.UpperY, c.upper) << c.typed;
        EXPECT_EQ(form.txtboxHeight->text(), c.shown) << c.typed;
    }
}

TEST_F(FrmMapTest, OkRefusesTooLargeAVolumeAndAsksAboutDepth) {
    frmMap form;
    form.start();
    // isVisible() is false for a window that was never shown, so without this the checks that a
    // refused OK leaves the dialog open would fail.
    form.show();
    // The volume reported is the product of the upper bounds, not of the typed sizes: 502, 502 and
    // 13 are stored as 501, 501 and 12, and 501 * 501 * 12 = 3,012,012.
    Type(form.txtboxWidth, QStringLiteral("502"));
    Type(form.txtboxHeight, QStringLiteral("502"));
    Type(form.txtboxDepth, QStringLiteral("13"));
    const QString refused = PressOkAnswering(form);
    // Either form is accepted because the digit grouping may depend on the locale.
    EXPECT_TRUE(refused.contains(QStringLiteral("3,012,012")) || refused.contains(QStringLiteral("3012012")))
        << refused.toStdString();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(DialogAccepted);

    // 10 wide, 5 high, 8 deep: a standard view asks, the front view does not.
    Type(form.txtboxWidth, QStringLiteral("10"));
    Type(form.txtboxHeight, QStringLiteral("5"));
    Type(form.txtboxDepth, QStringLiteral("8"));
    ASSERT_EQ(form.listView->count(), 4) << "no 3D Perspective";
    form.listView->setCurrentIndex(1);
    QString warned;
    // Cancelling the depth warning goes back to the dialog instead of accepting the map.
    test::OnModal<frmWarning>([&warned](frmWarning* warning) {
        warned = warning->lblText->text();
        warning->cmdCancel->click();
    });
    form.buttonOK->click();
    EXPECT_EQ(warned, QString::fromLatin1(DepthWarningText));
    EXPECT_TRUE(form.isVisible());
    form.listView->setCurrentIndex(3);
    // The list position is not the stored value: entry 3 of the view list is ViewMode 2.
    EXPECT_EQ(CurrentMap.ViewMode, 2);
    // Must exist before the click, so that a dialog opened by OK is counted and not left waiting
    // for an answer.
    test::ModalGuard guard;
    form.buttonOK->click();
    EXPECT_EQ(guard.Shown(), 0);
    EXPECT_TRUE(DialogAccepted);
}

TEST_F(FrmMapTest, ARenameIsCheckedAgainstTheProjectsFiles) {
    // Level2.qmp is the file the first rename collides with. Level1.qmp is the map's own file,
    // present so that the change of case to "level1" has something it could wrongly collide with.
    Touch("Level2.qmp");
    Touch("Level1.qmp");
    {
        frmMap form;
        // Set before start() so that the form opens with an ID that already differs from FileName
        // "Level1", which is what makes OK look for an existing file.
        CurrentMap.Name = QStringLiteral("Level2");
        form.start();
        form.show();
        EXPECT_EQ(PressOkAnswering(form), "The map already exsists.");
        EXPECT_FALSE(DialogAccepted);
    }
    {
        frmMap form;
        CurrentMap.Name = QStringLiteral("level1");
        form.start();
        test::ModalGuard guard;
        form.buttonOK->click();
        EXPECT_EQ(guard.Shown(), 0) << "a change of letter case is not checked";
        EXPECT_TRUE(DialogAccepted);
    }
    {
        frmMap form;
        CurrentMap.Name = QStringLiteral("-x");
        // The block before left this global true, so the last check would fail without clearing
        // it.
        DialogAccepted = false;
        form.start();
        EXPECT_FALSE(PressOkAnswering(form).isEmpty()) << "a leading \"-\"";
        EXPECT_FALSE(DialogAccepted);
    }
}

TEST_F(FrmMapTest, AnExistingMapsIdAsksBeforeItChanges) {
    frmMap form;
    // Marks the map as an existing one and has to be set before start().
    form.NameEditAllowed = false;
    form.start();
    test::OnModal<frmWarning>([](frmWarning* warning) { warning->cmdCancel->click(); });
    // The warning opens from the text change itself, without editingFinished; cancelling it puts
    // the old ID back into the box and leaves CurrentMap alone.
    form.txtboxName->setText(QStringLiteral("Level9"));
    EXPECT_EQ(form.txtboxName->text(), "Level1");
    EXPECT_EQ(CurrentMap.Name, "Level1");
    form.txtboxTitle->setText(QStringLiteral("Other"));
    EXPECT_EQ(CurrentMap.Name, "Level1") << "the display name does not drive an existing map's ID";

    // Agreeing once sets NameEditAllowed. From then on the ID behaves like a new map's, so the
    // later title "Cave" changes it with no further question.
    test::OnModal<frmWarning>([](frmWarning* warning) { warning->cmdOK->click(); });
    form.txtboxName->setText(QStringLiteral("Level9"));
    EXPECT_EQ(CurrentMap.Name, "Level9");
    EXPECT_TRUE(form.NameEditAllowed);
    form.txtboxTitle->setText(QStringLiteral("Cave"));
    EXPECT_EQ(CurrentMap.Name, "Cave");
}

TEST_F(FrmMapTest, MusicListKeepsADeletedSoundAboveNone) {
    Sounds.resize(2);
    Sounds[0].DisplayName = QStringLiteral("Beep");
    Sounds[0].Kind = SoundSample;
    Sounds[1].DisplayName = QStringLiteral("Theme");
    Sounds[1].Kind = SoundStream;
    // -2 marks a sound that was deleted, unlike -1 for none. It gets an entry of its own so that
    // opening the dialog does not turn it into "(None)".
    CurrentMap.Music = -2;
    frmMap form;
    form.start();
    // "(Deleted)", "(None)" and "Theme": the sample "Beep" is left out because only streams are
    // offered as music.
    ASSERT_EQ(form.listMusic->count(), 3);
    EXPECT_EQ(form.listMusic->itemText(0), "(Deleted)");
    EXPECT_EQ(form.listMusic->itemText(1), "(None)");
    EXPECT_EQ(form.listMusic->itemText(2), "Theme");
    EXPECT_EQ(form.listMusic->currentIndex(), 0);
    EXPECT_FALSE(form.listMusic->isEnabled()) << "music is not changed";
    form.listMusic->setCurrentIndex(2);
    // setCurrentIndex() does not emit activated, which Qt sends only for a user's choice, so the
    // test sends it to make the dialog store the value.
    Q_EMIT form.listMusic->activated(2);
    // The stored value is the index into Sounds, not the list position: entry 2 is sound 1.
    EXPECT_EQ(CurrentMap.Music, 1);
    EXPECT_EQ(form.listMusic->itemText(0), "(Deleted)");

    // A sound that is not music is offered only while it is the map's.
    CurrentMap.Music = 0;
    frmMap again;
    again.start();
    // "(None)", "Beep" and "Theme": the deleted entry is gone and the map's own sample has joined
    // the stream.
    ASSERT_EQ(again.listMusic->count(), 3);
    EXPECT_EQ(again.listMusic->itemText(1), "Beep");
    EXPECT_EQ(again.listMusic->currentIndex(), 1);
}

TEST_F(FrmMapTest, WeatherSlidersShowAndStoreTheirFields) {
    // The sliders hold integers, with a scale per field: 2.5 clouds is position 25 in steps of
    // 0.1, a speed of 0.006 is position 3 in steps of 0.002, and the fog start of 300 is shown
    // unscaled.
    CurrentMap.Clouds = 2.5f;
    CurrentMap.CloudMinSpeed = 0.006f;
    CurrentMap.RainEffect = -2;
    CurrentMap.CloudEffects = {1, -1, -1};
    CurrentMap.FogStart = 300;
    frmMap form;
    form.start();
    EXPECT_EQ(form.sliderCloudCount->value(), 25);
    EXPECT_EQ(form.sliderCloudMinSpeed->value(), 3);
    EXPECT_EQ(form.sliderFogStart->value(), 300);
    EXPECT_EQ(form.listRainTexture->currentIndex(), -1) << "a deleted effect selects nothing";
    EXPECT_EQ(form.listCloudTexture[0]->currentText(), "Drop");
    form.sliderCloudCount->setValue(7);
    // Compared exactly, so position 7 has to convert to the very float 0.7f and not to a neighbour
    // of it.
    EXPECT_EQ(CurrentMap.Clouds, 0.7f);
    form.sliderCloudMinSpeed->setValue(4);
    EXPECT_EQ(CurrentMap.CloudMinSpeed, 0.008f);
    form.sliderCloudMaxOpacity->setValue(10);
    // Neither slider pushes the other: 200 stays above the maximum of 10 set just before.
    form.sliderCloudMinOpacity->setValue(200);
    EXPECT_EQ(CurrentMap.CloudMinOpacity, 200) << "a minimum above the maximum is kept";
    EXPECT_EQ(CurrentMap.CloudMaxOpacity, 10);
    form.listRainTexture->setCurrentIndex(2);
    Q_EMIT form.listRainTexture->activated(2);
    EXPECT_EQ(CurrentMap.RainEffect, 1);
    form.angleWind->setValue(1.5f);
    EXPECT_EQ(CurrentMap.Wind, 1.5f);

    // Every slider gives back what it showed.
    frmMap back;
    back.start();
    // The second form reads what the first one stored, and sliders are paired by object name. A
    // conversion that loses a step fails here; position 4, for example, must survive 0.008 and
    // come back as 4.
    for (QSlider* slider : back.findChildren<QSlider*>())
        EXPECT_EQ(slider->value(), form.findChild<QSlider*>(slider->objectName())->value())
            << slider->objectName().toStdString();
}

TEST_F(FrmMapTest, SunColorIsStoredOpaqueWithItsComponents) {
    // The alpha byte 0x20 has to be replaced by 0xFF once a colour is picked.
    CurrentMap.SunColor = 0x20FFFFFF;
    frmMap form;
    form.start();
    test::OnModal<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(0x33, 0x66, 0xCC));
        dialog->accept();
    });
    form.buttonColor->click();
    EXPECT_EQ(CurrentMap.SunColor, int32_t(0xFF3366CCu));
    // The components run from blue to red, each scaled to 0..1: for 0x3366CC, entry 0 comes from
    // 0xCC and entry 2 from 0x33.
    EXPECT_EQ(CurrentMap.SunComponents[0], float(0xCC) / 255.0f);
    EXPECT_EQ(CurrentMap.SunComponents[2], float(0x33) / 255.0f);

    // A cancelled pick keeps the colour and makes it opaque.
    CurrentMap.FogColor = 0x10123456;
    frmMap fog;
    fog.start();
    test::OnModal<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
    fog.buttonFogColor->click();
    EXPECT_EQ(CurrentMap.FogColor, int32_t(0xFF123456u));
}

TEST_F(FrmMapTest, ParallaxLayersAreListedAndEditedOneAtATime) {
    CurrentMap.Backgrounds.resize(3);
    CurrentMap.Backgrounds[0].Effect = 0;
    CurrentMap.Backgrounds[0].ScrollX = 0.5f;
    CurrentMap.Backgrounds[0].ScrollY = 1;
    CurrentMap.Foregrounds.resize(1);
    // The text is the effect's name, the scroll factors in parentheses and the speeds in brackets,
    // with whole numbers written without decimals.
    EXPECT_EQ(ParallaxLayerText(CurrentMap.Backgrounds[0]), "Hills (0.5,1) [0,0]");
    frmMap form;
    form.start();
    form.show();
    // The edit controls stay hidden while no layer is selected.
    EXPECT_TRUE(form.picParallax->isHidden());
    EXPECT_EQ(form.listParallax[0]->item(1)->text(), "(None) (0,0) [0,0]");

    form.listParallax[0]->setCurrentRow(0);
    EXPECT_FALSE(form.picParallax->isHidden());
    EXPECT_EQ(form.listParallaxTexture->currentText(), "Hills");
    form.listParallax[1]->setCurrentRow(0);
    EXPECT_TRUE(form.listParallax[0]->selectedItems().isEmpty()) << "one layer at a time";
    // The value is stored on each text change, already limited to zero, but the box keeps the
    // typed "-5" until editing ends. Rewriting it earlier would disturb the user while typing.
    form.txtboxParallaxScrollX->setText(QStringLiteral("-5"));
    EXPECT_EQ(CurrentMap.Foregrounds[0].ScrollX, 0.0f);
    Q_EMIT form.txtboxParallaxScrollX->editingFinished();
    EXPECT_EQ(form.txtboxParallaxScrollX->text(), "0");
    form.txtboxParallaxSpeedX->setText(QStringLiteral("-5"));
    // Speeds keep their sign, since a layer may move either way; only scroll factors are limited
    // to zero.
    EXPECT_EQ(CurrentMap.Foregrounds[0].SpeedX, -5.0f);
    form.listParallaxTexture->setCurrentIndex(2);
    Q_EMIT form.listParallaxTexture->activated(2);
    EXPECT_EQ(CurrentMap.Foregrounds[0].Effect, 1);
    EXPECT_EQ(form.listParallax[1]->item(0)->text(), "Drop (0,0) [-5,0]");
    form.checkParallaxTileVert->click();
    EXPECT_EQ(CurrentMap.Foregrounds[0].TileVertical, 1);
    // Both lists have a row 0, so this makes sure the edit went to the foreground layer only.
    EXPECT_EQ(CurrentMap.Backgrounds[0].TileVertical, 0);

    // Three backgrounds down to one, after the question's confirmation.
    form.listParallax[0]->setCurrentRow(1);
    // The confirmation comes up after the input box, so its answer is registered from inside the
    // input's handler and the two are answered in order.
    test::OnModal<QInputDialog>([](QInputDialog* box) {
        test::OnModal<QMessageBox>([](QMessageBox* confirm) { confirm->button(QMessageBox::Ok)->click(); });
        box->setTextValue(QStringLiteral("1"));
        box->accept();
    });
    form.buttonParallaxMax[0]->click();
    ASSERT_EQ(CurrentMap.Backgrounds.size(), 1u);
    // Layers are dropped from the end. The selected row 1 goes with them, which is why the edit
    // controls are hidden again.
    EXPECT_EQ(CurrentMap.Backgrounds[0].Effect, 0);
    EXPECT_EQ(form.listParallax[0]->count(), 1);
    EXPECT_TRUE(form.picParallax->isHidden());
}

TEST_F(FrmMapTest, InterfaceShowsItsOwnGroups) {
    PanelKind = 4;
    CurrentMap.IsInterface = true;
    // An interface has no cells, so the upper bounds are one below the first index.
    CurrentMap.UpperX = CurrentMap.UpperY = CurrentMap.UpperZ = -1;
    CurrentMap.Fields.resize(2);
    CurrentMap.Fields[1].Name = QStringLiteral("Start");
    CurrentMap.Fields[1].Title = QStringLiteral("Start Game");
    CurrentMap.SelectorField = 1;
    MapExtent = {800, 600, 0};
    frmMap form;
    form.start();
    form.show();
    EXPECT_FALSE(form.frameGeneral->isVisible());
    EXPECT_FALSE(form.frameParallax->isVisible());
    EXPECT_TRUE(form.frameSelectable->isVisible());
    // "(None)" plus the two fields, so field 1 is entry 2 and, for the cancel list below, entry 1
    // is field 0.
    EXPECT_EQ(form.listSelectorField->count(), 3);
    EXPECT_EQ(form.listSelectorField->currentIndex(), 2);
    EXPECT_EQ(form.buttonScrollFields->text(), "None");
    // 900 is cut to the width in MapExtent, 800.
    Type(form.txtboxSelectorOffsetX, QStringLiteral("900"));
    EXPECT_EQ(CurrentMap.SelectorOffsetX, 800);
    form.listCancel->setCurrentIndex(1);
    EXPECT_EQ(CurrentMap.CancelField, 0);
    EXPECT_FALSE(form.buttonScript->isEnabled()) << "no script editor installed";

    // The event scripts go through the script editor the program installs.
    MapDialogOpeners openers;
    // Matches no event, so the later check for 1 also proves that the editor was called.
    int32_t edited = -1;
    openers.editScript = [&edited](EventScript& script, int32_t event, QWidget*) {
        edited = event;
        script.Text = QStringLiteral("Changed");
        return true;
    };
    SetMapDialogOpeners(openers);
    // A second form is needed, because the first one was started before the editor was installed
    // and has its button disabled.
    frmMap scripted;
    scripted.start();
    scripted.listEvents->setCurrentRow(1);
    scripted.buttonScript->click();
    EXPECT_EQ(edited, 1);
    EXPECT_EQ(CurrentMap.Scripts[1].Text, "Changed");
    test::ModalGuard guard;
    scripted.buttonOK->click();
    EXPECT_EQ(guard.Shown(), 0) << "an interface is never asked about depth";
    EXPECT_TRUE(DialogAccepted);
}

}  // namespace
}  // namespace tk
