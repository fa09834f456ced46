// The "Body Connections" dialog and its rules: what each column shows for a
// body, checks written into the accessories at once, the default lists
// keeping the current default, "(Deleted)" chosen again restoring the stored
// reference, and the part colours stored opaque.

#include "editor/resources/frm_sprite_connections.h"

#include "editor/project/default_records.h"
#include "editor/resources/sprite_dialogs.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "editor_test_support.h"
#include "engine/base/conversions.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace tk {
namespace {

// Belongs to no sprite set, so it can survive in a body only by being kept, never by being looked
// up again.
const UniqueId LostShirtId = FilledUniqueId(0x5A);

// Starts from DefaultSpriteSet, so BuildDefaultRecords must have run before. The set's index
// within its category is the order of the calls. fits holds one byte per body, by body index, and
// may be shorter than the body list; a body past its end does not fit.
void AddSet(int32_t category, const char* name, std::vector<uint8_t> fits) {
    SpriteSet set = DefaultSpriteSet;
    set.Name = QString::fromLatin1(name);
    // Differs from Name, so the list checks below, which expect plain names such as Cap, prove
    // that Name is what is shown.
    set.DisplayName = set.Name + QStringLiteral(" shown");
    NewUniqueId(set.Id);
    set.FittingBodies = std::move(fits);
    SpriteSets[size_t(category)].push_back(std::move(set));
}

// One flag per set, category after category, so index 0 is the knight. Comparing the whole list
// before and after an edit also catches a set that was marked by mistake.
std::vector<bool> ChangedFlags() {
    std::vector<bool> flags;
    for (const std::vector<SpriteSet>& sets : SpriteSets)
        for (const SpriteSet& set : sets) flags.push_back(set.Changed);
    return flags;
}

// Two bodies; no faces; three hats, a shirt and two accessories. The knight
// wears the helmet, which does not fit it, by default; its default shirt no
// longer exists; its accessory colour is half transparent.
class SpriteConnections : public test::TemporaryHome {
protected:
    void SetUp() override {
        test::TemporaryHome::SetUp();
        ResetAll();
        BuildDefaultRecords();
        AddSet(PartBody, "Knight", {});
        AddSet(PartBody, "Ogre", {});
        AddSet(PartHat, "Cap", {1, 0});
        AddSet(PartHat, "Helmet", {0, 1});
        AddSet(PartHat, "Hood", {1, 1});
        AddSet(PartShirt, "Tunic", {1});
        AddSet(PartAccessory, "Cape", {0, 1});
        AddSet(PartAccessory, "Ring", {});
        // Taken after the AddSet calls, because another body added to the vector could move its
        // elements and leave the reference dangling.
        SpriteSet& knight = Knight();
        knight.DefaultParts[PartHat] = 1;
        knight.DefaultPartIds[PartHat] = SpriteSets[PartHat][1].Id;
        knight.DefaultParts[PartShirt] = DefaultPartDeleted;
        knight.DefaultPartIds[PartShirt] = LostShirtId;
        // Alpha 0x80, red 0x12, green 0x34, blue 0x56. The cast is there because the field is
        // signed.
        knight.DefaultPartColors[PartAccessory] = int32_t(0x80123456u);
    }
    void TearDown() override {
        ResetAll();
        test::TemporaryHome::TearDown();
    }
    static void ResetAll() {
        GameDataGlobals::Reset();
        DefaultRecordGlobals::Reset();
        SpriteDialogs::Reset();
    }
    static SpriteSet& Knight() { return SpriteSets[PartBody][0]; }
    static QStringList Texts(const QComboBox* list) {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row) texts << list->itemText(row);
        return texts;
    }
    // Independent of the default list: a body's default may be unchecked here, as the helmet is
    // for the knight.
    static QStringList Checked(const QListWidget* list) {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->checkState() == Qt::Checked) texts << list->item(row)->text();
        return texts;
    }
};

