// Actor-template files: golden bytes (the three Bytes between the icon and
// the actors, base before default), the round trip with every actor field
// distinct, the default actor left without template, the layouts of older
// template versions, the refusal of actors stored in an older layout, and
// what a bad file does.

#include "engine/formats/actor_template_file.h"

#include "behaviour_set_test_support.h"
#include "legacy_actor_builder.h"
#include "engine/formats/map_fields_templates.h"
#include "engine/formats/resource_set_file.h"
#include "resource_fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

using testing::ActorBlock;
using testing::ByteBuilder;
using testing::DistinctActor;
using testing::DistinctTemplate;
using testing::ErrorOf;
using testing::ExpectPicture;
using testing::Filled;
using testing::PictureOf;
using testing::SameBytes;
using testing::SameLayout;
using testing::WithVersion;

// An actor stored in the layout of an older version, with the name, speed
// and template reference of the given one.
Bytes OlderActorBlock(const Actor& actor, int32_t version) {
    // Name, speed and template reference are taken from the given actor; the rest of the block
    // holds what a fresh StoredActorValues starts with. Tests on older versions can therefore
    // compare these three fields with the source actor, but not its others.
    testing::StoredActorValues values;
    values.Name = actor.Name;
    values.Speed = actor.Speed;
    values.TemplateId = actor.TemplateId;
    return testing::StoredActor(values, version).bytes();
}

// The documented layout of each version; the actors in that version's layout.
ByteBuilder ExpectedFile(const ActorTemplate& actorTemplate, int32_t version) {
    // At the current version the actor bytes come from the real actor writer. That writer is given
    // no version, so older versions need the separate builder.
    auto actorBlock = [&](const Actor& actor) {
        return version == FormatVersion ? ActorBlock(actor) : OlderActorBlock(actor, version);
    };
    ByteBuilder b;
    b.Long(version, "version").Id(actorTemplate.Id, "Id").Text(actorTemplate.Name, "Name");
    // The conditions add up as the version rises. A file of 100614 is just version, Id, Name and
    // DefaultActor, while one of 100629 also has DisplayName, Icon, Changeable and BaseActor.
    if (version >= 100629) b.Text(actorTemplate.DisplayName, "DisplayName");
    // An equality, not a lower bound: 100633 and 100635 both lack these bytes. A reader that did
    // not skip them would take the filler for the start of the icon.
    if (version == 100634) b.Fill(0xEE, 8, "the 8 bytes of 100634");
    if (version >= 100623) ExpectPicture(b, actorTemplate.Icon.tgPicture, "Icon");
    if (version >= 100616) b.Byte(actorTemplate.Changeable, "Changeable");
    if (version >= 100644) b.Byte(actorTemplate.Placeable, "Placeable");
    if (version >= 100655) b.Byte(actorTemplate.Variant, "Variant");
    if (version >= 100615) b.Raw(actorBlock(actorTemplate.BaseActor), "BaseActor");
    b.Raw(actorBlock(actorTemplate.DefaultActor), "DefaultActor");
    return b;
}

class ActorTemplateFileTest : public testing::BehaviourSetTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because it resets the globals and would wipe lists set
        // before it.
        BehaviourSetTest::SetUp();
        // Lists whose entries actors store one by one, matched by identifier.
        testing::SetLists({
            {{ResourceList::Statistics, 0}, {Filled(0xA1), Filled(0xA2)}},
            {{ResourceList::EquipmentAreas, 0}, {Filled(0xB1), Filled(0xB2)}},
        });
    }
};

// Compares the writer with a layout spelled out field by field. A round trip alone would still
// pass if writer and reader swapped the same two fields.
TEST_F(ActorTemplateFileTest, WritesTheFlagsBetweenTheIconAndTheActorsBaseFirst) {
    const ActorTemplate actorTemplate = DistinctTemplate();
    EXPECT_TRUE(SameLayout(BuildActorTemplateFile(actorTemplate), ExpectedFile(actorTemplate, FormatVersion)));
}

