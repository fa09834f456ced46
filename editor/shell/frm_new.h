#pragma once

// The "New Game" dialog: a genre picked from the pictured list, the new
// project's name, and the project made from the genre's template folders
// and opened.

#include <QDialog>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;

namespace tk {

class ucGraphicList;
struct Genre;

// What the dialog asks of the other windows; unset ones are skipped.
struct NewGameHooks {
    // The main window's CloseProject with the action word; false when the
    // user cancelled.
    std::function<bool(const QString& action)> closeProject;
    // Opens the project just made (GameFolder and GameName set), as one
    // made from a genre.
    std::function<void()> loadNewProject;
    // Cancel from the project list: the list is shown again.
    std::function<void()> showProjectList;
};

class frmNew : public QDialog {
    Q_OBJECT

public:
    explicit frmNew(NewGameHooks hooks, QWidget* owner = nullptr);

    // Set by the opener: true from File > New, false from the project list.
    bool FromFileMenu = false;

    ucGraphicList* listGenre;
    QLineEdit* txtboxName;
    QCheckBox* checkAssetless;
    QPushButton* buttonOK;
    QPushButton* buttonCancel;
    QLabel* lblGenre;
    QLabel* lblName;

    // A genre without resources of its own while the check box is clear.
    bool ItemGreyed(int32_t item) const;

    void buttonOK_Click();
    void buttonCancel_Click();

private:
    void listGenre_DrawItem(QPainter& surface, int32_t item, bool selected);
    void UpdateOK();
    // Steps 6 to 8: the folder, the project's names and the starter files;
    // the failure's text, or empty.
    QString MakeProject(const Genre& genre, const QString& folder, const QString& name);
    void RunResourceUpdater();

    NewGameHooks hooks_;
};

// The genre picture greyed: its contrast lowered by the percentage (-100 to
// 100) around the middle grey, the alpha kept.
QImage AdjustContrast(const QImage& picture, double percentage);

}  // namespace tk
