#pragma once

// The "Items and Magic" panel: the project's items, each with its general
// settings, triggers, type and inventory values, the use cost per
// statistic, and five stacked sections: graphics and audio, logistics
// (control, A. I., ammunition, allowed usage), the melee slash area, the
// projectiles, and the statistic grids. An item is exported alone or as a
// package with the resources it uses.

#include "editor/resources/resource_panel_frame.h"
#include "editor/resources/module/resource_action_windows.h"
#include "engine/model/resource_records.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QTabBar;

namespace tk {

class ItemGraphicsSection;
class ItemStatisticGrid;
class ucTime;

class frmMiniItems : public ResourcePanelFrame {
    Q_OBJECT

public:
    struct Services {
        std::function<void()> clearObjectClipboard;
        // The graphic actions' windows of the "Graphic/Audio" tab; required.
        std::unique_ptr<ResourceActionWindows> windows;
        // The script editor on a copy of the script (kind, event); true
        // when accepted, the script then holding the result. None: the
        // editor's own.
        std::function<bool(EventScript&, int32_t, int32_t)> editScript;
        // Releases the textures and models the script editor loaded.
        std::function<void()> releaseScriptResources;
    };

    explicit frmMiniItems(Services services, QWidget* parent = nullptr);
    ~frmMiniItems() override;

    // The main window's panel of the items node.
    static Panel* Make(mdiMain& main, QWidget* parent);

    // True also marks the item changed and enables the sections anew.
    void SetDirty(bool dirty) override;
    // Enables each frame as the selected item's values allow.
    void UpdateSections();

    // The upper part.
    QGroupBox* frameType;
    std::array<QRadioButton*, 2> optionType{};
    QGroupBox* frameGeneral;
    QPlainTextEdit* txtboxDescription;
    QComboBox* listEquipment;
    QGroupBox* frameTriggers;
    QListWidget* listEvents;
    QPushButton* buttonScript;
    QGroupBox* frameInventory;
    QLineEdit* txtboxPrice;
    QLineEdit* txtboxWeight;
    QGroupBox* frameUseStatistics;
    ItemStatisticGrid* gridUseStats;
    QTabBar* tabsSection;
    QStackedWidget* stackSections;
    std::array<QWidget*, 5> picSection{};
    // "Graphic/Audio".
    ItemGraphicsSection* sectionGraphics;
    // "Logistics".
    QGroupBox* frameControl;
    QGroupBox* frameAI;
    QGroupBox* frameQuantity;
    QGroupBox* frameUsage;
    std::array<QCheckBox*, 7> checkUsage{};
    QLineEdit* txtboxWeaponBulletSilent;
    ucTime* txtboxWeaponInterval;
    QComboBox* listAmmo;
    QLineEdit* txtboxWeaponBulletAmmo;
    QWidget* frameAmmo;
    QLineEdit* txtboxWeaponClip;
    ucTime* txtboxWeaponReload;
    QComboBox* listEmptySound;
    QComboBox* listReloadSound;
    // "Melee".
    QGroupBox* frameSlashArea;
    QLineEdit* txtboxWeaponSlashDepth;
    QWidget* frameSlash;
    QLineEdit* txtboxWeaponSlashBepth;
    QLineEdit* txtboxWeaponSlashWidth;
    // "Projectile".
    QGroupBox* frameEachUse;
    QLineEdit* txtboxWeaponBulletCount;
    QGroupBox* frameImpact;
    QComboBox* listBulletBounce;
    QComboBox* listWeaponBulletDelay;
    QComboBox* listBulletImpactSound;
    QComboBox* listBulletImpactTexture;
    QGroupBox* frameWeaponBullet;
    QComboBox* listBulletTexture;
    QLineEdit* txtboxWeaponBulletSpeed;
    QLineEdit* txtboxWeaponBulletVerticalVelocity;
    QLineEdit* txtboxWeaponBulletRange;
    ucTime* txtboxWeaponDamagePhase;
    QSlider* sliderWeaponAccuracy;
    QComboBox* listWeaponDamageType;
    // "Statistics".
    QGroupBox* frameStatistics;
    ItemStatisticGrid* gridStats;
    // With its "Current Value" and "Base (Maximum) Value" boxes.
    QGroupBox* frameTargetStatistics;
    ItemStatisticGrid* gridTargetStats;

protected:
    void FillRecord(int32_t index) override;
    void Reload() override;
    void BeforeSave() override;
    QString ExportFilters() const override;
    int32_t ExportAloneFilter() const override { return 2; }
    void ExportOther(int32_t filter, const QString& path) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildUpperPart(QWidget* page);
    QWidget* BuildLogistics();
    QWidget* BuildMelee();
    QWidget* BuildProjectile();
    QWidget* BuildStatistics();
    // The stores of one control: run when the focus leaves it.
    void OnLeave(QWidget* control, std::function<void()> store);
    // A whole number that enables other frames: stored at every change
    // (the box kept as typed) and again, rewritten, on leaving.
    void GateBox(QLineEdit* box, int32_t Item::*field);
    // A whole number stored, rewritten, on leaving.
    void LongBox(QLineEdit* box, int32_t Item::*field, int32_t minimum);
    void SingleBox(QLineEdit* box, float Item::*field);
    void TimeBox(ucTime* box, int32_t Item::*field);
    // A sound list: stores on a click and previews.
    void SoundList(QComboBox* list, Reference Item::*field);
    // An effect list: stores on leaving.
    void EffectList(QComboBox* list, Reference Item::*field);
    void FixedList(QComboBox* list, uint8_t Item::*field);
    void FillItemControls(const Item& item);
    void FillReferenceLists(const Item& item);
    void ShowRecordControls(bool shown);
    void buttonScript_Click();
    void checkUsage_Click();
    // The selected item, or null while filling or with none.
    Item* EditedItem();
    Item* ShownItem();

    Services services_;
    std::map<QObject*, std::function<void()>> leaveStores_;
    std::vector<std::function<void(const Item&)>> fillers_;
    std::vector<QWidget*> recordControls_;
};

}  // namespace tk
