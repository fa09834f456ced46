/*
 * Edits the start menu's texts, with one line box for each entry of MenuTextKeys. The boxes are
 * created in key order, and that shared position links a box to its text when reading and writing.
 * Texts stay in the boxes until Save writes them to the project's menu settings file. loading_
 * keeps the filling of the boxes from marking the page as changed.
 */
#include "editor/shell/frm_mini_settings_main_menu.h"

#include "editor/project/menu_settings_page.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/window_utilities.h"

#include <QDir>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace tk {

frmMiniSettingsMainMenu::frmMiniSettingsMainMenu(QWidget* parent) : Panel(parent) {
    setObjectName(QStringLiteral("frmMiniSettingsMainMenu"));
    setWindowTitle(QStringLiteral("Startup Menu Settings"));
    auto* layout = new QGridLayout(this);
    auto* note = new QLabel(QStringLiteral("Any slots with # will remove its corresponding button."), this);
    note->setObjectName(QStringLiteral("txtNote"));
    note->setFont(QFont(QStringLiteral("MS Serif")));
    layout->addWidget(note, 0, 0, 1, 2);
    int row = 1;
    for (const MenuTextKey& key : MenuTextKeys) {
        auto* label = new QLabel(QString::fromUtf8(key.label), this);
        label->setObjectName(QStringLiteral("txtInfo"));
        auto* box = new QLineEdit(this);
        box->setObjectName(key.website ? QStringLiteral("txtboxWebsite") : QStringLiteral("txtboxMainMenu"));
        box->setProperty(ControlIndexProperty, key.box);
        label->setBuddy(box);
        connect(box, &QLineEdit::textChanged, this, [this] { Text_Change(); });
        layout->addWidget(label, row, 0);
        layout->addWidget(box, row, 1);
        // Loading, saving and both lookups use boxes_[k] for key k, so exactly one box must be
        // added per key, in this order.
        boxes_.push_back(box);
        ++row;
    }
    layout->setColumnStretch(1, 1);
    // row is now one past the last text, so the empty row below takes the spare height.
    layout->setRowStretch(row, 1);
    TranslateForm(this);
    LoadTexts();
}

// The website flag is tested as well as the number, because the two box arrays are numbered
// separately and both have a box 0.
QLineEdit* frmMiniSettingsMainMenu::txtboxMainMenu(int index) const {
    for (size_t k = 0; k < MenuTextCount; ++k)
        if (!MenuTextKeys[k].website && MenuTextKeys[k].box == index) return boxes_[k];
    return nullptr;
}

QLineEdit* frmMiniSettingsMainMenu::txtboxWebsite(int index) const {
    for (size_t k = 0; k < MenuTextCount; ++k)
        if (MenuTextKeys[k].website && MenuTextKeys[k].box == index) return boxes_[k];
    return nullptr;
}

// setText emits textChanged, so loading_ must be set around the loop. The page then matches the
// file and starts out unchanged.
void frmMiniSettingsMainMenu::LoadTexts() {
    loading_ = true;
    const MenuTexts texts = ReadMenuTexts(ProjectMenuSettingsFile());
    for (size_t k = 0; k < MenuTextCount; ++k) boxes_[k]->setText(texts[k]);
    loading_ = false;
    dirty_ = false;
}

void frmMiniSettingsMainMenu::Text_Change() {
    if (loading_) return;
    dirty_ = true;
}

// Gathers all texts in key order before writing. A failed write names the file and returns with
// dirty_ untouched.
void frmMiniSettingsMainMenu::Save() {
    MenuTexts texts;
    for (size_t k = 0; k < MenuTextCount; ++k) texts[k] = boxes_[k]->text();
    const QString file = ProjectMenuSettingsFile();
    if (!WriteMenuTexts(file, texts)) {
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"),
                       QStringLiteral("The start menu settings could not be saved to ") + QDir::toNativeSeparators(file) +
                           QStringLiteral("."));
        return;
    }
    dirty_ = false;
}

}  // namespace tk
