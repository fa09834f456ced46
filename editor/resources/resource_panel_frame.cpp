/*
 * Edits one resource array through a list and two text boxes. Row numbers are record indices in
 * the shown list, so each change to the array is matched by one to the list widget. A selection
 * change runs ListClick and ShowSelected, which fill the boxes; typing goes back through
 * EditedRecord into the record and marks it with SetDirty. Both directions share filling_: while
 * it is set, row and text signals are ignored, so filling the controls is not taken for an edit.
 * Save writes the marked records and clears the marks.
 */
#include "editor/resources/resource_panel_frame.h"

#include "editor/project/name_utilities.h"
#include "editor/shell/common_dialog.h"
#include "editor/shell/scripting_id.h"
#include "editor/shell/row_strip.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

namespace tk {

ResourcePanelFrame::ResourcePanelFrame(std::unique_ptr<ResourceRecordKind> kind,
                                       std::function<void()> clearObjectClipboard, QWidget* parent)
    : Panel(parent), kind_(std::move(kind)), clearObjectClipboard_(std::move(clearObjectClipboard)) {
    picSideBar = Named(new QWidget(this), "picSideBar");
    picSideBar->resize(180, 400);
    listItems = Named(new QListWidget(picSideBar), "listItems");
    buttonAdd = Named(new QPushButton(QStringLiteral("Add"), picSideBar), "buttonAdd");
    buttonRemove = Named(new QPushButton(QStringLiteral("Remove"), picSideBar), "buttonRemove");
    buttonExport = Named(new QPushButton(QStringLiteral("Export"), picSideBar), "buttonExport");
    txtboxTitle = Named(new QLineEdit(this), "txtboxTitle");
    txtboxName = Named(new QLineEdit(this), "txtboxName");
    connect(buttonAdd, &QPushButton::clicked, this, [this] { buttonAdd_Click(); });
    connect(buttonRemove, &QPushButton::clicked, this, [this] { buttonRemove_Click(); });
    connect(buttonExport, &QPushButton::clicked, this, [this] { buttonExport_Click(); });
    connect(txtboxName, &QLineEdit::textChanged, this, [this] { txtboxName_Change(); });
    connect(txtboxTitle, &QLineEdit::textChanged, this, [this] { txtboxTitle_Change(); });
    // Clearing the list or taking an item out moves the current row too; the flag keeps those
    // moves from showing a record while list and array are out of step.
    connect(listItems, &QListWidget::currentRowChanged, this, [this] {
        if (!filling_) ListClick();
    });
    // Mouse events of an item view arrive at its viewport, not at the list widget, so the filter
    // has to sit there.
    listItems->viewport()->installEventFilter(this);
    txtboxName->installEventFilter(this);
}

ResourcePanelFrame::~ResourcePanelFrame() = default;

std::vector<QWidget*> ResourcePanelFrame::SideBars() { return {picSideBar}; }

QWidget* ResourcePanelFrame::ListItems() { return listItems; }

void ResourcePanelFrame::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    const int w = picSideBar->width();
    const int h = picSideBar->height();
    // At the starting 180 by 400, a third is 60: Add and Remove are 58 wide at 0 and 60, Export
    // takes the remaining 60 from 120, and the list is 368 high. Export also absorbs the pixels
    // the division drops.
    const int third = w / 3;
    listItems->setGeometry(0, 0, w, std::max(0, h - 32));
    buttonAdd->setGeometry(0, h - 30, third - 2, 26);
    buttonRemove->setGeometry(third, h - 30, third - 2, 26);
    buttonExport->setGeometry(2 * third, h - 30, w - 2 * third, 26);
}

int32_t ResourcePanelFrame::Selected() const {
    const int32_t row = listItems->currentRow();
    return row >= 0 && row < kind_->Count(ShownList()) ? row : -1;
}

ResourceHeader* ResourcePanelFrame::SelectedRecord() {
    const int32_t row = Selected();
    return row >= 0 ? &kind_->Record(ShownList(), row) : nullptr;
}