TEST_F(ActorTemplateFileTest, ReadsBackWhatItWrites) {
    const ActorTemplate actorTemplate = DistinctTemplate();
    const Bytes bytes = BuildActorTemplateFile(actorTemplate);
    // Two elements, so that the file can be read into index 1 while index 0 stays free to act as
    // the parent further down.
    ActorTemplates.resize(2);
    ReadActorTemplate(bytes, 1, QStringLiteral("1.qat"));
    const ActorTemplate& read = ActorTemplates[1];
    EXPECT_EQ(read.DisplayName, actorTemplate.DisplayName);
    EXPECT_EQ(read.Icon.tgPicture, actorTemplate.Icon.tgPicture);
    // The three flags hold different values, so reading them in the wrong order shows up here.
    EXPECT_EQ(read.Changeable, 7);
    EXPECT_EQ(read.Placeable, 8);
    EXPECT_EQ(read.Variant, 9);
    EXPECT_EQ(read.BaseActor.Name, actorTemplate.BaseActor.Name);
    // An index of -2 goes with a reference that has an identifier but no position in the list; -1
    // goes with UniqueIdNone, which means no template at all.
    EXPECT_EQ(read.BaseActor.TemplateIndex, -2);
    EXPECT_EQ(read.BaseActor.TemplateId, actorTemplate.BaseActor.TemplateId);
    EXPECT_EQ(read.DefaultActor.Name, QStringLiteral("Character Default"));
    // Writing the element again and comparing the bytes covers the stored actor fields that are
    // not checked one by one above.
    EXPECT_TRUE(SameBytes(BuildActorTemplateFile(read), bytes));

    // The base actor's parent is written by the template it names.
    ActorTemplates[0].Id = Filled(0x44);
    // Now the reference is held by index alone: TemplateIndex is 0 and TemplateId is cleared. The
    // writer has to fetch 0x44 from ActorTemplates[0], which gives the same bytes as a template
    // that holds 0x44 in TemplateId itself.
    ActorTemplates[1].BaseActor.TemplateIndex = 0;
    ActorTemplates[1].BaseActor.TemplateId = UniqueIdNone;
    EXPECT_EQ(ActorTemplates[1].Parent(), 0);
    ActorTemplate withParent = actorTemplate;
    withParent.BaseActor.TemplateId = Filled(0x44);
    EXPECT_TRUE(SameBytes(BuildActorTemplateFile(ActorTemplates[1]), BuildActorTemplateFile(withParent)));
}

TEST_F(ActorTemplateFileTest, TheDefaultActorIsReadWithoutTemplate) {
    ActorTemplate actorTemplate = DistinctTemplate();
    // Gives the default actor a reference before the file is built. After reading it must be gone,
    // with index -1 and no identifier, while the base actor in the same file keeps its own
    // reference.
    actorTemplate.DefaultActor.TemplateIndex = -2;
    actorTemplate.DefaultActor.TemplateId = Filled(0x55);
    ActorTemplates.resize(1);
    ReadActorTemplate(BuildActorTemplateFile(actorTemplate), 0);
    EXPECT_EQ(ActorTemplates[0].DefaultActor.TemplateIndex, -1);
    EXPECT_EQ(ActorTemplates[0].DefaultActor.TemplateId, UniqueIdNone);
    EXPECT_EQ(ActorTemplates[0].BaseActor.TemplateId, actorTemplate.BaseActor.TemplateId);
}

// The template's own layout of older versions, walked by the description at
// the file's version, with its actors in the layout of that version.
ActorTemplate ReadOlderLayout(const Bytes& bytes, ActorTemplate actorTemplate) {
    // Runs the field description directly on a copy instead of reading into ActorTemplates. A
    // field the version lacks thus ends up either with the value passed in or with the default the
    // description sets, and the caller can tell which.
    ByteStream stream(bytes);
    FieldReader reader(stream, {}, QStringLiteral("0.qat"));
    // The version must be read before the description runs, since it decides which fields the
    // description expects.
    reader.Long("Version", reader.form.Version);
    DescribeActorTemplate(reader, actorTemplate);
    // Leftover bytes mean that a stored field was skipped, even if the values read so far look
    // right.
    EXPECT_TRUE(stream.atEnd()) << "read " << stream.cursor << " of " << bytes.size() << " bytes";
    return actorTemplate;
}

