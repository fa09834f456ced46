// The shared services: an actor made from a picked template, the name an
// actor is listed under and the bytes of a resource-package entry, which
// the package's reader reads back.

#include "editor/project/editor_services.h"

#include "engine/formats/resource_package.h"
#include "engine/io/byte_stream.h"
#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <gtest/gtest.h>

#include <optional>

namespace tk {
namespace {

class EditorServicesTest : public ::testing::Test {
protected:
    void SetUp() override { GameDataGlobals::ResetAll(); }
    void TearDown() override { GameDataGlobals::ResetAll(); }

    static ActorTemplate Template(const char* name, const char* title, uint8_t changeable) {
        ActorTemplate made;
        made.Name = QString::fromLatin1(name);
        made.DisplayName = QString::fromLatin1(title);
        made.Changeable = changeable;
        made.BaseActor.Name = QString::fromLatin1(name) + QStringLiteral(" base");
        made.BaseActor.Title = QString::fromLatin1(title);
        made.BaseActor.ScaleX = 2.5f;
        made.DefaultActor.ScaleX = 7.0f;
        return made;
    }
};

TEST_F(EditorServicesTest, PickedTemplateFillsAndNamesTheActor) {
    Actor actor;
    actor.Name = QStringLiteral("Old");
    int asked = 0;
    const ActorTemplatePicker never = [&asked] {
        ++asked;
        return std::optional<int32_t>(0);
    };
    // Without templates nothing is asked and the actor stays.
    EXPECT_TRUE(PickActorTemplate(actor, true, never));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(actor.Name, QStringLiteral("Old"));

    ActorTemplates = {Template("Villager", "A Villager", 1), Template("Guard", "The Guard", 1)};
    EXPECT_FALSE(PickActorTemplate(actor, true, [] { return std::optional<int32_t>(); }));
    EXPECT_EQ(actor.Name, QStringLiteral("Old"));

    EXPECT_TRUE(PickActorTemplate(actor, true, [] { return std::optional<int32_t>(1); }));
    EXPECT_EQ(actor.Name, QStringLiteral("Guard 0"));
    EXPECT_EQ(actor.Title, QStringLiteral("The Guard"));
    EXPECT_EQ(actor.TemplateIndex, 1);
    EXPECT_EQ(actor.ScaleX, 2.5f);

    Actor unnumbered;
    EXPECT_TRUE(PickActorTemplate(unnumbered, false, [] { return std::optional<int32_t>(0); }));
    EXPECT_EQ(unnumbered.Name, QStringLiteral("Villager base"));
}

TEST_F(EditorServicesTest, ListNameIsTheNameOnlyForAFixedTemplate) {
    ActorTemplates = {Template("Fixed", "Fixed", 0), Template("Free", "Free", 1)};
    struct Case {
        int32_t templateIndex;
        const char* expected;
    };
    for (const Case& c : {Case{0, "name"}, Case{1, "title"}, Case{-1, "title"}, Case{-2, "title"}, Case{2, "title"}}) {
        Actor actor;
        actor.Name = QStringLiteral("name");
        actor.Title = QStringLiteral("title");
        actor.TemplateIndex = c.templateIndex;
        EXPECT_EQ(ActorListName(actor), QString::fromLatin1(c.expected)) << c.templateIndex;
    }
}

TEST_F(EditorServicesTest, PackageEntryIsAppendedAtTheCursor) {
    ByteStream package;
    package.WriteLong(100000);
    AppendResourcePackageEntry(package, QStringLiteral(".q\u00E93"), Bytes{9, 8, 7});
    AppendResourcePackageEntry(package, QStringLiteral(".x"), Bytes{});
    package.Trim();
    const Bytes expected{0xA0, 0x86, 0x01, 0x00,  // 100000
                         4, 0, 0, 0, '.', 'q', 0xE9, '3', 3, 0, 0, 0, 9, 8, 7,
                         2, 0, 0, 0, '.', 'x', 0, 0, 0, 0};
    EXPECT_EQ(package.buffer, expected);
}

TEST_F(EditorServicesTest, AppendedEntriesReadBackAsThePackagesEntries) {
    ByteStream package;
    package.WriteLong(ResourcePackageVersion);
    AppendResourcePackageEntry(package, QStringLiteral(".qit"), Bytes{1, 2});
    AppendResourcePackageEntry(package, QStringLiteral(".qc11"), Bytes{3});
    package.Trim();
    const ResourcePackage read = ReadResourcePackage(package.buffer);
    ASSERT_EQ(read.Entries.size(), 2u);
    EXPECT_EQ(read.Entries[0].Name, QStringLiteral(".qit"));
    EXPECT_EQ(read.Entries[0].Data, (Bytes{1, 2}));
    EXPECT_EQ(read.Entries[1].Name, QStringLiteral(".qc11"));
    EXPECT_EQ(read.Entries[1].Data, Bytes{3});
    EXPECT_EQ(package.buffer, BuildResourcePackage(read.Entries));
}

}  // namespace
}  // namespace tk
