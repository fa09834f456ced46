/*
 * Builds the check list of accessories for a body's package and runs the export that uses it.
 * ExportSpriteAsPackage asks ChooseSpriteExportRecords for the records, and that shows the dialog
 * for a body only. Candidates go in through AddEntry with an integer as item data, and
 * CheckedItemData returns the integers of the ticked rows, which SpriteRecordOfItemData turns back
 * into records. DialogAccepted must be read after exec, since the finished signal sets it.
 */
#include "editor/resources/frm_sprite_include.h"

#include "editor/shell/translate_form.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/error.h"
#include "engine/model/actor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tk {

namespace {

QPushButton* NamedButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

frmSpriteInclude::frmSpriteInclude(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmSpriteInclude"));
    setWindowTitle(QStringLiteral("Include"));
    auto* label = new QLabel(QStringLiteral("Connected accessories to include:"), this);
    label->setObjectName(QStringLiteral("txtInfo"));
    listClothing = new QListWidget(this);
    listClothing->setObjectName(QStringLiteral("listClothing"));
    // The index is the check state the button sets: 1 ticks the rows, 0 clears them. It is not the
    // position, as button 1 stands above button 0.
    buttonCheck[1] = NamedButton(QStringLiteral("buttonCheck1"), QStringLiteral("Check All"), this);
    buttonCheck[0] = NamedButton(QStringLiteral("buttonCheck0"), QStringLiteral("Uncheck All"), this);
    buttonOK = NamedButton(QStringLiteral("buttonOK"), QStringLiteral("OK"), this);
    buttonCancel = NamedButton(QStringLiteral("buttonCancel"), QStringLiteral("Cancel"), this);
    buttonOK->setDefault(true);

    auto* answers = new QHBoxLayout;
    answers->addStretch(1);
    answers->addWidget(buttonOK);
    answers->addWidget(buttonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(buttonCheck[1]);
    layout->addWidget(buttonCheck[0]);
    layout->addWidget(listClothing, 1);
    layout->addLayout(answers);
    resize(300, 320);
    TranslateForm(this);

    connect(buttonCheck[1], &QPushButton::clicked, this, [this] { SetAllChecked(true); });
    connect(buttonCheck[0], &QPushButton::clicked, this, [this] { SetAllChecked(false); });
    connect(buttonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // QDialog emits finished for OK, Cancel and a close from the title bar alike, and before exec
    // returns, so this one connection covers each way out.
    connect(this, &QDialog::finished, this, [this](int result) { DialogAccepted = result == QDialog::Accepted; });
}

void frmSpriteInclude::AddEntry(const QString& text, int32_t itemData) {
    auto* entry = new QListWidgetItem(text, listClothing);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    // A list item without a check state shows no check box, even with the checkable flag, so the
    // state is set explicitly.
    entry->setCheckState(Qt::Unchecked);
    entry->setData(Qt::UserRole, itemData);
}

std::vector<int32_t> frmSpriteInclude::CheckedItemData() const {
    std::vector<int32_t> checked;
    for (int row = 0; row < listClothing->count(); ++row) {
        const QListWidgetItem* entry = listClothing->item(row);
        if (entry->checkState() == Qt::Checked) checked.push_back(entry->data(Qt::UserRole).toInt());
    }
    return checked;
}

void frmSpriteInclude::SetAllChecked(bool checked) {
    for (int row = 0; row < listClothing->count(); ++row)
        listClothing->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

std::optional<std::vector<SpriteRecordRef>> ChooseSpriteExportRecords(QWidget* owner, int32_t category,
                                                                      int32_t index) {
    // The sprite itself is the first record; ticked accessories follow it in list order.
    std::vector<SpriteRecordRef> records = {{category, index}};
    if (category != PartBody) return records;
    frmSpriteInclude dialog(owner);
    for (const SpriteIncludeCandidate& candidate : SpriteIncludeCandidates(index))
        dialog.AddEntry(candidate.Text, candidate.ItemData);
    dialog.exec();
    // A cancel gives nullopt, whereas OK with no row ticked gives a list of one record, the body
    // alone. Callers must keep the two apart.
    if (!dialog.DialogAccepted) return std::nullopt;
    for (const int32_t itemData : dialog.CheckedItemData())
        records.push_back(SpriteRecordOfItemData(itemData));
    return records;
}

// False stands for an empty path, a cancelled dialog or a failed save; of these, the failed save
// is the one reported here.
bool ExportSpriteAsPackage(QWidget* owner, const QString& path, int32_t category, int32_t index) {
    if (path.isEmpty()) return false;
    const std::optional<std::vector<SpriteRecordRef>> records = ChooseSpriteExportRecords(owner, category, index);
    if (!records) return false;
    try {
        ExportSpritePackage(path, *records);
    } catch (const Error& error) {
        ShowMessageBox(owner, QMessageBox::Critical, QStringLiteral("Error"), error.text);
        return false;
    }
    return true;
}

}  // namespace tk
