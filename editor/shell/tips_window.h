#pragma once

// "Tips": the tips of the editor's tips file "dyk.txt" one at a time, in
// file order, with a button for the next one.

#include <QDialog>
#include <QStringList>

#include <cstdint>

class QLabel;
class QPushButton;

namespace tk {

// The lines of a text file of the system's 8-bit code page (UTF-8 when the
// bytes are valid UTF-8, else Windows-1252), empty lines included; a line
// ends at CR LF, LF or CR.
QStringList ReadTextLines(const QByteArray& bytes);

class frmHelpTip : public QDialog {
    Q_OBJECT

public:
    // Loads the tips file of the install layout and shows its first tip.
    explicit frmHelpTip(QWidget* owner = nullptr);

    // Reads the file's lines as the tips and shows the first; false, with the
    // tips left as they were, when the name is empty or there is no such file.
    bool LoadTips(const QString& fileName);
    // Shows the current tip; with no tips nothing changes.
    void DisplayCurrentTip();
    // The next tip, from the last back to the first.
    void ShowNextTip();

    const QStringList& Tips() const { return tips_; }
    // 1-based; 0 before the first tip is shown.
    int32_t CurrentTip() const { return current_; }

    QLabel* picTip;
    QLabel* lblHeading;
    QLabel* lblTipText;
    QPushButton* cmdNextTip;
    QPushButton* cmdOK;

private:
    QStringList tips_;
    int32_t current_ = 0;
};

}  // namespace tk