void ResourcePanelFrame::SetDirty(bool dirty) {
    dirty_ = dirty;
    if (!dirty) {
        ClearChangedFlags(*kind_);
        return;
    }
    const int32_t row = listItems->currentRow();
    // The row comes from the shown list but the mark goes to DirtyList, which a derived panel may
    // choose differently. The two can differ in length, hence the separate bound.
    const int32_t list = DirtyList();
    if (row >= 0 && row < kind_->Count(list)) kind_->Record(list, row).Changed = true;
}

void ResourcePanelFrame::SetBoxText(QLineEdit* box, const QString& text) {
    // The former value is put back rather than false, so a call made during a larger fill does not
    // end that fill early.
    const bool was = filling_;
    filling_ = true;
    box->setText(text);
    filling_ = was;
}

void ResourcePanelFrame::ShowIdEditable() {
    const ResourceHeader* record = SelectedRecord();
    // The qualifier is needed: the member of the same name would hide the free function. With no
    // record selected the box is shown as not editable.
    tk::ShowIdEditable(txtboxName, record && record->IdEditable);
}

void ResourcePanelFrame::ShowSelected() {
    const int32_t row = Selected();
    shownIndex_ = row;
    // With nothing selected the boxes keep their text; Reload empties them itself when the list is
    // empty.
    if (row < 0) return;
    const ResourceHeader& record = kind_->Record(ShownList(), row);
    filling_ = true;
    txtboxTitle->setText(record.DisplayName);
    txtboxName->setText(record.Name);
    ShowIdEditable();
    FillRecord(row);
    filling_ = false;
}

void ResourcePanelFrame::ListClick() { ShowSelected(); }

QGridLayout* ResourcePanelFrame::NameBoxesLayout(std::vector<QWidget*>& shown) {
    auto* names = new QGridLayout();
    auto* nameLabel = new QLabel(QStringLiteral("Scripting ID:"));
    auto* titleLabel = new QLabel(QStringLiteral("Display Name:"));
    names->addWidget(nameLabel, 0, 0);
    names->addWidget(txtboxName, 0, 1);
    names->addWidget(titleLabel, 1, 0);
    names->addWidget(txtboxTitle, 1, 1);
    shown.insert(shown.end(), {nameLabel, txtboxName, titleLabel, txtboxTitle});
    return names;
}

void ResourcePanelFrame::Reload() {
    filling_ = true;
    listItems->clear();
    const int32_t list = ShownList();
    for (int32_t i = 0; i < kind_->Count(list); ++i) listItems->addItem(kind_->Record(list, i).DisplayName);
    filling_ = false;
    shownIndex_ = -1;
    if (listItems->count() > 0) {
        // The flag is off again by now, so going from no row to row 0 sends the signal that shows
        // the first record.
        listItems->setCurrentRow(0);
    } else {
        SetBoxText(txtboxTitle, {});
        SetBoxText(txtboxName, {});
    }
}

bool ResourcePanelFrame::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The left button released on the list shows the record again (the
    // press has selected it by then).
    if (watched == listItems->viewport() && type == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) ListClick();
        // Returning false lets the list handle the release as well.
        return false;
    }
    if (watched == txtboxName && type == QEvent::KeyPress && IdBoxWalksList()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        int step = 0;
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Down) step = 1;
        if (key == Qt::Key_Up) step = -1;
        if (step == 0) return false;
        listItems->setFocus();
        // Clamping stops the walk at both ends: in a list of 5, Down on row 4 stays on 4 and Up on
        // row 0 stays on 0. The inner max keeps the upper bound from falling below the lower one
        // when the list is empty.
        const int row = std::clamp(listItems->currentRow() + step, 0, std::max(0, listItems->count() - 1));
        if (listItems->count() > 0) listItems->setCurrentRow(row);
        return true;
    }
    return Panel::eventFilter(watched, event);
}

void ResourcePanelFrame::buttonAdd_Click() {
    const int32_t list = ShownList();
    const int32_t index = AddRecord(*kind_, list);
    // Index 0 means the list was empty before, so the whole panel is built again and Reload
    // selects the new record. Otherwise the item is appended, which relies on the new record
    // standing last in the array.
    if (index == 0) {
        Reload();
    } else {
        filling_ = true;
        listItems->addItem(kind_->Record(list, index).DisplayName);
        filling_ = false;
        shownIndex_ = -1;
        listItems->setCurrentRow(index);
    }
    // Comes after the selection has moved, because SetDirty marks the record of the current row.
    SetDirty(true);
}

