#pragma once

// The "Actor Templates" panel: the templates as a tree, each under its
// parent, adding (alone, or as a child of the selected one), removing and
// exporting them, and editing the selected one: its names, icon, parent,
// three flags and its base and default actors through the actor dialog.
// Edits change ActorTemplates at once; Save writes the changed templates.

#include "editor/shell/panel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tk {

class EditorMedia;
class ImageList;
class ResourceActionWindows;

class frmMiniActorTemplates : public Panel {
    Q_OBJECT

public:
    struct Services {
        // The graphic actions of the icon (none: a press does nothing).
        std::unique_ptr<ResourceActionWindows> windows;
        // The main window's object clipboard emptied, and its template
        // icons ("actortemplate_" + n) made again.
        std::function<void()> clearObjectClipboard;
        std::function<void()> rebuildTemplateIcons;
        // The icons the tree shows; none: the tree shows no icons.
        const ImageList* icons = nullptr;
        // Feeds the actor dialog's preview.
        EditorMedia* media = nullptr;
    };

    explicit frmMiniActorTemplates(Services services, QWidget* parent = nullptr);
    ~frmMiniActorTemplates() override;
    // The main window's panel of the "actors" node.
    static Panel* Make(mdiMain& main, EditorMedia* media, const ImageList* icons, QWidget* parent);

    // Writes every changed template to its numbered file and deletes the
    // numbered files past the last template. A failed write is reported,
    // deletes nothing and leaves the panel dirty.
    void Save() override;
    bool Dirty() const override { return dirty_; }
    // True marks the selected template changed; false clears every
    // template's changed mark.
    void SetDirty(bool dirty) override;
    std::vector<QWidget*> SideBars() override { return {picSideBar}; }
    QWidget* ListItems() override;

    int32_t CurrentTemplate() const { return current_; }
    // The tree node of template n, or "root"; null when there is none.
    QTreeWidgetItem* Node(const QString& key) const;
    // Selects the node and shows it, as a click does.
    void ShowNode(QTreeWidgetItem* node);

    QWidget* picSideBar = nullptr;
    QTreeWidget* listItems = nullptr;
    QToolButton* buttonAdd = nullptr;
    QToolButton* buttonRemove = nullptr;
    QToolButton* buttonExport = nullptr;
    QGroupBox* Frame3 = nullptr;
    QWidget* picHold = nullptr;
    QLineEdit* txtboxName = nullptr;
    QLineEdit* txtboxTitle = nullptr;
    QLabel* picImage = nullptr;
    QComboBox* listParents = nullptr;
    QCheckBox* checkPlaceable = nullptr;
    QCheckBox* checkChangeable = nullptr;
    QCheckBox* checkVariant = nullptr;
    QPushButton* buttonBaseChar = nullptr;
    QPushButton* buttonActorChar = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSideBar();
    void BuildFrame();
    void PlaceSideBar();
    void Form_Load();
    void ArrangeTemplateTree();
    void listItems_NodeClick(QTreeWidgetItem* node);
    void FillParents();
    void ShowNameEditable();
    void listParents_Click(int32_t position);
    void checkPlaceable_Click();
    void checkChangeable_Click();
    void checkVariant_Click();
    void buttonBaseChar_Click();
    void buttonActorChar_Click();
    void buttonAdd_Click();
    void buttonRemove_Click();
    void buttonExport_Click();
    void picImage_MouseDown(Qt::MouseButton button);
    void txtboxName_Change();
    void txtboxTitle_Change();
    void RebuildIcons();
    void SelectAndShow(const QString& key);

    Services services_;
    int32_t current_ = -1;
    bool dirty_ = false;
    bool loading_ = false;
};

}  // namespace tk
