// The actor templates panel's rules: a new template alone or as a child,
// the parents a template may take (a crafted loop of parents included),
// removal moving the later templates and their body flags down and leaving
// an orphan with its identifier, and the files Save writes and deletes.

#include "editor/project/actor_templates_page.h"

#include "editor/project/default_records.h"
#include "editor_core/actor_template_chain.h"
#include "engine/base/conversions.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// The tests write to process-wide tables such as ActorTemplates and SpriteSets, so the fixture
// clears them both before and after each test and nothing leaks into the next one.
class ActorTemplatesPage : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before BuildDefaultRecords, since Reset also clears the default records.
        Reset();
        BuildDefaultRecords();
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        GameDataGlobals::ResetAll();
        DefaultRecordGlobals::Reset();
    }

    // Templates named "T0".. with the given parents, each its own identifier.
    static void MakeTemplates(const std::vector<int32_t>& parents) { test::MakeTemplateChain(parents); }

    // Gives the data values of the parent list in display order, including entries that are no
    // template, such as -1 for no parent and DeletedParent.
    static std::vector<int32_t> Offered(int32_t shown) {
        std::vector<int32_t> data;
        for (const ParentChoice& choice : TemplateParentChoices(shown).entries) data.push_back(choice.data);
        return data;
    }
};

TEST_F(ActorTemplatesPage, ANewTemplateIsTheDefaultOneAndAChildInheritsEverything) {
    MakeTemplates({-1});
    // The parent gets values that differ from the inherit marker -3 and lists of known length, so
    // that copied, marked and emptied fields can be told apart in the child.
    Actor& parentDefault = ActorTemplates[0].DefaultActor;
    parentDefault.Title = QStringLiteral("Guard");
    parentDefault.SpritePartIndex.fill(4);
    parentDefault.Equipment.resize(2);
    parentDefault.Equipment[1].ItemIndex = 6;
    parentDefault.Interface.Kind = 3;
    parentDefault.ActionIconIndex = 1;
    parentDefault.DeadActionIconIndex = 2;
    parentDefault.StatisticValues = {{5, 6}, {7, 8}};
    parentDefault.Triggers.resize(2);
    parentDefault.Variables.resize(3);

    // The slots must exist before they are initialised by index. Growing the vector may move its
    // elements, so parentDefault must not be used from here on.
    ActorTemplates.resize(3);
    // Slot 1 gets no parent (-1) and slot 2 becomes a child of template 0.
    InitNewActorTemplate(1, -1);
    InitNewActorTemplate(2, 0);

    const ActorTemplate& top = ActorTemplates[1];
    EXPECT_EQ(top.Name, QStringLiteral("Template"));
    EXPECT_EQ(top.DisplayName, QStringLiteral("Template"));
    EXPECT_EQ(top.Placeable, 1);
    EXPECT_EQ(top.Changeable, 0);
    EXPECT_EQ(top.Variant, 0);
    EXPECT_TRUE(top.IdEditable);
    EXPECT_NE(top.Id, UniqueIdNone);
    EXPECT_EQ(top.Parent(), -1);
    EXPECT_EQ(top.DefaultActor.SpritePartIndex, ActorDefaults.SpritePartIndex);

    const ActorTemplate& child = ActorTemplates[2];
    EXPECT_NE(child.Id, top.Id);
    EXPECT_EQ(child.Parent(), 0);
    EXPECT_EQ(child.BaseActor.TemplateId, ActorTemplates[0].Id);
    // Both actors of the child are set up alike. The title is copied as text, while choices such
    // as sprite parts, equipment items and icons become -3, meaning inherited. Equipment and
    // statistics keep the parent's count of two, with the statistics zeroed; triggers and
    // variables start empty although the parent has two and three.
    for (const Actor* actor : {&child.BaseActor, &child.DefaultActor}) {
        EXPECT_EQ(actor->Title, QStringLiteral("Guard"));
        EXPECT_EQ(actor->Interface.Kind, -3);
        for (int32_t part : actor->SpritePartIndex) EXPECT_EQ(part, -3);
        ASSERT_EQ(actor->Equipment.size(), 2u);
        for (const EquipmentSlot& slot : actor->Equipment) EXPECT_EQ(slot.ItemIndex, -3);
        EXPECT_EQ(actor->ActionIconIndex, -3);
        EXPECT_EQ(actor->DeadActionIconIndex, -3);
        ASSERT_EQ(actor->StatisticValues.size(), 2u);
        for (const StatisticValue& value : actor->StatisticValues) {
            EXPECT_EQ(value.Maximum, 0);
            EXPECT_EQ(value.Current, 0);
        }
        EXPECT_TRUE(actor->Triggers.empty());
        EXPECT_TRUE(actor->Variables.empty());
    }
}

TEST_F(ActorTemplatesPage, TheParentListLeavesOutTheTemplateAndItsDescendants) {
    // 0 <- 1 <- 2, 0 <- 3; 4 alone; 5 -> 6 -> 7 -> 5 a loop read from files.
    MakeTemplates({-1, 0, 1, 0, -1, 7, 5, 6});
    // selected is a position in the offered list, not a template index; -1 always takes position 0
    // here.
    struct Case {
        int32_t shown;
        std::vector<int32_t> offered;
        int32_t selected;
    };
    // For template 1 the list drops 1 itself and its child 2, and its parent 0 stands at position
    // 1, after -1. Template 5 has parent 7, which is also its descendant through 6; 6 is dropped
    // but 7 is kept, at position 6. The search for descendants has to end although 5, 6 and 7 lead
    // back to each other.
    const Case cases[] = {
        {0, {-1, 4, 5, 6, 7}, 0},
        {1, {-1, 0, 3, 4, 5, 6, 7}, 1},
        {2, {-1, 0, 1, 3, 4, 5, 6, 7}, 2},
        {4, {-1, 0, 1, 2, 3, 5, 6, 7}, 0},
        // In the loop every member descends from every other; the current
        // parent stays on the list.
        {5, {-1, 0, 1, 2, 3, 4, 7}, 6},
        {6, {-1, 0, 1, 2, 3, 4, 5}, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Offered(c.shown), c.offered) << c.shown;
        EXPECT_EQ(TemplateParentChoices(c.shown).selected, c.selected) << c.shown;
    }
    const ParentChoices choices = TemplateParentChoices(1);
    EXPECT_EQ(choices.entries[0].text, QStringLiteral("(None)"));
    EXPECT_EQ(choices.entries[1].text, QStringLiteral("T0"));
    // Eight templates have indices 0 to 7, so 8 names none and gets no entries, not even "(None)".
    EXPECT_TRUE(TemplateParentChoices(8).entries.empty());
}

