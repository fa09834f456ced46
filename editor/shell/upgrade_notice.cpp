/*
 * Builds the dialog from fixed lines of text, two painted pictures of tool buttons and a pair of
 * push buttons. Line() and ToolButtonsPicture() make the pieces, the constructor stacks them from
 * top to bottom, and the answer leaves through the dialog's result code; the project itself is not
 * touched here.
 */
#include "editor/shell/upgrade_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace tk {

namespace {

// A picture of tool buttons with the given labels, as the map editor's tool bar shows them.
QPixmap ToolButtonsPicture(const QStringList& labels, const QWidget* style) {
    constexpr int Size = 36;
    // One 36-pixel square per label, so three labels give 108 by 36. The list must not be empty,
    // since a pixmap of width 0 cannot be painted on.
    QPixmap picture(Size * static_cast<int>(labels.size()), Size);
    // A new pixmap has undefined content, so the gaps between the buttons need this background.
    picture.fill(style->palette().color(QPalette::Window));
    QPainter painter(&picture);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // The outline is drawn one pixel past the rectangle at the right and bottom: for i = 1 it
        // covers x 37 to 70 of the square 36 to 71, leaving a free pixel on both sides.
        const QRect button(static_cast<int>(i) * Size + 1, 1, Size - 3, Size - 3);
        painter.setPen(style->palette().color(QPalette::Dark));
        painter.setBrush(style->palette().color(QPalette::Button));
        painter.drawRect(button);
        painter.setPen(style->palette().color(QPalette::ButtonText));
        painter.drawText(button, Qt::AlignCenter, labels[i]);
    }
    return picture;
}

// The parent owns the label. An indented line is a remark on the unindented one above it.
QLabel* Line(QWidget* parent, const char* text, bool indented) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setWordWrap(true);
    if (indented) label->setIndent(24);
    return label;
}

}  // namespace

frmHelpNew::frmHelpNew(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmHelpNew"));
    setWindowTitle(QStringLiteral("What's New?"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Line(this, "Your project is about to be upgraded.  These are the things you should know.", false));

    auto* tools = new QHBoxLayout;
    tools->addWidget(Line(this, "These no longer exist:", false));
    auto* former = new QLabel(this);
    // The dialog is passed for its palette; the colours are fixed once painted and do not follow a
    // later palette change.
    former->setPixmap(ToolButtonsPicture({QStringLiteral("Veh."), QStringLiteral("Tur."), QStringLiteral("Obj.")}, this));
    tools->addWidget(former);
    tools->addWidget(Line(this, "just use this instead:", false));
    auto* actor = new QLabel(this);
    actor->setPixmap(ToolButtonsPicture({QStringLiteral("Actor")}, this));
    tools->addWidget(actor);
    tools->addWidget(Line(this, "it does everything.", false));
    // Takes up the spare width, so that the sentence and its pictures stay together at the left.
    tools->addStretch();
    layout->addLayout(tools);

    layout->addWidget(Line(this, "You may be tempted to use the new actor events for your old projects.", false));
    layout->addWidget(Line(this, "Be careful.  Scripting IDs for actors and characters/vehicles/etc... are not interchangeable.", true));
    layout->addWidget(Line(this, "Definitely take advantage of these new features in your future games, they are powerful.", true));
    layout->addWidget(Line(this, "Character/Vehicle death/damaged system scripts are replaced by actor templates' base events.", false));
    layout->addWidget(Line(this, "Terraformation has been fixed; if you made any, may want to check that they were made correctly.", false));
    layout->addWidget(Line(this, "If your old project used to work and now it doesn't, please don't cry, please report it.", false));
    layout->addWidget(Line(this, "Upgrading your projects should NEVER present you problems.", true));
    layout->addWidget(Line(this, "These problems cannot be fixed if they are not reported.  Do not try to fix it yourself.", true));
    layout->addWidget(Line(this, "Once your project is updated, it can no longer be opened by an older version.", false));

    cmdOK = new QPushButton(QStringLiteral("I Understand"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    // Both slots hide the dialog and set the result that exec() returns.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace tk
