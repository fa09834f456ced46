#pragma once

// The "Project Common Package Updater" window: the template resources of the
// open project's genre that the project lacks or has older, sorted under
// the kinds' nodes, and copying them in. Loaded without being shown it fills
// a new project with its genre's resources.

#include "editor/project/resource_update.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tk {

class ImageList;

class frmUpdate : public QDialog {
    Q_OBJECT

public:
    // The tree's nodes keep the copy order here (a QString in column 0); the
    // key of a root node is under TreeNodeKeyRole.
    static constexpr int TagRole = Qt::UserRole + 2;

    // Icons come from the images under the nodes' keys ("folder" for the
    // roots) when given.
    explicit frmUpdate(QWidget* owner = nullptr, const ImageList* images = nullptr);

    // Also lists interfaces, input sets, ".qdt" files and actor templates.
    bool IncludeAllKinds = false;

    // The load: the nine root nodes, the translation and the scan. When
    // nothing is found, the notice is shown and the window closed; false
    // then, and it must not be shown.
    bool Load();

    // Copies every listed entry in the order listed; each failed copy shows
    // "Upgrade Error" and the others go on.
    void DoUpdate();

    // After Update's copies: every resource of the project read again.
    std::function<void()> reloadResources;

    QTreeWidget* treeResources;
    QLabel* lblResources;
    QLabel* lblNote;
    QPushButton* buttonUpdate;
    QPushButton* buttonClose;

private:
    void AddRootNodes();
    void AddEntry(const ResourceUpdateEntry& entry);
    void buttonUpdate_Click();

    const ImageList* images_;
    // Every node in the order it was added.
    std::vector<QTreeWidgetItem*> nodes_;
};

}  // namespace tk