TEST_F(ActorTemplatesPage, RemovingTheFirstOfThreeMovesTheOthersAndOrphansItsChild) {
    MakeTemplates({-1, 0, -1});
    // The identifiers are copied now because the move overwrites these slots.
    const UniqueId removedId = ActorTemplates[0].Id;
    const UniqueId secondId = ActorTemplates[1].Id;
    SpriteSets[0].resize(2);
    // One flag per template, by index. Removing template 0 drops the first flag and shifts the
    // others: {1, 0, 1} becomes {0, 1}.
    SpriteSets[0][0].AllowedTemplates = {1, 0, 1};
    SpriteSets[0][1].AllowedTemplates = {0, 1, 1};
    SpriteSets[0].push_back({});  // a body whose flags were never sized

    // The order matters. The move shifts later templates down but leaves the vector's length
    // alone, pop_back drops the surplus last slot, and relinking then looks up parents by
    // identifier among the templates that remain.
    MoveTemplatesDown(0);
    ActorTemplates.pop_back();
    RelinkActorTemplates();

    ASSERT_EQ(ActorTemplates.size(), 2u);
    EXPECT_EQ(ActorTemplates[0].Id, secondId);
    EXPECT_EQ(ActorTemplates[1].DisplayName, QStringLiteral("T2"));
    // A template's file is named after its index, so each template that moved has to be written
    // again under its new number.
    EXPECT_TRUE(ActorTemplates[0].Changed);
    EXPECT_TRUE(ActorTemplates[1].Changed);
    EXPECT_EQ(SpriteSets[0][0].AllowedTemplates, (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(SpriteSets[0][1].AllowedTemplates, (std::vector<uint8_t>{1, 1}));
    EXPECT_TRUE(SpriteSets[0][2].AllowedTemplates.empty());
    // The orphan keeps its parent's identifier and shows "(Deleted)".
    EXPECT_EQ(ActorTemplates[0].Parent(), DeletedParent);
    // The identifier is what tells a deleted parent from none at all, so relinking must not clear
    // it.
    EXPECT_EQ(ActorTemplates[0].BaseActor.TemplateId, removedId);
    const ParentChoices choices = TemplateParentChoices(0);
    // "(Deleted)", "(None)" and the remaining T2, which now has index 1. The deleted entry is
    // there so that the current parent can be shown as selected.
    ASSERT_EQ(choices.entries.size(), 3u);
    EXPECT_EQ(choices.entries[0].text, QStringLiteral("(Deleted)"));
    EXPECT_EQ(choices.entries[0].data, DeletedParent);
    EXPECT_EQ(choices.selected, 0);
    EXPECT_EQ(Offered(0), (std::vector<int32_t>{DeletedParent, -1, 1}));
}

TEST_F(ActorTemplatesPage, SaveWritesTheChangedAndDeletesEveryNumberedFilePastTheEnd) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // With two templates, files numbered 2 and up are surplus. The extension matches in either
    // case, and a number too big for an integer still counts. A sign, a leading space, a letter or
    // another extension means the file is left alone.
    for (const char* name : {"0.qat", "1.qat", "2.qat", "3.QAT", "12.qat", "x.qat", "2.qatx", "-2.qat", "2.txt",
                             " 4.qat", "99999999999999999999999.qat"}) {
        QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    MakeTemplates({-1, -1});
    // Only template 1 is marked, so it alone is planned for writing; 0.qat is neither rewritten
    // nor deleted.
    ActorTemplates[1].Changed = true;
    const TemplateSavePlan plan = PlanTemplateSave(folder.path());
    EXPECT_EQ(plan.writes, (std::vector<int32_t>{1}));
    QStringList names;
    for (const QString& path : plan.deletes) names.push_back(QFileInfo(path).fileName());
    // Compared in order: 12.qat follows 3.QAT, where sorting by plain name would put it first.
    EXPECT_EQ(names, (QStringList{QStringLiteral("2.qat"), QStringLiteral("3.QAT"), QStringLiteral("12.qat"),
                                  QStringLiteral("99999999999999999999999.qat")}));
    EXPECT_EQ(TemplateFilePath(folder.path(), 1), QDir(folder.path()).filePath(QStringLiteral("1.qat")));
}

TEST_F(ActorTemplatesPage, NodeKeysNameTemplates) {
    EXPECT_EQ(TemplateNodeKey(12), QStringLiteral("_12"));
    EXPECT_EQ(TemplateOfNodeKey(QStringLiteral("_12")), 12);
    // Anything but an underscore followed by a plain number gives -1, the value for no template;
    // the tree's "root" key falls under this too.
    for (const char* key : {"root", "_", "_x", "_-1", ""}) EXPECT_EQ(TemplateOfNodeKey(QString::fromLatin1(key)), -1) << key;
}

}  // namespace
}  // namespace tk
