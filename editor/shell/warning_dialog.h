#pragma once

// The one warning dialog of the editor: the warning's text with "Continue"
// and "Cancel" and the choice "Do not display this again.". Suppressed
// warnings are kept in section "Warnings" of the editor settings file and
// count as "Continue" from then on.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tk {

class frmWarning : public QDialog {
    Q_OBJECT

public:
    // True when the designer chose "Continue" now or suppressed this warning
    // before; false for "Cancel" (also when the window is closed otherwise).
    // The suppression is kept under the key, or under the text when the key
    // is empty.
    static bool Display(const QString& text, const QString& key, QWidget* owner = nullptr);

    // The settings key a suppression is kept under: the key or text itself,
    // unless an INI key cannot hold it (a line break, "=", or a leading ";"
    // or "["), when it is "Text " and a digest of it.
    static QString SuppressionKey(const QString& text, const QString& key);

    QLabel* lblText;
    QCheckBox* chkAgain;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    explicit frmWarning(QWidget* owner);

    QString key_;
    bool answer_ = false;
};

}  // namespace tk