void ResourcePanelFrame::buttonRemove_Click() {
    const int32_t row = Selected();
    if (row < 0) return;
    if (!ConfirmDeleteResource(this)) return;
    const int32_t list = ShownList();
    // The record goes before its list item; the signals sent in between are held off by filling_
    // below.
    RemoveRecord(*kind_, list, row);
    if (kind_->Count(list) == 0) {
        Reload();
    } else {
        filling_ = true;
        // takeItem hands ownership to the caller, so the item has to be deleted here.
        delete listItems->takeItem(row);
        filling_ = false;
        shownIndex_ = -1;
        // The row that moved up is selected, or the new last one: removing row 4 of 5 leaves 4
        // items and selects row 3. That row may be current already, in which case no signal comes,
        // so ShowSelected is called explicitly.
        listItems->setCurrentRow(std::min(row, int32_t(listItems->count()) - 1));
        ShowSelected();
    }
    // Not through SetDirty: no further record is marked.
    dirty_ = true;
}

QString ResourcePanelFrame::ExportFilters() const {
    const QString extension = kind_->Extension(ShownList());
    // Both markers take the extension: "abc" gives "Qel resource (*.abc)|*.abc".
    return QStringLiteral("Qel resource (*.%1)|*.%1").arg(extension);
}

void ResourcePanelFrame::buttonExport_Click() {
    const int32_t row = Selected();
    if (row < 0) return;
    clsCommonDialog dialog;
    dialog.setFilters(ExportFilters());
    dialog.setFilename(CleanFileName(txtboxName->text()));
    QString path = dialog.ShowSimpleSave(this, QStringLiteral("Export ") + txtboxName->text());
    if (path.isEmpty()) return;
    // Any other filter passes the path on as chosen; the extension is added only on the way to
    // Write.
    if (dialog.FilterIndex() != ExportAloneFilter()) {
        ExportOther(dialog.FilterIndex(), path);
        return;
    }
    const QString extension = u'.' + kind_->Extension(ShownList());
    if (!path.endsWith(extension, Qt::CaseInsensitive)) path += extension;
    try {
        kind_->Write(path, ShownList(), row);
    } catch (const Error& error) {
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"), error.text);
    }
}

ResourceHeader* ResourcePanelFrame::EditedRecord(QLineEdit* box) {
    if (filling_) return nullptr;
    ResourceHeader* record = SelectedRecord();
    // With no record selected the box stays empty.
    if (!record) SetBoxText(box, {});
    return record;
}

void ResourcePanelFrame::txtboxName_Change() {
    ResourceHeader* record = EditedRecord(txtboxName);
    if (!record) return;
    // A refused edit puts the record's ID back in the box and leaves the record and the dirty
    // state alone.
    if (!ConfirmScriptingIdEdit(record->IdEditable, this)) {
        SetBoxText(txtboxName, record->Name);
        txtboxName->setCursorPosition(int(txtboxName->text().size()));
        return;
    }
    record->Name = txtboxName->text();
    ShowIdEditable();
    SetDirty(true);
}

void ResourcePanelFrame::txtboxTitle_Change() {
    ResourceHeader* record = EditedRecord(txtboxTitle);
    if (!record) return;
    const QString text = txtboxTitle->text();
    if (QListWidgetItem* item = listItems->item(Selected())) item->setText(text);
    record->DisplayName = text;
    // A new record's scripting ID follows its display name until it is saved.
    if (record->IdEditable) txtboxName->setText(text);
    SetDirty(true);
}

void ResourcePanelFrame::Save() {
    BeforeSave();
    // Its records refer to resources by index.
    if (kind_->ClearsObjectClipboard() && clearObjectClipboard_) clearObjectClipboard_();
    const QString failure = SaveRecords(*kind_, GameFolder);
    ShowIdEditable();
    if (!failure.isEmpty()) {
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"), failure);
        // Set directly, since SetDirty(true) would also mark the selected record, which may have
        // been written or never changed.
        dirty_ = true;
        return;
    }
    SetDirty(false);
}

}  // namespace tk