// selected is a position in the entries, not a sprite index: the knight's helmet is hat 1 but
// stands third, after (None) and Cap, hence 2. Sprites come in index order, and (Deleted), when
// offered, goes before (None).
TEST_F(SpriteConnections, DefaultListsOfferTheFittingSpritesTheDefaultAndTheDeletedOne) {
    struct Case {
        int32_t category;
        int32_t body;
        std::vector<DefaultPartEntry> entries;
        int32_t selected;
    };
    const DefaultPartEntry none{QStringLiteral("(None)"), -1};
    const DefaultPartEntry deleted{QStringLiteral("(Deleted)"), -2};
    const std::vector<Case> cases = {
        // The helmet does not fit the knight but is its default.
        {PartHat, 0, {none, {QStringLiteral("Cap"), 0}, {QStringLiteral("Helmet"), 1}, {QStringLiteral("Hood"), 2}}, 2},
        {PartHat, 1, {none, {QStringLiteral("Helmet"), 1}, {QStringLiteral("Hood"), 2}}, 0},
        {PartShirt, 0, {deleted, none, {QStringLiteral("Tunic"), 0}}, 0},
        // The tunic's list ends before the ogre.
        {PartShirt, 1, {none}, 0},
        {PartFace, 0, {none}, 0},
        {PartAccessory, 1, {none, {QStringLiteral("Cape"), 0}}, 0},
        // No such body.
        {PartHat, 2, {none}, 0},
    };
    for (const Case& c : cases) {
        const DefaultPartChoices choices = DefaultPartChoicesOf(c.category, c.body);
        EXPECT_EQ(choices.Entries, c.entries) << c.category << " " << c.body;
        EXPECT_EQ(choices.Selected, c.selected) << c.category << " " << c.body;
    }
    // With no faces at all, a deleted default still adds its entry.
    Knight().DefaultParts[PartFace] = DefaultPartDeleted;
    EXPECT_EQ(DefaultPartChoicesOf(PartFace, 0).Entries, (std::vector<DefaultPartEntry>{deleted, none}));
}

TEST_F(SpriteConnections, ChoosingADefaultStoresItsReferenceAndDeletedAgainKeepsTheStoredOne) {
    // Made before the first change: choosing the tunic overwrites the stored ID, and (Deleted)
    // brings the lost one back later, so it has to be remembered from before. The object can be
    // const because the edits go into SpriteSets.
    const BodyConnectionsEdit edit(0);
    const std::vector<bool> before = ChangedFlags();
    edit.ChooseDefault(PartShirt, 0);
    EXPECT_EQ(Knight().DefaultParts[PartShirt], 0);
    EXPECT_EQ(Knight().DefaultPartIds[PartShirt], SpriteSets[PartShirt][0].Id);
    edit.ChooseDefault(PartShirt, DefaultPartDeleted);
    EXPECT_EQ(Knight().DefaultParts[PartShirt], DefaultPartDeleted);
    EXPECT_EQ(Knight().DefaultPartIds[PartShirt], LostShirtId);
    edit.ChooseDefault(PartShirt, DefaultPartNone);
    EXPECT_EQ(Knight().DefaultParts[PartShirt], DefaultPartNone);
    EXPECT_EQ(Knight().DefaultPartIds[PartShirt], UniqueIdNone);
    // Only the body is marked.
    std::vector<bool> expected = before;
    expected[0] = true;
    EXPECT_EQ(ChangedFlags(), expected);
}

TEST_F(SpriteConnections, ConnectionsAndColoursAreWrittenIntoTheSets) {
    // The arguments are category, sprite, body and fits. The ring's list is empty, so it grows to
    // reach body 1, and body 0 is filled in with 0, not fitting.
    SetFitsBody(PartAccessory, 1, 1, true);
    EXPECT_EQ(SpriteSets[PartAccessory][1].FittingBodies, (std::vector<uint8_t>{0, 1}));
    EXPECT_TRUE(FitsBody(PartAccessory, 1, 1));
    EXPECT_FALSE(FitsBody(PartAccessory, 1, 0));
    SetFitsBody(PartHat, 0, 0, false);
    EXPECT_FALSE(FitsBody(PartHat, 0, 0));
    // A connection belongs to the accessory, so the hat is marked as changed and the body is not.
    EXPECT_TRUE(SpriteSets[PartHat][0].Changed);
    EXPECT_FALSE(Knight().Changed);
    // Any non-zero Byte fits.
    SpriteSets[PartHat][0].FittingBodies[0] = 7;
    EXPECT_TRUE(FitsBody(PartHat, 0, 0));

    const BodyConnectionsEdit edit(0);
    // Here red is the lowest byte and alpha is dropped: stored 0x80123456 reads as 0x563412.
    EXPECT_EQ(edit.PartColor(PartAccessory), 0x563412);
    // Pure red in that order; it is stored with alpha 0xFF as 0xFFFF0000.
    edit.SetPartColor(PartAccessory, 0x0000FF);
    EXPECT_EQ(uint32_t(Knight().DefaultPartColors[PartAccessory]), 0xFFFF0000u);
    EXPECT_TRUE(Knight().Changed);
}

