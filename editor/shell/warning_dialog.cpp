/*
 * Asks the designer to continue or cancel, unless a stored setting already answers. Display works
 * out the settings key, looks it up first and builds the modal dialog only when the stored number
 * is 0. The buttons leave their result in answer_, which Display reads once exec() returns. Lookup
 * and write use the same key, so a ticked box silences the next call that leads to that key.
 */
#include "editor/shell/warning_dialog.h"

#include "editor/project/editor_paths.h"

#include "engine/io/ini.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tk {

namespace {

const QString WarningsSection = QStringLiteral("Warnings");

// The leading character is tested on the trimmed key, so " ;x" fails like ";x", while "=" and line
// breaks are searched for in the whole key.
bool IniKeyHolds(const QString& key) {
    const QString trimmed = key.trimmed();
    return !trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char(';')) && !trimmed.startsWith(QLatin1Char('[')) &&
           !key.contains(QLatin1Char('=')) && !key.contains(QLatin1Char('\n')) && !key.contains(QLatin1Char('\r'));
}

}  // namespace

frmWarning::frmWarning(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmWarning"));
    setWindowTitle(QStringLiteral("Warning"));
    lblText = new QLabel(this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setTextFormat(Qt::PlainText);
    lblText->setWordWrap(true);
    chkAgain = new QCheckBox(QStringLiteral("Do not display this again."), this);
    chkAgain->setObjectName(QStringLiteral("chkAgain"));
    cmdOK = new QPushButton(QStringLiteral("Continue"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkAgain);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblText);
    layout->addLayout(buttons);

    // A suppression can only be recorded together with "Continue".
    connect(chkAgain, &QCheckBox::toggled, this, [this](bool ticked) { cmdCancel->setEnabled(!ticked); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // Display fills key_ before exec(), so the key is in place by the time a click can arrive
        // here.
        if (chkAgain->isChecked()) WriteIniString(EditorSettingsFile(), WarningsSection, key_, QStringLiteral("1"));
        answer_ = true;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        answer_ = false;
        reject();
    });
}

QString frmWarning::SuppressionKey(const QString& text, const QString& key) {
    const QString chosen = key.isEmpty() ? text : key;
    if (IniKeyHolds(chosen)) return chosen;
    // SHA-1 gives 20 bytes, hence 40 hex digits: the key stays one short line whatever the text
    // holds.
    return QStringLiteral("Text ") +
           QString::fromLatin1(QCryptographicHash::hash(chosen.toUtf8(), QCryptographicHash::Sha1).toHex());
}

bool frmWarning::Display(const QString& text, const QString& key, QWidget* owner) {
    const QString suppression = SuppressionKey(text, key);
    if (ReadIniInteger(EditorSettingsFile(), WarningsSection, suppression, 0) != 0) return true;
    frmWarning dialog(owner);
    dialog.key_ = suppression;
    dialog.lblText->setText(text);
    // Closing the window without a button leaves answer_ at its initial false.
    dialog.exec();
    return dialog.answer_;
}

}  // namespace tk
