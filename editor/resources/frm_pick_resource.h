#pragma once

// The "Pick" dialog: the actor templates as the tree of their inheritance,
// from which the designer chooses one that may be placed on a map. The
// answer is the dialog's result (Accepted after "Select") and PickedIndex.

#include <QDialog>

#include <cstdint>
#include <optional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tk {

class ImageList;

class frmPickResource : public QDialog {
    Q_OBJECT

public:
    // Icons come from the images under "folder" and "actortemplate_" with
    // the template's index when given.
    explicit frmPickResource(QWidget* owner = nullptr, const ImageList* images = nullptr);

    // The ResourceKinds bit to pick from, set before the dialog is shown;
    // only the actor templates (4096) are offered, any other leaves the tree
    // empty.
    int32_t PickKind = 0;
    // The index in ActorTemplates of the template last clicked; -1 before.
    int32_t PickedIndex = -1;

    // The load, run when the dialog is first shown: the root "Actor
    // Templates" and every template under its parent.
    void Load();

    QTreeWidget* treeObjects;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddTemplateNodes(QTreeWidgetItem* root);
    void treeObjects_Click();
    void treeObjects_DblClick(QTreeWidgetItem* node);

    const ImageList* images_;
    bool loaded_ = false;
};

// Opens the dialog for the actor templates over the owner: the template
// chosen, none when the user cancelled. The picker of PickActorTemplate.
std::optional<int32_t> PickActorTemplateWithDialog(QWidget* owner, const ImageList* images);

}  // namespace tk
