#pragma once

// A small project for the actor dialog's behaviour, reward, statistics and
// equipment pages: items of every kind the pages tell apart, statistics with
// one derived from a relationship, equipment areas, teams, effects and
// interfaces, and a template whose parent gives rewards and statistics. The
// pages are built inside a bare dialog with its two page widgets, as the
// actor dialog hosts them.

#include "object_dialog_test_support.h"

#include "editor/dialogs/windows/actor_behaviour_page.h"
#include "editor/dialogs/windows/actor_dialog_state.h"
#include "editor/dialogs/windows/actor_reward_pages.h"
#include "engine/load/actor_linking.h"
#include "engine/load/map_references.h"
#include "engine/model/game_state.h"
#include "engine/model/resources.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

namespace tk::test {

enum FixtureItem : int32_t { ItemPotion = 0, ItemFire, ItemSword, ItemBow, ItemArrow, ItemHelmet, FixtureItemCount };
enum FixtureTemplate : int32_t { TemplateSoldier = 0, TemplateGuard = 1 };

inline void FillActorPagesProject() {
    const char* items[FixtureItemCount] = {"Potion", "Fire", "Sword", "Bow", "Arrow", "Helmet"};
    Items.resize(FixtureItemCount);
    for (int32_t i = 0; i < FixtureItemCount; ++i) {
        Items[size_t(i)].DisplayName = QString::fromLatin1(items[i]);
        Items[size_t(i)].Name = QString::fromLatin1(items[i]).toLower();
        Items[size_t(i)].Id.bytes[0] = uint8_t(i + 1);
    }
    Items[ItemFire].Type = 1;  // magic
    Items[ItemSword].EquipmentArea.Index = 0;
    Items[ItemBow].EquipmentArea.Index = 0;
    Items[ItemBow].AmmunitionItem.Index = ItemArrow;
    Items[ItemHelmet].EquipmentArea.Index = 1;

    const char* statistics[] = {"Health", "Level", "Strength"};
    Statistics.resize(3);
    for (size_t s = 0; s < Statistics.size(); ++s) Statistics[s].Title = QString::fromLatin1(statistics[s]);
    Statistics[1].Relationship = QStringLiteral("Experience / 100");

    EquipmentAreas.resize(2);
    EquipmentAreas[0].Title = QStringLiteral("Hand");
    EquipmentAreas[1].Title = QStringLiteral("Head");

    Teams.resize(2);
    Teams[0].Name = QStringLiteral("Heroes");
    Teams[1].Name = QStringLiteral("Monsters");
    Teams[1].Id.bytes[0] = 0x71;
    Effects.resize(2);
    Effects[0].DisplayName = QStringLiteral("Talk");
    Effects[1].DisplayName = QStringLiteral("Loot");
    Effects[1].Id.bytes[0] = 0x62;
    InterfaceEntries.resize(2);
    InterfaceEntries[0].FileName = QStringLiteral("hud");
    InterfaceEntries[0].DisplayName = QStringLiteral("HUD");
    InterfaceEntries[1].FileName = QStringLiteral("shop");
    InterfaceEntries[1].DisplayName = QStringLiteral("Shop");

    // The guard inherits from the soldier, which gives a helmet, money and
    // strength; the guard itself gives arrows and experience.
    ActorTemplates.resize(2);
    ActorTemplate& soldier = ActorTemplates[TemplateSoldier];
    soldier.Name = QStringLiteral("Soldier");
    soldier.DefaultActor.Money = 25000;  // $2.50
    soldier.DefaultActor.StatisticValues = {{0, 0}, {0, 0}, {4, 4}};
    soldier.DefaultActor.Equipment.resize(2);
    soldier.DefaultActor.Equipment[1].ItemIndex = ItemHelmet;
    ActorTemplate& guard = ActorTemplates[TemplateGuard];
    guard.Name = QStringLiteral("Guard");
    guard.BaseActor.TemplateIndex = TemplateSoldier;
    guard.BaseActor.Experience = 50;
    guard.BaseActor.StatisticValues = {{0, 0}, {0, 0}, {0, 0}};
    guard.BaseActor.Inventory = {InventoryEntry{ItemArrow, Items[ItemArrow].Id, 80, 20, 0}};
    guard.BaseActor.ActionIconIndex = 1;
    guard.BaseActor.Equipment.resize(2);
    for (EquipmentSlot& slot : guard.BaseActor.Equipment) slot.ItemIndex = -3;
}

// What the edited actor inherits, as the dialog works it out when it opens.
inline Actor TemplateViewFor(const Actor& actor) {
    Actor view = ActorDefaults;
    if (actor.TemplateIndex < 0) {
        view.Triggers.clear();
        if (!view.StatisticValues.empty()) view.StatisticValues[0].Maximum = 0;
    } else {
        ActorFromTemplate(view, actor.TemplateIndex, true);
    }
    return view;
}

// The two pages in a bare dialog, filled as the dialog's start fills them.
class ActorPagesHost {
public:
    ActorPagesHost() : general(new QWidget(&dialog)), behaviour(new QWidget(&dialog)) {
        general->setObjectName(QStringLiteral("picTab"));
        behaviour->setObjectName(QStringLiteral("picTab"));
        state.owner = &dialog;
        state.templateView = TemplateViewFor(EditedActor());
        behaviourPage = std::make_unique<ActorBehaviourPage>(state, general, behaviour);
        rewardPages = std::make_unique<ActorRewardPages>(state, general, behaviour);
        auto* generalRows = new QVBoxLayout(general);
        generalRows->addWidget(rewardPages->frameStatistics);
        generalRows->addWidget(rewardPages->frameEquipment);
        auto* behaviourGrid = new QHBoxLayout(behaviour);
        auto* left = new QVBoxLayout;
        left->addWidget(rewardPages->frameRewards);
        left->addWidget(behaviourPage->frameBehaviourGeneral);
        auto* middle = new QVBoxLayout;
        for (QGroupBox* frame : {behaviourPage->frameAction, behaviourPage->frameTurret, behaviourPage->frameTileBased})
            middle->addWidget(frame);
        behaviourGrid->addLayout(left);
        behaviourGrid->addLayout(middle);
        behaviourGrid->addWidget(behaviourPage->frameDriving);
        auto* pages = new QHBoxLayout(&dialog);
        pages->addWidget(general);
        pages->addWidget(behaviour);
    }

    void Fill() {
        state.loading = true;
        rewardPages->FillStatisticsAndEquipment();
        behaviourPage->Fill();
        rewardPages->FillRewards();
        behaviourPage->ApplyEnablingRules();
        state.loading = false;
    }

    QDialog dialog;
    QWidget* general;
    QWidget* behaviour;
    ActorDialogState state;
    std::unique_ptr<ActorBehaviourPage> behaviourPage;
    std::unique_ptr<ActorRewardPages> rewardPages;
};

}  // namespace tk::test
