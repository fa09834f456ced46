#pragma once

// The frame the sprite, tile-set and effect panels share: the list of the
// records of one resource array, Add, Remove and Export, the display-name
// and scripting-ID boxes, Dirty and Save. The kind's lists, files and
// writer come from its ResourceRecordKind; a derived panel says which list
// is shown and fills its own controls for the selected record.

#include "editor/resources/module/resource_panel_records.h"
#include "editor/shell/panel.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QGridLayout;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tk {

class ResourcePanelFrame : public Panel {
    Q_OBJECT

public:
    // clearObjectClipboard empties the map editor's object clipboard (the
    // main window's), called by Save when the kind asks for it.
    ResourcePanelFrame(std::unique_ptr<ResourceRecordKind> kind, std::function<void()> clearObjectClipboard,
                       QWidget* parent = nullptr);
    ~ResourcePanelFrame() override;

    // Writes the changed records in the project folder and deletes the
    // numbered files past the end; a failed write is shown and leaves the
    // panel dirty with the unwritten records still marked.
    void Save() override;
    bool Dirty() const override { return dirty_; }
    // True marks the selected record changed; false clears every mark of the kind.
    void SetDirty(bool dirty) override;
    std::vector<QWidget*> SideBars() override;
    QWidget* ListItems() override;

    QWidget* picSideBar = nullptr;
    QListWidget* listItems = nullptr;
    QPushButton* buttonAdd = nullptr;
    QPushButton* buttonRemove = nullptr;
    QPushButton* buttonExport = nullptr;
    QLineEdit* txtboxTitle = nullptr;
    QLineEdit* txtboxName = nullptr;

protected:
    ResourceRecordKind& Kind() { return *kind_; }
    // The list shown (a sprite category, a tile-set type); 0 by default.
    virtual int32_t ShownList() const { return 0; }
    // The list whose selected record Dirty marks: the one written for it.
    virtual int32_t DirtyList() const { return ShownList(); }
    // Fills the panel's own controls from record index of the shown list;
    // runs with the filling flag set, after the name boxes were filled.
    virtual void FillRecord(int32_t) {}
    // Builds the panel again as when it is first shown: the list of the
    // shown array, its first record selected.
    virtual void Reload();
    // Runs before Save writes (a panel stores the box being edited).
    virtual void BeforeSave() {}
    // The export dialog's filters; the filter index whose choice writes the
    // record alone (others go to ExportOther).
    virtual QString ExportFilters() const;
    virtual int32_t ExportAloneFilter() const { return 1; }
    virtual void ExportOther(int32_t, const QString&) {}
    // The list's click: shows the selected record.
    virtual void ListClick();
    // Enter, Tab and the arrows in the scripting-ID box move through the list.
    virtual bool IdBoxWalksList() const { return false; }

    // The selected record's index in the shown list, -1 none.
    int32_t Selected() const;
    ResourceHeader* SelectedRecord();
    // Fills the name boxes and the panel's controls from the selected record.
    void ShowSelected();
    void ShowIdEditable();
    bool Filling() const { return filling_; }
    // The panel holds unsaved edits whose records were marked already.
    void MarkUnsaved() { dirty_ = true; }
    // The scripting-ID and display-name boxes under their labels, as a
    // grid for the panel's page; the labels and boxes are appended to
    // shown, the controls a panel shows only while it has a record.
    QGridLayout* NameBoxesLayout(std::vector<QWidget*>& shown);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The list position whose record is shown; -1 after Add and Remove.
    int32_t shownIndex_ = -1;

private:
    void buttonAdd_Click();
    void buttonRemove_Click();
    void buttonExport_Click();
    void txtboxName_Change();
    void txtboxTitle_Change();
    void SetBoxText(QLineEdit* box, const QString& text);
    // The record a change of the box edits; null while filling or with none.
    ResourceHeader* EditedRecord(QLineEdit* box);

    std::unique_ptr<ResourceRecordKind> kind_;
    std::function<void()> clearObjectClipboard_;
    bool dirty_ = false;
    bool filling_ = false;
};

}  // namespace tk