TEST_F(SpriteConnections, DialogShowsEveryColumnForTheBody) {
    frmSpriteConnections dialog(0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Body Connections"));
    // These three categories have no column and leave null pointers in the array, so code that
    // loops over it has to skip them.
    for (const int32_t k : {PartBody, PartArms, PartSleeves}) EXPECT_EQ(dialog.listLinksClothing[size_t(k)], nullptr);
    EXPECT_EQ(dialog.listLinksClothing[PartFace]->count(), 0);
    EXPECT_EQ(Texts(dialog.listDefaultClothing[PartFace]), QStringList{QStringLiteral("(None)")});
    EXPECT_EQ(Checked(dialog.listLinksClothing[PartHat]), (QStringList{QStringLiteral("Cap"), QStringLiteral("Hood")}));
    EXPECT_EQ(dialog.listDefaultClothing[PartHat]->currentText(), QStringLiteral("Helmet"));
    EXPECT_EQ(Texts(dialog.listDefaultClothing[PartShirt]),
              (QStringList{QStringLiteral("(Deleted)"), QStringLiteral("(None)"), QStringLiteral("Tunic")}));
    EXPECT_EQ(dialog.listDefaultClothing[PartShirt]->currentIndex(), 0);
    EXPECT_EQ(ButtonColor(dialog.buttonColor[PartAccessory]), 0x563412);
    // Pairs each caption with its category number. 0, 9 and 10 are absent, the three categories
    // without a column.
    QStringList captions;
    for (const QLabel* label : dialog.findChildren<QLabel*>(QStringLiteral("txtInfo")))
        captions << label->text() + QString::number(label->property(ControlIndexProperty).toInt());
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Faces:1"), QStringLiteral("Hairs:2"), QStringLiteral("Masks:3"),
                                     QStringLiteral("Hats:4"), QStringLiteral("Shoes:5"), QStringLiteral("Pants:6"),
                                     QStringLiteral("Belts:7"), QStringLiteral("Shirts:8"),
                                     QStringLiteral("Accessories:11")}));
    EXPECT_EQ(dialog.buttonCheck[0]->text(), QStringLiteral("Check All Accessories"));
    // Filling the lists wrote nothing.
    EXPECT_EQ(ChangedFlags(), std::vector<bool>(ChangedFlags().size(), false));
}

TEST_F(SpriteConnections, UncheckingTheDefaultKeepsItListedAndMarksOnlyThatSprite) {
    frmSpriteConnections dialog(1);
    QListWidget* hats = dialog.listLinksClothing[PartHat];
    QComboBox* defaults = dialog.listDefaultClothing[PartHat];
    defaults->setCurrentIndex(defaults->findText(QStringLiteral("Helmet")));
    EXPECT_EQ(SpriteSets[PartBody][1].DefaultParts[PartHat], 1);
    // Choosing the default marked the ogre; clearing the flag lets the next checks show that
    // unchecking a hat does not mark it again.
    SpriteSets[PartBody][1].Changed = false;
    // In the check list the row is the sprite's index, so row 1 is the helmet.
    hats->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(SpriteSets[PartHat][1].FittingBodies[1], 0);
    EXPECT_TRUE(SpriteSets[PartHat][1].Changed);
    EXPECT_FALSE(SpriteSets[PartBody][1].Changed);
    // The change of a check refills the default list, and the helmet stays because it is still the
    // default.
    EXPECT_EQ(Texts(defaults), (QStringList{QStringLiteral("(None)"), QStringLiteral("Helmet"), QStringLiteral("Hood")}));
    EXPECT_EQ(defaults->currentText(), QStringLiteral("Helmet"));
    // Once "(None)" is chosen the unconnected helmet goes at the next refill.
    defaults->setCurrentIndex(0);
    EXPECT_EQ(SpriteSets[PartBody][1].DefaultParts[PartHat], -1);
    hats->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(Texts(defaults), (QStringList{QStringLiteral("(None)"), QStringLiteral("Cap"), QStringLiteral("Hood")}));
}

TEST_F(SpriteConnections, DeletedChosenAgainInTheListKeepsMinusTwoAndTheId) {
    frmSpriteConnections dialog(0);
    QComboBox* shirts = dialog.listDefaultClothing[PartShirt];
    // Row 2 is the tunic. Choosing does not refill the list, so (Deleted) is still in row 0 for
    // the next choice even though the default is no longer the lost shirt.
    shirts->setCurrentIndex(2);
    EXPECT_EQ(Knight().DefaultParts[PartShirt], 0);
    shirts->setCurrentIndex(0);
    EXPECT_EQ(Knight().DefaultParts[PartShirt], DefaultPartDeleted);
    EXPECT_EQ(Knight().DefaultPartIds[PartShirt], LostShirtId);
}

