// The sprite panel driven offscreen over a project of two bodies with their
// arms, a hat and a shirt with its sleeves: what a tab and a selected
// sprite show, the connections, the poses and frame settings, the body
// settings, removing and saving with the project folder read back, a
// failed write, and the export of a body with its hat as a package.

#include "editor/resources/frm_mini_chars.h"

#include "editor_resources/bitmap_pixels.h"
#include "editor_resources/scripted_action_windows.h"
#include "editor_device_support.h"
#include "row_page_test_support.h"
#include "settings_page_test_support.h"

#include "editor/project/default_records.h"
#include "editor/project/editor_options.h"
#include "editor/resources/module/graphic_actions.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/resources/module/sprite_export.h"
#include "editor/resources/frm_sprite_include.h"
#include "editor/resources/sprite_dialogs.h"
#include "editor/resources/sprite_frame_sheet.h"
#include "editor/shell/controls/uc_time.h"
#include "engine/render/direct3d.h"
#include "engine/base/conversions.h"
#include "engine/base/settings.h"
#include "engine/formats/resource_package.h"
#include "engine/formats/sprite_set_file.h"
#include "engine/io/atomic_file.h"
#include "engine/language/symbol_table.h"
#include "engine/model/game_state.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <numbers>

namespace tk {
namespace {

// Copies DefaultSpriteSet, so BuildDefaultRecords must have run first. The fresh id sets the copy
// apart from the default and from its siblings; a test can later recognise a record by it after
// its index has moved.
SpriteSet NewSprite(const QString& name) {
    SpriteSet set = DefaultSpriteSet;
    NewUniqueId(set.Id);
    set.Name = set.DisplayName = name;
    set.IdEditable = false;
    // Not yet in the project folder: the first save writes it.
    set.Changed = true;
    return set;
}

// The sprite sets as the folder's numbered files hold them, each read by
// the sprite-set reader.
void ReadSpriteFolder(const QString& folder) {
    // Drops the records in memory, so that what a test checks afterwards can only have come from
    // the folder. Anything needed from the old records, such as an id, has to be copied out before
    // the call.
    GameDataGlobals::ResetAll();
    for (int32_t category : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11}) {
        const QString extension = QStringLiteral(".qc%1").arg(category);
        // Files are counted from 0 up to the first missing number, so a gap in the numbering would
        // end the count there. With 0.qc0 and 1.qc0 present the count is 2; with no file it stays
        // 0 and the list is left empty.
        int32_t count = 0;
        while (QFile::exists(folder + QStringLiteral("/%1").arg(count) + extension)) ++count;
        // The slots are made before the reading, because the reader is given only a category and
        // an index. A companion category, such as the arms of a body, gets the same count so that
        // both lists share their indices.
        SpriteSets[size_t(category)].resize(size_t(count));
        if (const int32_t companion = CompanionCategory(category); companion >= 0)
            SpriteSets[size_t(companion)].resize(size_t(count));
        for (int32_t n = 0; n < count; ++n) {
            QFile file(folder + QStringLiteral("/%1").arg(n) + extension);
            // A fatal assertion returns from this helper alone; the calling test carries on with
            // whatever has been read so far.
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            ASSERT_NO_THROW(ReadSpriteSet(Bytes(bytes.begin(), bytes.end()), category, n, file.fileName()));
        }
    }
}

// Fills the global records with the small project before each test and empties them again
// afterwards. A panel takes its contents from those globals, so a test that needs other data
// changes them before it calls MakePanel, or makes the panel show the sprite again.
class FrmMiniCharsTest : public test::SettingsPageTest {
protected:
    void SetUp() override {
        SettingsPageTest::SetUp();
        // Remembers the size of the symbol table, so that TearDown can cut it back and names
        // interned by one test do not reach the next.
        symbols_ = Symbols.Count();
        // Has to come before the first NewSprite and before the arms and sleeves below, which are
        // all copies of DefaultSpriteSet.
        BuildDefaultRecords();
        ASSERT_TRUE(game_.isValid());
        // Saving writes below GameFolder, so pointing it at the temporary folder puts the files
        // where Files and ReadSpriteFolder look for them.
        GameFolder = game_.path();
        // Bodies and arms are parallel lists: Knight is index 0 in both and Ogre index 1. Adding
        // to one without the other would pair a body with the wrong arms.
        for (const char* name : {"Knight", "Ogre"}) {
            SpriteSets[PartBody].push_back(NewSprite(QString::fromLatin1(name)));
            SpriteSets[PartArms].push_back(DefaultSpriteSet);
        }
        // One byte per actor template, in the order of ActorTemplates: Soldier is allowed and
        // Wizard is not.
        SpriteSets[PartBody][0].AllowedTemplates = {1, 0};
        SpriteSet hat = NewSprite(QStringLiteral("Helmet"));
        // One byte per body: the helmet fits Ogre but not Knight. The two values differ so that a
        // swapped or shifted index shows up in the checks.
        hat.FittingBodies = {0, 1};
        SpriteSets[PartHat].push_back(hat);
        SpriteSet shirt = NewSprite(QStringLiteral("Tunic"));
        shirt.FittingBodies = {1, 1};
        // Bit 8 is the flag behind checkBodyColor, so the shirt starts with the box ticked while
        // the hat starts without it.
        shirt.Options = 8;
        SpriteSets[PartShirt].push_back(shirt);
        SpriteSets[PartSleeves].push_back(DefaultSpriteSet);
        for (const char* name : {"Soldier", "Wizard"}) {
            ActorTemplate actorTemplate;
            actorTemplate.Name = QString::fromLatin1(name);
            ActorTemplates.push_back(actorTemplate);
        }
        // An item that puts the hat on the second body only.
        Item cap;
        cap.Name = cap.DisplayName = QStringLiteral("Cap");
        // One entry per body. Knight's entry keeps its defaults, so after Knight is removed the
        // entry that is left can be recognised as Ogre's.
        cap.ClothingSprites.resize(2);
        cap.ClothingSprites[1].Sprites[PartHat] = 0;
        // The item refers to the hat by index and by id. The local copy still carries the id given
        // to the stored record, as the push copied it.
        cap.ClothingSprites[1].SpriteIds[PartHat] = hat.Id;
        Items.push_back(cap);
    }
    void TearDown() override {
        // Comes first so that a test which ended early with failing writes installed does not pass
        // them on to the next one.
        SetFileWriteCalls({});
        GraphicActionGlobals::Reset();
        EditorOptionGlobals::Reset();
        DefaultRecordGlobals::Reset();
        Symbols.ShrinkForTests(symbols_);
        SettingsPageTest::TearDown();
    }

