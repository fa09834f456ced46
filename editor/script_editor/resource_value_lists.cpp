// The value lists of the project's resources and game data: items and
// magic, effects, sounds, statistics, teams, input, actor templates, custom
// poses and the variables of a map or an actor.

#include "editor/script_editor/value_list_bodies.h"

#include "editor/map/object_captions.h"
#include "engine/base/shared.h"
#include "engine/language/symbol_table.h"
#include "engine/load/actor_linking.h"
#include "engine/model/game_map.h"
#include "engine/model/resources.h"

namespace tk {

namespace {

const QString ItemIcon = QStringLiteral("item");

// Only item and custom-event scripts have an item of their own.
void AddItemContext(const ValueListRequest& request) {
    // The editor kind decides whether "(This)" is offered; "(Relate)" is added for every kind.
    // Both tags carry their own quote marks, the same quoted form that Quoted gives an item's
    // name.
    const int32_t kind = request.context.editorKind;
    if (kind == ScriptKindItem || kind == ScriptKindCustomEvent)
        AddEntry(request.items, QStringLiteral("(This)"), ItemIcon, QStringLiteral("\"this\""));
    AddEntry(request.items, QStringLiteral("(Relate)"), ItemIcon, QStringLiteral("\"relate\""));
}

// Puts the context entries first, then the items that pass the test, in the order of Items. The
// test is a template parameter so that each list can hand in a small lambda without a stored
// function object.
template <typename Keep>
void AddItems(const ValueListRequest& request, Keep keep) {
    AddItemContext(request);
    for (const Item& item : Items)
        if (keep(item)) AddProjectObject(request.items, item.DisplayName, item.Name, ItemIcon);
}

// Type 0 marks the plain items; the priced list tests the same value.
void AddPlainItems(const ValueListRequest& request) {
    AddItems(request, [](const Item& item) { return item.Type == 0; });
}

// Magic lives in Items too, told apart by Type 1, so this list also begins with the context
// entries.
void AddMagic(const ValueListRequest& request) {
    AddItems(request, [](const Item& item) { return item.Type == 1; });
}

// No test on Type: an item of a type other than 0 or 1 would be left out of the two lists above
// but appears here.
void AddItemsAndMagic(const ValueListRequest& request) {
    AddItems(request, [](const Item&) { return true; });
}

// Builds its entries itself because AddItems has no place for the price in a caption. It therefore
// has to skip unnamed items on its own. The price is for display only: the tag stays the quoted
// name, so a later price change does not alter what a script stores.
void AddItemsWithPrices(const ValueListRequest& request) {
    AddItemContext(request);
    for (const Item& item : Items) {
        if (item.Type != 0 || item.Name.isEmpty()) continue;
        AddEntry(request.items,
                 FormatObjectCaption(item.DisplayName, item.Name) + QStringLiteral(" (") + FormatMoney(item.Price) +
                     QLatin1Char(')'),
                 ItemIcon, Quoted(item.Name));
    }
}

// The selector is an equipment area, or -1 for all areas. With selector 2 only items whose
// EquipmentArea.Index is 2 are listed. Type is not looked at, and the none entry stands between
// the context entries and the items.
void AddEquipment(const ValueListRequest& request) {
    AddItemContext(request);
    AddNoneEntry(request.items, ItemIcon);
    for (const Item& item : Items)
        if (request.selector == -1 || item.EquipmentArea.Index == request.selector)
            AddProjectObject(request.items, item.DisplayName, item.Name, ItemIcon);
}

// The item lists' own none entry shows the empty string it stands for.
void AddQuotedNone(const ValueListRequest& request) {
    AddEntry(request.items, EmptyQuoted() + QStringLiteral(" (None)"), ItemIcon, EmptyQuoted());
}

// The icon key carries the effect's position in Effects, so the third effect asks for "effect_2".
// Whatever supplies these pictures has to number them by the same positions.
void AddEffects(const ValueListRequest& request) {
    for (size_t index = 0; index < Effects.size(); ++index)
        AddProjectObject(request.items, Effects[index].DisplayName, Effects[index].Name,
                         QStringLiteral("effect_%1").arg(index));
}

// Music is whatever is not a sample, so this list and the next split Sounds between them: a sound
// of a further kind would count as music.
void AddMusic(const ValueListRequest& request) {
    for (const Sound& sound : Sounds)
        if (sound.Kind != SoundSample)
            AddProjectObject(request.items, sound.DisplayName, sound.Name, QStringLiteral("music"));
}

void AddSounds(const ValueListRequest& request) {
    for (const Sound& sound : Sounds)
        if (sound.Kind == SoundSample)
            AddProjectObject(request.items, sound.DisplayName, sound.Name, QStringLiteral("sound"));
}

void AddStatistics(const ValueListRequest& request) {
    for (const Statistic& statistic : Statistics)
        AddProjectObject(request.items, statistic.Title, statistic.Name, QStringLiteral("stat"));
}

// A team is named by its name alone: the quoted name is the value.
void AddTeams(const ValueListRequest& request) {
    for (const Team& team : Teams)
        if (!team.Name.isEmpty()) AddEntry(request.items, Quoted(team.Name), QStringLiteral("team"));
}

void AddInputSets(const ValueListRequest& request) {
    for (const InputSet& set : InputSets)
        AddProjectObject(request.items, set.DisplayName, set.Name, QStringLiteral("input"));
}

void AddInputControls(const ValueListRequest& request) {
    for (const InputControl& control : InputControls)
        AddProjectObject(request.items, control.Title, control.Name, QStringLiteral("input"));
}

// A template placed as its parent's is never named by scripts.
void AddActorTemplates(const ValueListRequest& request) {
    // The number in the icon key is the place in ActorTemplates, not in the list. If template 1 is
    // a variant, template 2 is listed second but still asks for "actortemplate_2".
    for (size_t index = 0; index < ActorTemplates.size(); ++index) {
        const ActorTemplate& actorTemplate = ActorTemplates[index];
        if (actorTemplate.Variant == 0)
            AddProjectObject(request.items, actorTemplate.DisplayName, actorTemplate.Name,
                             QStringLiteral("actortemplate_%1").arg(index));
    }
}

// Variables store a symbol, not a name. One whose symbol has no known name is passed over, since a
// script would have nothing to call it by.
void AddVariableNames(ValueListSink& items, const std::vector<ObjectVariable>& variables) {
    for (const ObjectVariable& variable : variables) {
        const QString name = KnownSymbolName(variable.Symbol);
        if (!name.isEmpty()) AddEntry(items, Quoted(name));
    }
}

// The selector is a map number. A negative number or a map that is not held leaves the list empty
// instead of raising an error.
void AddMapVariables(const ValueListRequest& request) {
    if (request.selector < 0 || !Maps.Contains(request.selector)) return;
    AddVariableNames(request.items, Maps[request.selector].Variables);
}

// The actor's own variables, then those its template gives a new actor;
// a name in both is listed twice.
void AddActorVariables(const ValueListRequest& request) {
    // Here the selector is the map and actorIndex the actor on it. Both are checked before use, as
    // the request may name an actor or map that is not there.
    if (request.selector < 0 || request.actorIndex < 0 || !Maps.Contains(request.selector)) return;
    const std::vector<Actor>& actors = Maps[request.selector].Actors;
    if (size_t(request.actorIndex) >= actors.size()) return;
    const Actor& actor = actors[size_t(request.actorIndex)];
    AddVariableNames(request.items, actor.Variables);
    if (actor.TemplateIndex < 0 || size_t(actor.TemplateIndex) >= ActorTemplates.size()) return;
    // The template is applied to a scratch actor, so its variables can be read without touching
    // the actor on the map.
    Actor fromTemplate;
    ActorFromTemplate(fromTemplate, actor.TemplateIndex, false);
    AddVariableNames(request.items, fromTemplate.Variables);
}

// Poses from 14 on are the sprite's own; arms and sleeves have none to offer.
void AddCustomPoses(const ValueListRequest& request) {
    // Counting starts at 14, so a set of 16 poses offers poses 14 and 15, and a set of 14 or fewer
    // offers none. Sets sharing a pose name each add it; repeats are not filtered here.
    constexpr size_t FirstCustomPose = 14;
    for (size_t category = 0; category < SpriteSets.size(); ++category) {
        if (category == 9 || category == 10) continue;
        for (const SpriteSet& set : SpriteSets[category])
            for (size_t pose = FirstCustomPose; pose < set.Poses.size(); ++pose) {
                const QString name = KnownSymbolName(set.Poses[pose].PoseName);
                if (!name.isEmpty()) AddEntry(request.items, Quoted(name));
            }
    }
}

// The body is a template argument, so each combination is a plain function that fits the keyword
// table. The none entry comes before everything Base adds, the context entries included.
template <ValueListBody Base>
void WithQuotedNone(const ValueListRequest& request) {
    AddQuotedNone(request);
    Base(request);
}

// These icons are named objects because WithNone takes its icon as a template argument, which can
// refer to a static object but not to a temporary string.
const QString NoIcon;
const QString ObjectIcon = QStringLiteral("object");
const QString MusicIcon = QStringLiteral("music");
const QString SoundIcon = QStringLiteral("sound");
const QString StatIcon = QStringLiteral("stat");
const QString TeamIcon = QStringLiteral("team");

// Pairs each list keyword with the function that fills it. A keyword ending in X is its base list
// with a none entry in front: the item and magic lists use the quoted form, the others WithNone. A
// new list needs only its body and a row here.
const ValueListKeyword Keywords[] = {
    {QStringLiteral("ENUM:ITEM"), AddPlainItems},
    {QStringLiteral("ENUM:ITEMX"), WithQuotedNone<AddPlainItems>},
    {QStringLiteral("ENUM:ITEM_WITH_PRICES"), AddItemsWithPrices},
    {QStringLiteral("ENUM:MAGIC"), AddMagic},
    {QStringLiteral("ENUM:MAGICX"), WithQuotedNone<AddMagic>},
    {QStringLiteral("ENUM:ITEMMAGIC"), AddItemsAndMagic},
    {QStringLiteral("ENUM:ITEMMAGICX"), WithQuotedNone<AddItemsAndMagic>},
    {QStringLiteral("ENUM:EQUIPMENT"), AddEquipment},
    {QStringLiteral("ENUM:EQUIPMENTX"), WithNone<AddEquipment, ItemIcon>},
    {QStringLiteral("ENUM:EFFECT"), AddEffects},
    {QStringLiteral("ENUM:EFFECTX"), WithNone<AddEffects, ObjectIcon>},
    {QStringLiteral("ENUM:MUSIC"), AddMusic},
    {QStringLiteral("ENUM:MUSICX"), WithNone<AddMusic, MusicIcon>},
    {QStringLiteral("ENUM:SOUND"), AddSounds},
    {QStringLiteral("ENUM:SOUNDX"), WithNone<AddSounds, SoundIcon>},
    {QStringLiteral("ENUM:STAT"), AddStatistics},
    {QStringLiteral("ENUM:STATX"), WithNone<AddStatistics, StatIcon>},
    {QStringLiteral("ENUM:TEAM"), AddTeams},
    {QStringLiteral("ENUM:TEAMX"), WithNone<AddTeams, TeamIcon>},
    {QStringLiteral("ENUM:INPUT"), AddInputSets},
    {QStringLiteral("ENUM:CONTROL"), AddInputControls},
    {QStringLiteral("ENUM:ACTORTEMPLATE"), AddActorTemplates},
    {QStringLiteral("ENUM:ACTORTEMPLATEX"), WithNone<AddActorTemplates, NoIcon>},
    {QStringLiteral("ENUM:MAPVARIABLE"), AddMapVariables},
    {QStringLiteral("ENUM:ACTORVARIABLE"), AddActorVariables},
    {QStringLiteral("ENUM:CHARPOSE"), AddCustomPoses},
    {QStringLiteral("ENUM:CHARPOSEX"), WithNone<AddCustomPoses, NoIcon>},
};

}  // namespace

// The span refers to the static table and copies nothing, so callers may keep it while the program
// runs.
std::span<const ValueListKeyword> ResourceValueLists() { return Keywords; }

}  // namespace tk