TEST_F(ActorTemplateFileTest, OlderTemplateLayoutsReadTheirFieldsAndTheirDefaults) {
    const UniqueId builtInParent = Filled(5);
    // Files before 100615 store no base actor and take this one instead, so its name and speed are
    // set to values the checks below can recognise.
    ActorDefaults.Name = QStringLiteral("Character New");
    ActorDefaults.Speed = 0.7f;

    // What the element held before the read.
    ActorTemplate before;
    before.DisplayName = QStringLiteral("Old title");
    before.Icon = PictureOf({99});
    // Chosen to differ from the defaults for missing flags, which are 1, 1 and 0. If a read left a
    // missing Changeable alone, the result would be 0 where 1 is expected.
    before.Changeable = 0;
    before.Placeable = 0;
    before.Variant = 1;

    struct Case {
        int32_t version;
        UniqueId templateId;
        Reference storedParent;  // of the base actor
        Reference parent;        // read
    };
    const Reference none{-1, UniqueIdNone};
    const Reference other{-2, Filled(0x66)};
    const Reference builtIn{-2, builtInParent};
    // Most versions sit on either side of a layout change, such as 100628 and 100629. Up to 100644
    // a base actor stored without parent gets the built-in one, unless the template is the
    // built-in one itself, which would become its own parent. From 100645 on, a missing parent
    // stays missing. A stored parent such as 0x66 is kept in both ranges.
    const Case cases[] = {
        {100614, Filled(0x7B), none, builtIn},  // the base actor is ActorDefaults
        {100614, builtInParent, none, none},    // the built-in template itself
        {100615, Filled(0x7B), none, builtIn},  {100616, Filled(0x7B), other, other},
        {100622, Filled(0x7B), none, builtIn},  {100623, Filled(0x7B), none, builtIn},
        {100628, Filled(0x7B), none, builtIn},  {100629, Filled(0x7B), none, builtIn},
        {100633, Filled(0x7B), none, builtIn},  {100634, Filled(0x7B), none, builtIn},
        {100635, Filled(0x7B), none, builtIn},  {100643, Filled(0x7B), none, builtIn},
        {100644, Filled(0x7B), other, other},   {100644, builtInParent, none, none},
        {100645, Filled(0x7B), none, none},     {100654, Filled(0x7B), other, other},
        {100655, Filled(0x7B), none, none},
    };
    for (const Case& c : cases) {
        const int32_t v = c.version;
        ActorTemplate stored = DistinctTemplate();
        stored.Id = c.templateId;
        // Stored flags are the opposite of the defaults for missing ones, so a default put in
        // place of a stored value is noticed.
        stored.Changeable = 0;
        stored.Placeable = 0;
        stored.Variant = 1;
        stored.BaseActor.TemplateIndex = c.storedParent.Index;
        stored.BaseActor.TemplateId = c.storedParent.Id;
        const ActorTemplate read = ReadOlderLayout(ExpectedFile(stored, v).bytes(), before);

        EXPECT_EQ(read.Name, QStringLiteral("Hero")) << v;
        // Traced for 100622: the file has Changeable but no DisplayName, Icon, Placeable or
        // Variant. The title falls back to the name "Hero", Changeable is the stored 0, Placeable
        // becomes 1 and Variant 0.
        EXPECT_EQ(read.DisplayName, v >= 100629 ? QStringLiteral("The hero") : QStringLiteral("Hero")) << v;
        // Unlike the title and the flags, a missing icon gets no default: the picture the element
        // had before the read stays.
        EXPECT_EQ(read.Icon.tgPicture, v >= 100623 ? stored.Icon.tgPicture : before.Icon.tgPicture) << v;
        EXPECT_EQ(read.Changeable, v >= 100616 ? 0 : 1) << v;
        EXPECT_EQ(read.Placeable, v >= 100644 ? 0 : 1) << v;
        EXPECT_EQ(read.Variant, v >= 100655 ? 1 : 0) << v;
        EXPECT_EQ(read.BaseActor.Name, v >= 100615 ? stored.BaseActor.Name : ActorDefaults.Name) << v;
        EXPECT_EQ(read.BaseActor.Speed, v >= 100615 ? stored.BaseActor.Speed : 0.7f) << v;
        EXPECT_EQ(read.BaseActor.TemplateIndex, c.parent.Index) << v;
        EXPECT_EQ(read.BaseActor.TemplateId, c.parent.Id) << v;
        EXPECT_EQ(read.DefaultActor.Name, QStringLiteral("Character Default")) << v;
        EXPECT_EQ(read.DefaultActor.TemplateIndex, -1) << v;
    }
}