TEST_F(SpriteConnections, AllAccessoriesButtonsRunEveryColumn) {
    frmSpriteConnections dialog(0);
    // Button 1 unchecks and button 0 checks, across the columns and for this body.
    dialog.buttonCheck[1]->click();
    for (const int32_t k : {PartHat, PartShirt, PartAccessory})
        for (size_t j = 0; j < SpriteSets[size_t(k)].size(); ++j) EXPECT_FALSE(FitsBody(k, int32_t(j), 0)) << k << j;
    // Helmet and (Deleted) remain because those defaults are still set; sprites that neither fit
    // nor are the default drop out.
    EXPECT_EQ(Texts(dialog.listDefaultClothing[PartHat]), (QStringList{QStringLiteral("(None)"), QStringLiteral("Helmet")}));
    EXPECT_EQ(Texts(dialog.listDefaultClothing[PartShirt]), (QStringList{QStringLiteral("(Deleted)"), QStringLiteral("(None)")}));
    EXPECT_EQ(Texts(dialog.listDefaultClothing[PartAccessory]), QStringList{QStringLiteral("(None)")});
    EXPECT_FALSE(Knight().Changed);
    dialog.buttonCheck[0]->click();
    EXPECT_EQ(Checked(dialog.listLinksClothing[PartAccessory]), (QStringList{QStringLiteral("Cape"), QStringLiteral("Ring")}));
    // The ring's list reaches no further than body 0, so the ogre, past its end, stays
    // unconnected.
    EXPECT_EQ(SpriteSets[PartAccessory][1].FittingBodies, (std::vector<uint8_t>{1}));
    dialog.buttonLinksClothingUncheck[PartHat]->click();
    EXPECT_TRUE(Checked(dialog.listLinksClothing[PartHat]).isEmpty());
    EXPECT_EQ(Checked(dialog.listLinksClothing[PartShirt]), QStringList{QStringLiteral("Tunic")});
    EXPECT_EQ(Knight().DefaultParts[PartHat], 1) << "defaults stay";
}

TEST_F(SpriteConnections, ColourButtonStoresTheChosenColourOpaqueAndCancelChangesNothing) {
    frmSpriteConnections dialog(0);
    test::OnModal<QColorDialog>([](QColorDialog* shown) {
        // The picker gets the colour without its alpha, so the half-transparent value can only
        // stay 0x80123456 if a cancel writes nothing.
        EXPECT_EQ(shown->currentColor(), QColor(0x12, 0x34, 0x56));
        shown->reject();
    });
    dialog.buttonColor[PartAccessory]->click();
    EXPECT_EQ(uint32_t(Knight().DefaultPartColors[PartAccessory]), 0x80123456u);
    EXPECT_FALSE(Knight().Changed);
    test::OnModal<QColorDialog>([](QColorDialog* shown) {
        shown->setCurrentColor(QColor(0x10, 0x20, 0x30));
        static_cast<QDialog*>(shown)->accept();
    });
    dialog.buttonColor[PartAccessory]->click();
    EXPECT_EQ(uint32_t(Knight().DefaultPartColors[PartAccessory]), 0xFF102030u);
    EXPECT_EQ(ButtonColor(dialog.buttonColor[PartAccessory]), 0x302010);
    EXPECT_TRUE(Knight().Changed);
}

TEST_F(SpriteConnections, RegisteredOpenerShowsTheBodyInTheTitle) {
    RegisterSpriteConnectionsDialog();
    const SpriteConnectionsOpener* open = SpriteDialogs::SpriteConnections();
    ASSERT_NE(open, nullptr);
    QString title;
    QStringList hats;
    // The opener returns once the dialog has closed, so what it shows is copied out from within
    // the handler.
    test::OnModal<frmSpriteConnections>([&](frmSpriteConnections* dialog) {
        title = dialog->windowTitle();
        hats = Checked(dialog->listLinksClothing[PartHat]);
        dialog->close();
    });
    EXPECT_FALSE((*open)(nullptr, 1, QStringLiteral(" for Ogre"))) << "closed without an edit";
    EXPECT_EQ(title, QStringLiteral("Body Connections for Ogre"));
    EXPECT_EQ(hats, (QStringList{QStringLiteral("Helmet"), QStringLiteral("Hood")}));
    // An edit is answered, so that the opening panel knows it is unsaved.
    test::OnModal<frmSpriteConnections>([](frmSpriteConnections* dialog) {
        QListWidget* list = dialog->listLinksClothing[PartHat];
        // Flips the first hat, so there is a real change whatever its state was; for the ogre this
        // checks the cap.
        list->item(0)->setCheckState(list->item(0)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        dialog->close();
    });
    EXPECT_TRUE((*open)(nullptr, 1, QStringLiteral(" for Ogre")));
}

}  // namespace
}  // namespace tk
