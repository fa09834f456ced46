/*
 * Shows one check box per legacy flag and copies the boxes to GameSettings at each click. Three
 * arrays are joined by position: the captions here, the box indices in FeatureIndices and the
 * record fields in LegacyFlagFields. The constructor registers every box in features_ before
 * loading the flags, and the later methods find the boxes through that map. Save writes the whole
 * project state and clears dirty_ only on success.
 */
#include "editor/shell/frm_mini_settings_legacy.h"

#include "editor/shell/settings_page_saving.h"
#include "editor/shell/translate_form.h"
#include "engine/model/game_state.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace tk {

namespace {

// The captions in the flags' stored order.
const char* const Captions[LegacyFlagCount] = {
    "Use stable lighting system (no shader usage).",
    "Automatically change direction on \"Change Movement X/Y\".",
    "Make all wall tiles equivalent to 8 tiles of blocking.",
    "Make bullets come out of wielding firearm pose.",
    "Make effects in bullets and Play Effect light up in the dark.",
    "Activated interfaces should refresh even if already turned on.",
    "Only execute actor collision triggers on responsible actor.",
    "Ignore Z-Axis when doing pathfinding.",
    "Use bug-proned \"Weapon Damage\" system script.",
    "Show Char/Vehicle/Object/Turret events instead of Actor.",
    "Allow jumping of actors when they are disabled.",
    "Disable \"Touched by Actor\" trigger in blocking zones.",
    "Make AI attack actors with infinite health.",
    "Always force immediate \"Reset Map\" (which may crash).",
    "Suppress errors in \"Retrieve Value\" of fields.",
    "Force \"main\" to be first player's controlled party member.",
    "Allow Actor(\"P*\") as a means to first player's party members.",
};

}  // namespace

frmMiniSettingsLegacy::frmMiniSettingsLegacy(QWidget* parent) : Panel(parent) {
    setObjectName(QStringLiteral("frmMiniSettingsLegacy"));
    setWindowTitle(QStringLiteral("Legacy Settings"));
    auto* layout = new QVBoxLayout(this);
    // Position and box index differ after the gap at 8: position 8 has index 9, and position 15
    // has index 17.
    for (size_t k = 0; k < FeatureIndices.size(); ++k) {
        auto* box = new QCheckBox(QString::fromUtf8(Captions[k]), this);
        box->setObjectName(QStringLiteral("chkFeature"));
        box->setProperty(ControlIndexProperty, FeatureIndices[k]);
        connect(box, &QCheckBox::clicked, this, [this] { chkFeature_Click(); });
        layout->addWidget(box);
        features_[FeatureIndices[k]] = box;
    }
    layout->addStretch(1);
    TranslateForm(this);
    LoadFlags();
}

// Uses find so that an unknown index gives null and adds no entry to the map.
QCheckBox* frmMiniSettingsLegacy::chkFeature(int32_t index) const {
    const auto found = features_.find(index);
    return found == features_.end() ? nullptr : found->second;
}

// Dereferences each box without a null test, which holds because the constructor has already added
// every entry of FeatureIndices.
void frmMiniSettingsLegacy::LoadFlags() {
    loading_ = true;
    for (size_t k = 0; k < FeatureIndices.size(); ++k)
        chkFeature(FeatureIndices[k])->setChecked(GameSettings.*LegacyFlagFields[k] != 0);
    loading_ = false;
}

// Rewrites all flags, not just the clicked one, as -1 or 0.
void frmMiniSettingsLegacy::chkFeature_Click() {
    if (loading_) return;
    for (size_t k = 0; k < FeatureIndices.size(); ++k)
        GameSettings.*LegacyFlagFields[k] = chkFeature(FeatureIndices[k])->checkState() != Qt::Unchecked ? -1 : 0;
    dirty_ = true;
}

void frmMiniSettingsLegacy::Save() {
    Validate();
    if (SaveProjectStateReporting(this)) dirty_ = false;
}

}  // namespace tk