    // Builds a panel over the current global records. The raw pointer to the scripted windows is
    // taken before their ownership moves into the services. The callback captures the fixture,
    // which outlives the panel a test holds locally.
    std::unique_ptr<frmMiniChars> MakePanel() {
        frmMiniChars::Services services;
        auto windows = std::make_unique<test::ScriptedActionWindows>();
        windows_ = windows.get();
        services.windows = std::move(windows);
        services.clearObjectClipboard = [this] { ++cleared_; };
        auto panel = std::make_unique<frmMiniChars>(std::move(services));
        panel->resize(900, 700);
        return panel;
    }
    // Looks the tab up by the category stored in its data and not by its position, because
    // category numbers and tab positions need not agree. A category without a tab fails the test
    // instead of passing silently.
    static void ClickTab(frmMiniChars& panel, int32_t category) {
        for (int tab = 0; tab < panel.tabsToolChars->count(); ++tab)
            if (panel.tabsToolChars->tabData(tab).toString() == QString::number(category)) {
                // Setting the index that is already current emits no signal in Qt, so a click on
                // the shown tab is imitated by emitting tabBarClicked directly.
                if (panel.tabsToolChars->currentIndex() == tab)
                    emit panel.tabsToolChars->tabBarClicked(tab);
                else
                    panel.tabsToolChars->setCurrentIndex(tab);
                return;
            }
        ADD_FAILURE() << "no tab for category " << category;
    }
    // Imitates typing and then leaving the box. setText raises textChanged only; Qt sends
    // editingFinished on Return or loss of focus, so it is emitted by hand to reach the handlers
    // that commit a value.
    static void Type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->setText(text);
        emit box->editingFinished();
    }
    // Lists plain files sorted by name, so tests can compare the whole folder with an exact list
    // and also catch files that should have gone.
    QStringList Files() const { return QDir(game_.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir game_;
    test::ScriptedActionWindows* windows_ = nullptr;
    int cleared_ = 0;

private:
    int32_t symbols_ = 0;
};

TEST_F(FrmMiniCharsTest, TheTabsShowTheirCategoryAndAnEmptyOneHidesTheRecord) {
    auto panel = MakePanel();
    ASSERT_EQ(panel->tabsToolChars->count(), 10);
    EXPECT_EQ(panel->tabsToolChars->tabText(0), QStringLiteral("Bodies"));
    EXPECT_EQ(panel->tabsToolChars->tabText(9), QStringLiteral("Accessories"));
    // Bodies: the templates, the colour and the shadow, and the sub-layers.
    EXPECT_EQ(panel->listChars->count(), 2);
    EXPECT_EQ(panel->listChars->currentRow(), 0);
    // isHidden is asked instead of isVisible because this panel is never shown: isVisible would be
    // false for every widget and tell nothing.
    EXPECT_FALSE(panel->frameBody->isHidden());
    EXPECT_FALSE(panel->frameBodyConnections->isHidden());
    EXPECT_TRUE(panel->frameNonBody->isHidden());
    EXPECT_FALSE(panel->picDeal->isHidden());
    EXPECT_EQ(panel->optDeal[1]->text(), QStringLiteral("Close Arm"));
    ASSERT_EQ(panel->listLinksTemplate->count(), 2);
    EXPECT_EQ(panel->listLinksTemplate->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(panel->listLinksTemplate->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(panel->txtboxShadowDistance->text(), QStringLiteral("32"));

    ClickTab(*panel, PartHat);
    EXPECT_EQ(panel->listChars->count(), 1);
    EXPECT_TRUE(panel->frameBody->isHidden());
    EXPECT_FALSE(panel->frameNonBodyConnections->isHidden());
    EXPECT_TRUE(panel->picDeal->isHidden());
    ASSERT_EQ(panel->listLinksChar->count(), 2);
    EXPECT_EQ(panel->listLinksChar->item(0)->text(), QStringLiteral("Knight"));
    // The two check states mirror the hat's bytes {0, 1}: row 0 is Knight, unchecked, and row 1 is
    // Ogre, checked.
    EXPECT_EQ(panel->listLinksChar->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(panel->listLinksChar->item(1)->checkState(), Qt::Checked);
    EXPECT_FALSE(panel->checkBodyColor->isChecked());

    ClickTab(*panel, PartShirt);
    EXPECT_TRUE(panel->checkBodyColor->isChecked());
    EXPECT_EQ(panel->optDeal[0]->text(), QStringLiteral("Shirt and Far Sleeve"));

    // The fixture has no masks, so this is the empty case: no record is there to show, remove or
    // export.
    ClickTab(*panel, PartMask);
    EXPECT_EQ(panel->listChars->count(), 0);
    for (QGroupBox* frame : {panel->frameBody, panel->frameBodyConnections, panel->frameNonBody,
                             panel->frameNonBodyConnections, panel->frameGraphics})
        EXPECT_TRUE(frame->isHidden()) << frame->objectName().toStdString();
    EXPECT_TRUE(panel->txtboxName->isHidden());
    EXPECT_TRUE(panel->picHold->isHidden());
    EXPECT_FALSE(panel->buttonRemove->isEnabled());
    EXPECT_FALSE(panel->buttonExport->isEnabled());
    // Walking through the tabs fills many controls from code, and none of that may count as an
    // edit.
    EXPECT_FALSE(panel->Dirty());
}

TEST_F(FrmMiniCharsTest, ConnectionsStoreOneByteEachAndCheckAllStoresThemAll) {
    auto panel = MakePanel();
    ClickTab(*panel, PartHat);
    // Changing the state from code raises the same item signal as a user's tick, so the handler
    // runs. Row 1 clears byte 1, taking {0, 1} to {0, 0}.
    panel->listLinksChar->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(SpriteSets[PartHat][0].FittingBodies, (std::vector<uint8_t>{0, 0}));
    EXPECT_TRUE(panel->Dirty());
    EXPECT_TRUE(SpriteSets[PartHat][0].Changed);
    panel->buttonLinksChar[0]->click();
    EXPECT_EQ(SpriteSets[PartHat][0].FittingBodies, (std::vector<uint8_t>{1, 1}));

    ClickTab(*panel, PartBody);
    // Button 0 of such a pair ticks all rows and button 1 clears them, so {1, 0} becomes {0, 0}
    // here.
    panel->buttonLinksTemplate[1]->click();
    EXPECT_EQ(SpriteSets[PartBody][0].AllowedTemplates, (std::vector<uint8_t>{0, 0}));
    // Filling the lists for another sprite stores nothing.
    SpriteSets[PartBody][1].AllowedTemplates = {1, 1};
    // Filling the list sets check states, which raise the same signals as a tick. If the panel
    // stored them while filling, a half-filled list could overwrite the record of the sprite just
    // chosen.
    panel->listChars->setCurrentRow(1);
    EXPECT_EQ(SpriteSets[PartBody][1].AllowedTemplates, (std::vector<uint8_t>{1, 1}));
    EXPECT_EQ(panel->listLinksTemplate->item(1)->checkState(), Qt::Checked);
}

TEST_F(FrmMiniCharsTest, TheSecondSubLayerEditsTheArmsWhileTheListShowsTheBody) {
    auto panel = MakePanel();
    EXPECT_EQ(panel->CurrentCategory(), PartBody);
    // Moves the editing from the body to the arms of the same index. The list stays on the bodies,
    // because the arms have no row of their own.
    panel->optDeal[1]->click();
    EXPECT_EQ(panel->CurrentCategory(), PartArms);
    EXPECT_EQ(panel->listChars->currentItem()->text(), QStringLiteral("Knight"));
    // Arms keep their own frame size.
    SpriteSets[PartArms][0].Poses[0].FrameWidth = 48;
    // The button is already checked, yet a click on it fills the boxes again from the record. That
    // brings in the 48 written behind the panel's back, while the body's own width is untouched.
    panel->optDeal[1]->click();
    EXPECT_EQ(panel->txtboxWidth->text(), QStringLiteral("48"));
    // Another sprite shown keeps the arms chosen; a tab click goes back to the body.
    panel->listChars->setCurrentRow(1);
    EXPECT_EQ(panel->CurrentCategory(), PartArms);
    ClickTab(*panel, PartBody);
    EXPECT_EQ(panel->CurrentCategory(), PartBody);
    EXPECT_TRUE(panel->optDeal[0]->isChecked());
}

TEST_F(FrmMiniCharsTest, CustomPosesAreAddedOnceNamedAndRenamedOnlyWhenCommitted) {
    auto panel = MakePanel();
    // Fourteen built-in poses and the row for adding one, which is always last. That row is
    // therefore 14 here and moves to 15 once a custom pose exists.
    ASSERT_EQ(panel->listPose->count(), 15);
    EXPECT_EQ(panel->listPose->item(14)->text(), QStringLiteral("Add New Custom Pose"));

    // An empty answer adds nothing and keeps the pose.
    panel->listPose->setCurrentRow(3);
    // Armed before the row is chosen: the dialog opens inside setCurrentRow and blocks there until
    // it is answered.
    test::OnModal<QInputDialog>([](QInputDialog* box) {
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Name of Custom Pose"));
        EXPECT_EQ(box->labelText(), QStringLiteral("Please specify name of new custom pose."));
        box->reject();
    });
    panel->listPose->setCurrentRow(14);
    EXPECT_EQ(panel->listPose->count(), 15);
    // The add row is no pose, so after a cancelled dialog both the stored selection and the list
    // go back to the row chosen before.
    EXPECT_EQ(panel->SelectedPose(), 3);
    EXPECT_EQ(panel->listPose->currentRow(), 3);

    test::OnModal<QInputDialog>([](QInputDialog* box) {
        box->setTextValue(QStringLiteral("Dance"));
        box->accept();
    });
    panel->listPose->setCurrentRow(14);
    ASSERT_EQ(panel->listPose->count(), 16);
    EXPECT_EQ(panel->listPose->item(14)->text(), QStringLiteral("Dance"));
    EXPECT_EQ(panel->SelectedPose(), 14);
    EXPECT_FALSE(panel->txtboxPose->isReadOnly());
    EXPECT_TRUE(panel->buttonRemovePose->isEnabled());
    // Body and arms each gain a pose so that one pose index serves both. The name is kept on the
    // body alone; the arms' new pose has 0 there.
    ASSERT_EQ(SpriteSets[PartBody][0].Poses.size(), 15u);
    ASSERT_EQ(SpriteSets[PartArms][0].Poses.size(), 15u);
    EXPECT_EQ(SymbolName(SpriteSets[PartBody][0].Poses[14].PoseName), QStringLiteral("Dance"));
    EXPECT_EQ(SpriteSets[PartArms][0].Poses[14].PoseName, 0);
    EXPECT_TRUE(panel->Dirty());

    // A duplicate name is refused with a message; typing interns nothing.
    QString shown;
    // The message box comes up while the answer is being handled, so its catcher is armed before
    // accept. The refused add leaves the count at 16 and the selection on pose 14.
    test::OnModal<QInputDialog>([&shown](QInputDialog* box) {
        box->setTextValue(QStringLiteral("Dance"));
        test::NoteMessageBox(shown);
        box->accept();
    });
    panel->listPose->setCurrentRow(15);
    EXPECT_EQ(panel->listPose->count(), 16);
    EXPECT_EQ(shown, QStringLiteral("This sprite already has a custom pose of that name."));
    EXPECT_EQ(panel->SelectedPose(), 14);
    shown.clear();
    // Two changes of text without leaving the box stand for keystrokes. Interning on each of them
    // would leave half-typed names such as "Danc" in the symbol table.
    const int32_t symbols = Symbols.Count();
    panel->txtboxPose->setText(QStringLiteral("Danc"));
    panel->txtboxPose->setText(QStringLiteral("Dancing"));
    EXPECT_EQ(Symbols.Count(), symbols);
    emit panel->txtboxPose->editingFinished();
    EXPECT_EQ(SymbolName(SpriteSets[PartBody][0].Poses[14].PoseName), QStringLiteral("Dancing"));
    EXPECT_EQ(panel->listPose->item(14)->text(), QStringLiteral("Dancing"));
    // An empty name is refused when the box is left: a message appears and the box goes back to
    // the last committed name.
    test::NoteMessageBox(shown);
    Type(panel->txtboxPose, QString());
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_EQ(panel->txtboxPose->text(), QStringLiteral("Dancing"));

    // Removing asks; the last custom pose gone leaves "Dying" selected.
    test::OnModal<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Delete Custom Pose"));
        box->button(QMessageBox::Ok)->click();
    });
    // Drops pose 14 from the body and from the arms, so both return to 14 poses. The selection
    // falls to 13, the last built-in pose, for which the remove button is disabled.
    panel->buttonRemovePose->click();
    EXPECT_EQ(panel->listPose->count(), 15);
    EXPECT_EQ(panel->SelectedPose(), 13);
    EXPECT_EQ(panel->listPose->currentItem()->text(), QStringLiteral("Dying"));
    EXPECT_EQ(SpriteSets[PartBody][0].Poses.size(), 14u);
    EXPECT_EQ(SpriteSets[PartArms][0].Poses.size(), 14u);
    EXPECT_FALSE(panel->buttonRemovePose->isEnabled());
}

TEST_F(FrmMiniCharsTest, ANewBodysCustomPoseTakesFramesAndItsLeftStripMirrorsIntoRight) {
    auto panel = MakePanel();
    // Shown so that the layout gives the strip labels their real width, from which the mouse
    // positions below are worked out.
    panel->show();
    panel->buttonAdd->click();
    ASSERT_EQ(panel->listChars->currentRow(), 2);
    test::OnModal<QInputDialog>([](QInputDialog* box) {
        box->setTextValue(QStringLiteral("Dance"));
        box->accept();
    });
    panel->listPose->setCurrentRow(14);
    ASSERT_EQ(panel->SelectedPose(), 14);
    Type(panel->txtboxFrames, QStringLiteral("10"));
    // These references are taken after the body and its pose were added. Adding another of either
    // could move the vectors' storage and leave them dangling.
    SpriteSet& body = SpriteSets[PartBody][2];
    SpritePose& pose = body.Poses[14];
    ASSERT_EQ(pose.FrameCount, 10);
    EXPECT_EQ(SpriteSets[PartArms][2].Poses[14].FrameCount, 10);
    // Gives frame 2 of Left a point at X 5, Y 40 and angle 0.5. That frame lies inside the range
    // replaced below, so the mirroring has something besides pixels to carry over.
    pose.Directions[0].Frames[2].HoldingPoints[0] = FramePoint{5, 2, 40, 0.5f, 3};

    // Frames 0 to 3 of Left, replaced from a picture of four frames.
    GraphicAction = resource_action::Paste;
    QLabel* left = panel->sheet->picFrames[0];
    // Gives the middle of a frame in the ten-frame strip: frame 3 lies at 3.5 tenths of the
    // label's width. Aiming at the middle keeps rounding from hitting a neighbour.
    const auto at = [left](double frame) { return QPointF((frame + 0.5) * left->width() / 10.0, 5); };
    // Press on frame 0, drag to frame 3 and release. Both ends belong to the selection, hence four
    // frames.
    test::SendMouse(left, QEvent::MouseButtonPress, at(0), Qt::LeftButton, Qt::LeftButton);
    test::SendMouse(left, QEvent::MouseMove, at(3), Qt::NoButton, Qt::LeftButton);
    test::SendMouse(left, QEvent::MouseButtonRelease, at(3), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(panel->sheet->Selection().Count(), 4);
    EXPECT_FALSE(panel->optPreview->isChecked());
    // 128 pixels are four frames of 32, matching the selection. The paste action then takes effect
    // with the click on the tile.
    const Bitmap picture = test::DistinctBitmap(128, 64, 32);
    GraphicClipboard = EncodeGraphicPicture(picture.get());
    test::SendMouse(panel->sheet->picTile, QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);

    EXPECT_EQ(pose.Directions[0].Graphics[0].tgKind, calvix::GraphicPicture);
    // Bit n of the mask stands for direction n having been mirrored; here only direction 4, Right,
    // was filled from direction 0.
    EXPECT_EQ(pose.MirrorMask, 1 << 4);
    const FramePoint& mirrored = pose.Directions[4].Frames[2].HoldingPoints[0];
    // Mirroring flips a point within its frame: X becomes 32 - 5 = 27, Y stays 40, and the angle
    // becomes a full turn less 0.5, about 5.78.
    EXPECT_EQ(mirrored.X, 32 - 5);
    EXPECT_EQ(mirrored.Y, 40);
    EXPECT_FLOAT_EQ(mirrored.Angle, float(2 * std::numbers::pi) - 0.5f);
    EXPECT_TRUE(body.Changed);
    EXPECT_TRUE(panel->Dirty());
}

TEST_F(FrmMiniCharsTest, TheConnectionsDialogsEditsLeaveThePanelUnsaved) {
    int opened = 0;
    QString title;
    // Takes the place of the connections dialog. It edits the hat, not the body, and its return
    // value tells the panel whether anything changed: true for body 1 only.
    SpriteDialogs::RegisterSpriteConnections([&](QWidget*, int32_t body, const QString& suffix) {
        ++opened;
        title = suffix;
        SpriteSets[PartHat][0].FittingBodies = {1, 1};
        SpriteSets[PartHat][0].Changed = true;
        return body == 1;
    });
    auto panel = MakePanel();
    // NewSprite marks its records as changed, so the mark is cleared first. Otherwise the last
    // check could not tell whether the panel had set it.
    SpriteSets[PartBody][1].Changed = false;
    ASSERT_TRUE(panel->buttonEditConnections->isEnabled());
    panel->buttonEditConnections->click();
    EXPECT_EQ(title, QStringLiteral(" for Knight"));
    EXPECT_FALSE(panel->Dirty()) << "body 0 changed nothing";
    panel->listChars->setCurrentRow(1);
    panel->buttonEditConnections->click();
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(panel->Dirty());
    EXPECT_FALSE(SpriteSets[PartBody][1].Changed) << "only what the dialog edited is marked";
}

TEST_F(FrmMiniCharsTest, ASpriteWithFewerPosesSelectsThePoseBeforeItsLast) {
    // Sixteen poses and the add row make 17 rows. Pose 14 stays unnamed; only pose 15 gets a name
    // to look for.
    SpriteSets[PartBody][0].Poses.push_back(DefaultSpriteSet.Poses[0]);
    SpriteSets[PartBody][0].Poses.push_back(DefaultSpriteSet.Poses[0]);
    SpriteSets[PartBody][0].Poses[15].PoseName = InternSymbol(QStringLiteral("Wave"));
    auto panel = MakePanel();
    ASSERT_EQ(panel->listPose->count(), 17);
    EXPECT_EQ(panel->listPose->item(15)->text(), QStringLiteral("Wave"));
    // Pose 15 does not exist in the next sprite, which has 14. The selection has to stop at 13:
    // row 14 there is the add row, and landing on it would ask for a new pose's name.
    panel->listPose->setCurrentRow(15);
    panel->listChars->setCurrentRow(1);
    EXPECT_EQ(panel->listPose->count(), 15);
    EXPECT_EQ(panel->SelectedPose(), 13);
    // Clicking the sprite already shown does not fill the panel again.
    panel->listPose->setCurrentRow(2);
    panel->listChars->setCurrentRow(1);
    EXPECT_EQ(panel->SelectedPose(), 2);
}

TEST_F(FrmMiniCharsTest, FrameBoxesAreClampedWhenLeftAndKeepTheValueForText) {
    struct Case {
        QString typed;
        int32_t stored;
        QString shown;
    };
    auto panel = MakePanel();
    // The cases run in order on one record, and "abc" depends on the one before it: 40 is cut to
    // 32, text without a number keeps that 32, an empty box gives the minimum of 1, and 10 is
    // stored as typed.
    for (const Case& c : {Case{"40", 32, "32"}, Case{"abc", 32, "32"}, Case{"", 1, "1"}, Case{"10", 10, "10"}}) {
        SCOPED_TRACE(c.typed.toStdString());
        Type(panel->txtboxFrames, c.typed);
        EXPECT_EQ(SpriteSets[PartBody][0].Poses[0].FrameCount, c.stored);
        EXPECT_EQ(panel->txtboxFrames->text(), c.shown);
    }
    // The arms follow the body's frame count.
    EXPECT_EQ(SpriteSets[PartArms][0].Poses[0].FrameCount, 10);
    // The frame list of a direction is resized along with the count, so each frame index below the
    // count stays valid.
    EXPECT_EQ(SpriteSets[PartBody][0].Poses[0].Directions[0].Frames.size(), 10u);
    // The body's height is also its shape's top; the width is not.
    Type(panel->txtboxHeight, QStringLiteral("80"));
    EXPECT_EQ(SpriteSets[PartBody][0].Poses[0].FrameHeight, 80);
    EXPECT_EQ(SpriteSets[PartBody][0].Collision.z2, 80);
    Type(panel->txtboxWidth, QStringLiteral("5000"));
    // 5000 is cut to the upper limit of 2048. Unlike the frame count, the width is not passed on
    // to the arms, which keep 32.
    EXPECT_EQ(SpriteSets[PartBody][0].Poses[0].FrameWidth, 2048);
    EXPECT_EQ(SpriteSets[PartArms][0].Poses[0].FrameWidth, 32);
    // The duration goes to the record and the preview's timer.
    panel->txtboxSpeed->setValue(250);
    EXPECT_EQ(SpriteSets[PartBody][0].Poses[0].FrameDuration, 250);
    EXPECT_EQ(panel->timerAnimate->interval(), 250);
}

TEST_F(FrmMiniCharsTest, ResizingFramesWithPicturesAsksFirst) {
    // A picture in any one direction is enough to raise the question. This strip is 256 by 64,
    // eight frames of 32, so another width would no longer fit its frames.
    Graphic& strip = SpriteSets[PartBody][0].Poses[0].Directions[4].Graphics[0];
    strip = PictureToGraphic(QImage(256, 64, QImage::Format_RGB32), false);
    auto panel = MakePanel();
    // Cancel keeps the record at 32 and puts 32 back in the box, so that the two do not drift
    // apart. OK in the second round lets 40 through.
    test::OnModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); });
    Type(panel->txtboxWidth, QStringLiteral("40"));
    EXPECT_EQ(SpriteSets[PartBody][0].Poses[0].FrameWidth, 32);
    EXPECT_EQ(panel->txtboxWidth->text(), QStringLiteral("32"));
    test::OnModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    Type(panel->txtboxWidth, QStringLiteral("40"));
    EXPECT_EQ(SpriteSets[PartBody][0].Poses[0].FrameWidth, 40);
}

TEST_F(FrmMiniCharsTest, FlatBodiesTakeTheirShadowAndShowRightAlone) {
    auto panel = MakePanel();
    panel->show();
    SpriteSet& body = SpriteSets[PartBody][0];
    EXPECT_TRUE(panel->checkIndividual->isHidden());
    // Ticking the box changes several values together: bit 4 is set, the shape rotates, and the
    // shadow distance drops from 32 to 8.
    panel->checkFlatShadow->click();
    EXPECT_EQ(body.Options & 4, 4);
    EXPECT_EQ(body.Collision.rotates, 1);
    EXPECT_EQ(body.ShadowDistance, 8);
    EXPECT_EQ(panel->txtboxShadowDistance->text(), QStringLiteral("8"));
    EXPECT_FALSE(panel->checkIndividual->isHidden());
    // A flat body is drawn from one strip, Right at index 4, so the others are hidden. Bit 16, set
    // by the second box, brings them back.
    EXPECT_TRUE(panel->sheet->picFrames[0]->isHidden());
    EXPECT_FALSE(panel->sheet->picFrames[4]->isHidden());
    EXPECT_FALSE(panel->optPreview->isEnabled());
    panel->checkIndividual->click();
    EXPECT_EQ(body.Options & 16, 16);
    EXPECT_FALSE(panel->sheet->picFrames[0]->isHidden());
    // Clearing the flat shadow also clears bit 16, which has no box to change it once
    // checkIndividual is hidden. The distance returns to 32.
    panel->checkFlatShadow->click();
    EXPECT_EQ(body.Options & (4 | 16), 0);
    EXPECT_EQ(body.ShadowDistance, 32);
    EXPECT_FALSE(panel->checkIndividual->isChecked());
    EXPECT_TRUE(panel->checkIndividual->isHidden());

    // Typed distances are clamped; the box is rewritten when it is left.
    panel->txtboxShadowDistance->setText(QStringLiteral("5000"));
    // The record gets the limited value with each change of text, while the box keeps what was
    // typed; rewriting it in the middle of an entry would disturb the typing.
    EXPECT_EQ(body.ShadowDistance, 2048);
    EXPECT_EQ(panel->txtboxShadowDistance->text(), QStringLiteral("5000"));
    emit panel->txtboxShadowDistance->editingFinished();
    EXPECT_EQ(panel->txtboxShadowDistance->text(), QStringLiteral("2048"));
}

TEST_F(FrmMiniCharsTest, TheDefaultColourIsChosenAndSharingItIsAFlag) {
    auto panel = MakePanel();
    test::OnModal<QColorDialog>([](QColorDialog* dialog) {
        // The three channels differ, so a red and blue swap would show in the stored 0xFF123456.
        // The top byte is full opacity.
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
    });
    panel->buttonBodyColor->click();
    EXPECT_EQ(uint32_t(SpriteSets[PartBody][0].DefaultPartColors[0]), 0xFF123456u);
    EXPECT_TRUE(panel->Dirty());
    ClickTab(*panel, PartShirt);
    // The shirt starts with bit 8 set and the box ticked, so a single click clears it.
    panel->checkBodyColor->click();
    EXPECT_EQ(SpriteSets[PartShirt][0].Options & 8, 0);
}

TEST_F(FrmMiniCharsTest, DebugBrightenLightsTheColourAffectedPicturesOfEveryPose) {
    QImage grey(32, 64, QImage::Format_RGB32);
    grey.fill(QColor(100, 100, 100));
    // The first and the last built-in pose are filled, to show that the work is not limited to the
    // selected one. Layer 0 goes from 100 to 120 and layer 1 keeps its 100.
    for (size_t pose : {size_t(0), size_t(13)})
        for (size_t layer : {size_t(0), size_t(1)})
            SpriteSets[PartBody][0].Poses[pose].Directions[2].Graphics[layer] = PictureToGraphic(grey, false);
    auto panel = MakePanel();
    panel->DebugBrighten();
    // Samples one pixel and reads red alone, which is enough because the picture is an even grey.
    const auto shade = [](const Graphic& graphic) { return QColor(GraphicToPicture(graphic).pixel(3, 3)).red(); };
    for (size_t pose : {size_t(0), size_t(13)}) {
        EXPECT_EQ(shade(SpriteSets[PartBody][0].Poses[pose].Directions[2].Graphics[0]), 120);
        EXPECT_EQ(shade(SpriteSets[PartBody][0].Poses[pose].Directions[2].Graphics[1]), 100);
    }
    EXPECT_TRUE(SpriteSets[PartBody][0].Changed);
}

TEST_F(FrmMiniCharsTest, TheFirstQualifyingItemOfEachPointIsHeldInThePreview) {
    // The fixture's own item would otherwise take index 0 and shift the indices expected below.
    Items.clear();
    // Each area is tied to its own holding point, 0 to 2, so an item's area decides which point it
    // may fill.
    EquipmentAreas.resize(3);
    EquipmentAreas[0].HoldingPoint = 0;
    EquipmentAreas[1].HoldingPoint = 1;
    EquipmentAreas[2].HoldingPoint = 2;
    struct Entry {
        const char* name;
        int32_t area;
        int32_t slash;
        bool picture;
    };
    // Each of the first three entries falls short in one way: no picture, no area, no slash
    // distance. Index 3 is thus the first to qualify for point 0. The shield and the torch are
    // taken without a picture, and the lamp comes too late because the torch already holds point
    // 2.
    for (const Entry& e : {Entry{"Big SWORD", 0, 1, false}, Entry{"Broadsword", -1, 1, true},
                           Entry{"Old Sword", 0, 0, true}, Entry{"Great SWORD", 0, 1, true},
                           Entry{"Sword Two", 0, 2, true}, Entry{"Round Shield", 1, 0, false},
                           Entry{"Torch", 2, 0, false}, Entry{"Lamp", 2, 0, false}}) {
        Item item;
        item.Name = item.DisplayName = QString::fromLatin1(e.name);
        item.EquipmentArea.Index = e.area;
        item.SlashDistance = e.slash;
        if (e.picture) item.HoldingFrames.tgKind = calvix::GraphicPicture;
        Items.push_back(item);
    }
    auto panel = MakePanel();
    // One item index per holding point. No area uses the fourth point, so it holds -1 for nothing.
    EXPECT_EQ(panel->PreviewItems(), (std::array<int32_t, 4>{3, 5, 6, -1}));
    // Eight items after one row for holding nothing, so an item's row is its index plus one: item
    // 3 is row 4, and row 0 gives -1.
    EXPECT_EQ(panel->listHoldItem->count(), 9);
    EXPECT_EQ(panel->listHoldItem->currentIndex(), 4);
    panel->listHoldItem->setCurrentIndex(0);
    EXPECT_EQ(panel->PreviewItems()[0], -1);
}

TEST_F(FrmMiniCharsTest, RemovingABodyAndSavingKeepsTheFolderAndTheRecordsInStep) {
    auto panel = MakePanel();
    // Saved first so that both bodies have files and the removal has a 1.qc0 to clear away. The
    // arms and sleeves have none of their own in the list.
    test::SaveQuietly(*panel);
    ASSERT_EQ(Files(), (QStringList{"0.qc0", "0.qc4", "0.qc8", "1.qc0"}));
    test::AnswerQuestion(QMessageBox::Ok);
    // Row 0 is selected, so Knight goes and Ogre moves from index 1 to 0. The next save must
    // rewrite 0.qc0 with Ogre and delete 1.qc0.
    panel->buttonRemove->click();
    ASSERT_EQ(panel->listChars->count(), 1);
    EXPECT_EQ(panel->listChars->item(0)->text(), QStringLiteral("Ogre"));
    test::SaveQuietly(*panel);
    EXPECT_EQ(Files(), (QStringList{"0.qc0", "0.qc4", "0.qc8"}));
    // The item's per-body record of the second body moved down with it.
    ASSERT_EQ(Items[0].ClothingSprites.size(), 1u);
    EXPECT_EQ(Items[0].ClothingSprites[0].Sprites[PartHat], 0);

    // Copied out now, because ReadSpriteFolder empties the records before it fills them again.
    const UniqueId ogre = SpriteSets[PartBody][0].Id;
    ReadSpriteFolder(game_.path());
    ASSERT_EQ(SpriteSets[PartBody].size(), 1u);
    EXPECT_EQ(SpriteSets[PartBody][0].Id, ogre);
    EXPECT_EQ(SpriteSets[PartBody][0].Name, QStringLiteral("Ogre"));
    EXPECT_EQ(SpriteSets[PartArms].size(), 1u);
    ASSERT_EQ(SpriteSets[PartHat].size(), 1u);
    // Removing body 0 takes out byte 0 of each accessory: the hat's {0, 1} and the shirt's {1, 1}
    // both become {1}. Read back from disk, this shows that the accessories were saved too, not
    // just the bodies.
    EXPECT_EQ(SpriteSets[PartHat][0].FittingBodies, (std::vector<uint8_t>{1}));
    EXPECT_EQ(SpriteSets[PartShirt][0].FittingBodies, (std::vector<uint8_t>{1}));
}

TEST_F(FrmMiniCharsTest, TwoRemovalsThenAnAddBringNoStaleRecordBack) {
    auto panel = MakePanel();
    test::SaveQuietly(*panel);
    // Each removal asks its own question, so the answer is armed anew on each round.
    for (int i = 0; i < 2; ++i) {
        test::AnswerQuestion(QMessageBox::Ok);
        panel->buttonRemove->click();
    }
    EXPECT_EQ(panel->listChars->count(), 0);
    test::SaveQuietly(*panel);
    EXPECT_EQ(Files(), (QStringList{"0.qc4", "0.qc8"}));
    // The new body reuses index 0 and with it the name 0.qc0. The default name read back below
    // shows that the file holds the new record and not one of the removed bodies.
    panel->buttonAdd->click();
    test::SaveQuietly(*panel);
    EXPECT_EQ(Files(), (QStringList{"0.qc0", "0.qc4", "0.qc8"}));
    ReadSpriteFolder(game_.path());
    ASSERT_EQ(SpriteSets[PartBody].size(), 1u);
    EXPECT_EQ(SpriteSets[PartBody][0].Name, DefaultSpriteSet.Name);
}

// Has the shape of a positioned write and fails as a full disk does: it returns -1 with errno set
// to ENOSPC.
ssize_t FailingWrite(int, const void*, size_t, off_t) {
    errno = ENOSPC;
    return -1;
}

TEST_F(FrmMiniCharsTest, AFailedWriteKeepsTheOldFileAndTheRecordMarked) {
    auto panel = MakePanel();
    test::SaveQuietly(*panel);
    QFile file(game_.filePath(QStringLiteral("0.qc0")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Keeps the bytes of the good save, to be compared after the failure. The file is closed again
    // so that the panel's next save does not meet an open handle.
    const QByteArray before = file.readAll();
    file.close();
    panel->txtboxTitle->setText(QStringLiteral("Paladin"));
    SetFileWriteCalls({FailingWrite, nullptr});
    QString shown;
    test::NoteMessageBox(shown);
    // Called directly and not through SaveQuietly, since a message is expected here. Its catcher
    // is armed first because the message box blocks inside Save.
    panel->Save();
    // Normal writes are back before the checks, so that the second save below can succeed. It
    // finds the record still marked as changed and writes it, which clears the mark.
    SetFileWriteCalls({});
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(panel->Dirty());
    EXPECT_TRUE(SpriteSets[PartBody][0].Changed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    test::SaveQuietly(*panel);
    EXPECT_FALSE(SpriteSets[PartBody][0].Changed);
}

TEST_F(FrmMiniCharsTest, ABodyExportsAsAPackageWithTheAccessoriesTicked) {
    // Helmet now fits Knight, the body being exported, and Tunic fits only Ogre. The include
    // dialog should therefore offer a single row.
    SpriteSets[PartHat][0].FittingBodies = {1, 0};
    SpriteSets[PartShirt][0].FittingBodies = {0, 1};
    auto panel = MakePanel();
    // Given without an extension; the export adds .qrs from the chosen name filter.
    const QString path = game_.filePath(QStringLiteral("knight"));
    test::OnModal<QFileDialog>([path](QFileDialog* dialog) {
        dialog->selectNameFilter(dialog->nameFilters().at(0));
        // fileNameEdit is the object name of the line edit inside Qt's own file dialog.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        // accept is protected in QFileDialog but public in QDialog. The call is virtual, so
        // through the base class it still runs the file dialog's version.
        static_cast<QDialog*>(dialog)->accept();
    });
    // The dialog asks which connected accessories go with the body.
    QTimer::singleShot(0, [] {
        test::OnModal<frmSpriteInclude>([](frmSpriteInclude* include) {
            ASSERT_EQ(include->listClothing->count(), 1);
            EXPECT_EQ(include->listClothing->item(0)->text(), QStringLiteral("Hats: Helmet"));
            include->listClothing->item(0)->setCheckState(Qt::Checked);
            include->buttonOK->click();
        });
    });
    panel->buttonExport->click();
    QFile file(path + QStringLiteral(".qrs"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();

    // The marker, then per record its extension and the writer's bytes.
    QByteArray expected;
    // Appends the value with its lowest byte first: 100000 is 0x186A0 and becomes A0 86 01 00.
    const auto append32 = [&expected](uint32_t v) {
        for (int i = 0; i < 4; ++i) expected.append(char((v >> (8 * i)) & 0xFF));
    };
    append32(100000);
    // The order matters, as the comparison is byte for byte: the body comes first, then the ticked
    // hat. Each extension and each record is preceded by its length, so ".qc0" is written as a 4
    // and four characters.
    for (const auto& [category, extension] : {std::pair{PartBody, "qc0"}, std::pair{PartHat, "qc4"}}) {
        const QString alone = game_.filePath(QStringLiteral("alone.") + QString::fromLatin1(extension));
        WriteSpriteSetFile(alone, category, 0);
        QFile record(alone);
        ASSERT_TRUE(record.open(QIODevice::ReadOnly));
        const QByteArray bytes = record.readAll();
        const QByteArray name = QByteArray(".") + extension;
        append32(uint32_t(name.size()));
        expected.append(name);
        append32(uint32_t(bytes.size()));
        expected.append(bytes);
    }
    EXPECT_EQ(written, expected);
}

// The panel over the editor's device, its preview drawn offscreen.
class FrmMiniCharsPreviewTest : public FrmMiniCharsTest {
protected:
    void SetUp() override {
        FrmMiniCharsTest::SetUp();
        test::StartEditorDevice(media_, start_);
        if (HasFatalFailure()) return;
    }
    void TearDown() override {
        // The panel uses the device and media_, so it is destroyed while both still exist. The
        // device stops next, and the records go last.
        panel_.reset();
        test::StopEditorDevice();
        FrmMiniCharsTest::TearDown();
    }
    void MakePreviewPanel() {
        frmMiniChars::Services services;
        services.windows = std::make_unique<test::ScriptedActionWindows>();
        services.media = &media_;
        // Called when the panel gives up the device, which then points at the start page's window
        // again.
        services.resetDeviceWindow = [this] { ResetDeviceWindow(media_.HandleOf(&start_)); };
        panel_ = std::make_unique<frmMiniChars>(std::move(services));
    }

    // Members are destroyed in reverse order, so the media and the start widget declared here
    // outlive panel_.
    EditorMedia media_;
    QWidget start_;
    std::unique_ptr<frmMiniChars> panel_;
};

TEST_F(FrmMiniCharsPreviewTest, ATickDrawsTheShownStripCentredOnTheCheckeredBox) {
    // Walking, drawn only Down: every frame green, a blue column at x 8 .. 11.
    QImage strip(8 * 32, 64, QImage::Format_RGB32);
    strip.fill(0xFF00FF00u);
    QPainter painter(&strip);
    // Each of the eight frames gets the same blue column, so the pixels checked below do not
    // depend on which frame the tick shows.
    for (int f = 0; f < 8; ++f) painter.fillRect(f * 32 + 8, 0, 4, 64, QColor(0, 0, 255));
    painter.end();
    SpriteSets[PartBody][0].Poses[0].Directions[6].Graphics[0] = PictureToGraphic(strip, false);
    MakePreviewPanel();
    ASSERT_EQ(panel_->sheet->SelectedDirection(), 6);
    EXPECT_EQ(panel_->timerAnimate->interval(), 100);
    // The timer's handler is called directly, so one step is drawn without waiting for real time
    // to pass.
    panel_->timerAnimate_Timer();
    EXPECT_EQ(panel_->Preview().Direction, 6);
    EXPECT_EQ(panel_->Preview().Clock, 5100);
    const QImage shown = media_.Presented(panel_->picPreview);
    ASSERT_EQ(shown.size(), panel_->picPreview->size());
    const int w = shown.width(), h = shown.height();
    EXPECT_EQ(shown.pixel(0, 0), 0xFF303060u);
    EXPECT_EQ(shown.pixel(16, 0), 0xFF404080u);
    // The frame stands on the bottom edge, centred: its left is w / 2 - 16.
    EXPECT_EQ(shown.pixel(w / 2 - 16 + 2, h - 10), 0xFF00FF00u);
    // Inside the frame, column 2 is green and column 9 falls in the blue band of 8 to 11. At h -
    // 70 the point lies above the 64 pixel high frame, so the green must be absent there.
    EXPECT_EQ(shown.pixel(w / 2 - 16 + 9, h - 10), 0xFF0000FFu);
    EXPECT_NE(shown.pixel(w / 2 - 16 + 2, h - 70), 0xFF00FF00u);
    // Leaving, the panel gives the device back to the start page; deleted
    // after the next panel took the device, it leaves it there.
    panel_.reset();
    EXPECT_EQ(PresentParameters.deviceWindow, media_.HandleOf(&start_));
    MakePreviewPanel();
    QWidget next;
    // Another window takes the device while the panel is still alive. Destroying the panel now
    // must not pull the device back to the start page.
    ResetDeviceWindow(media_.HandleOf(&next));
    panel_.reset();
    EXPECT_EQ(PresentParameters.deviceWindow, media_.HandleOf(&next));
}

}  // namespace
}  // namespace tk