TEST_F(ActorTemplateFileTest, OldTemplatesReadWithTheirActorsAndOlderLayoutsAreRefused) {
    ActorTemplates.resize(1);
    // Actors of an old layout: a template of 100620 stores them with their
    // legacy scripts, without block flags, rise and fall speeds.
    const ActorTemplate stored = DistinctTemplate();
    for (const int32_t version : {100620, 100708}) {
        // Cleared for each version, so that values read in the first round cannot satisfy the
        // checks of the second.
        ActorTemplates[0] = ActorTemplate{};
        ReadActorTemplate(ExpectedFile(stored, version).bytes(), 0, QStringLiteral("0.qat"));
        EXPECT_EQ(ActorTemplates[0].BaseActor.Name, stored.BaseActor.Name) << version;
        // Actors before 100704 store no block flag and read as 1. For 100620 the expected value is
        // therefore 1, and for 100708 it is the stored 0.
        EXPECT_EQ(ActorTemplates[0].BaseActor.Block, version < 100704 ? 1 : 0) << version;
        EXPECT_EQ(ActorTemplates[0].DefaultActor.Name, QStringLiteral("Character Default")) << version;
    }
    const Bytes current = BuildActorTemplateFile(stored);
    ActorTemplates[0].Name = QStringLiteral("Before");
    // Only the version word is changed; the body is still the current layout. The error path ends
    // at Version, so the refusal is tied to that field and not to a later one that fails to parse.
    const QString error = ErrorOf([&] { ReadActorTemplate(WithVersion(current, 100299), 0, QStringLiteral("0.qat")); });
    EXPECT_EQ(error.toStdString(),
              QStringLiteral("0.qat: Version: The actors of an actor template of version 100299 are stored in a "
                             "layout older than version 100300, which cannot be read.")
                  .toStdString());
    EXPECT_EQ(ActorTemplates[0].Name, QStringLiteral("Before"));
}

TEST_F(ActorTemplateFileTest, ABadFileFailsNamingTheFileAndLeavesTheElement) {
    const Bytes good = BuildActorTemplateFile(DistinctTemplate());
    ActorTemplates.resize(1);
    ActorTemplates[0].Name = QStringLiteral("Before");

    // The last byte belongs to CursorIgnoreObstructions of the default actor, so the cut hits that
    // field. By then the names are read, which lets the message give the file, template, actor and
    // field.
    const QString cut = ErrorOf([&] { ReadActorTemplate(Bytes(good.begin(), good.end() - 1), 0, QStringLiteral("0.qat")); });
    EXPECT_TRUE(cut.startsWith(QStringLiteral("0.qat: actor template \"Hero\": DefaultActor \"Character Default\": "
                                              "CursorIgnoreObstructions: Unexpected end of data")))
        << cut.toStdString();
    EXPECT_TRUE(ErrorOf([&] { ReadActorTemplate(WithVersion(good, FormatVersion + 1), 0); })
                    .endsWith(QStringLiteral("Resource is too new for this version of Tessark.")));
    EXPECT_EQ(ActorTemplates[0].Name, QStringLiteral("Before"));
    // The list has one element, so index 1 is outside it and even a good file must fail.
    EXPECT_FALSE(ErrorOf([&] { ReadActorTemplate(good, 1); }).isEmpty());
}

TEST_F(ActorTemplateFileTest, WritesThroughATemporaryFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ActorTemplates = {DistinctTemplate()};
    const QString path = folder.filePath(QStringLiteral("0.qat"));
    WriteActorTemplateFile(path, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_EQ(Bytes(written.begin(), written.end()), BuildActorTemplateFile(ActorTemplates[0]));
    // Closed here because QFile does not open a file object that is already open, and the same
    // object is used again below.
    file.close();

    // The path treats the existing file 0.qat as a folder, so nothing can be created there and the
    // write must throw.
    EXPECT_THROW(WriteActorTemplateFile(folder.filePath(QStringLiteral("0.qat/0.qat")), 0), Error);
    // Index 1 does not exist. The target path does, and the comparison below shows that the failed
    // write left its content as it was.
    EXPECT_THROW(WriteActorTemplateFile(path, 1), Error);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), written);
}

}  // namespace
}  // namespace tk
