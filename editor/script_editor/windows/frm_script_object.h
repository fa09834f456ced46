#pragma once

// frmScriptObject ("Use Value"): the modal value picker through which an
// argument takes its value from a variable, a switch, a collection or a
// member of the object model instead of a constant.

#include "editor/script_editor/value_picker.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace tk {

class frmScriptObject : public QDialog {
    Q_OBJECT

public:
    explicit frmScriptObject(QWidget* owner = nullptr);

    // Set before the window is shown: the argument type the value must fit,
    // possibly ending ":COLLECTION".
    QString RequiredType;
    // Read after the window closed with DialogAccepted: the reference text,
    // "" for "(None)".
    QString PickedValue;

    // Builds the tree from scratch (load, Include All, the search timer).
    void BuildTree();
    // What Select does: hands back the chosen node's reference and closes,
    // unless a member's argument dialog was cancelled.
    void Select();

    QLineEdit* txtboxSearch;
    QTreeWidget* treeObjects;
    QCheckBox* chkAll;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QTimer* timerSearch;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowSearchBox();
    void UpdateSelectEnabled();

    SearchBoxText search_;
    bool loaded_ = false;
};

// Shows a new picker for the required type (an argument type, possibly
// ending ":COLLECTION"), owned by the owner. True when Select closed it:
// picked then holds the reference text ("" for "(None)"); false leaves
// picked alone.
bool PickValue(const QString& requiredType, QString& picked, QWidget* owner);

}  // namespace tk
