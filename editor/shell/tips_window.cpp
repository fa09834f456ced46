/*
 * Shows tips from a text file, one line at a time, in a small dialog. The constructor builds the
 * controls and loads the file; LoadTips splits it into lines and shows the first, and the Next Tip
 * button steps on and wraps round. current_ counts from 1, with 0 meaning that no tip has been
 * shown yet.
 */
#include "editor/shell/tips_window.h"

#include "editor/project/editor_paths.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringDecoder>
#include <QStyle>

#include <array>

namespace tk {

namespace {

// Windows-1252 for 0x80..0x9F; its five undefined bytes stay as their code.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Tries UTF-8 first, and one bad sequence makes the whole text be read again as Windows-1252. Then
// byte 0x80 becomes table entry 0, 0x20AC, while 0xE9 lies outside the table and keeps its value.
QString DecodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The type must be QString and not auto: decode returns a proxy that converts only on
    // assignment, and hasError would otherwise be asked too early.
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    QString latin(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        latin[i] = (b >= 0x80 && b < 0xA0) ? QChar(Cp1252High[b - 0x80]) : QChar(char16_t{b});
    }
    return latin;
}

}  // namespace

// Accepts \n, \r and \r\n. Blank lines are kept, but a final line break adds no empty line:
// "a\r\n\nb\n" gives "a", "" and "b". Empty input gives an empty list.
QStringList ReadTextLines(const QByteArray& bytes) {
    const QString text = DecodeText(bytes);
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype stop = start;
        while (stop < text.size() && text[stop] != u'\n' && text[stop] != u'\r') ++stop;
        lines += text.mid(start, stop - start);
        if (stop < text.size() && text[stop] == u'\r' && stop + 1 < text.size() && text[stop + 1] == u'\n') ++stop;
        start = stop + 1;
    }
    return lines;
}

frmHelpTip::frmHelpTip(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmHelpTip"));
    setWindowTitle(QStringLiteral("Tips"));
    picTip = new QLabel(this);
    picTip->setObjectName(QStringLiteral("picTip"));
    picTip->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    lblHeading = new QLabel(QStringLiteral("Did you know..."), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont heading = lblHeading->font();
    heading.setBold(true);
    lblHeading->setFont(heading);
    lblTipText = new QLabel(this);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setTextFormat(Qt::PlainText);
    lblTipText->setWordWrap(true);
    lblTipText->setMinimumSize(320, 80);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdNextTip = new QPushButton(QStringLiteral("&Next Tip"), this);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(picTip, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(lblHeading, 0, 1);
    grid->addWidget(lblTipText, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdNextTip);
    buttons->addWidget(cmdOK);
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(cmdNextTip, &QPushButton::clicked, this, &frmHelpTip::ShowNextTip);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // The result is ignored: without the file the dialog still opens, with an empty text and a
    // Next Tip button that does nothing.
    LoadTips(EditorShareFolder() + QStringLiteral("/dyk.txt"));
}

// On false the earlier tips stay. An empty file gives true but no tips.
bool frmHelpTip::LoadTips(const QString& fileName) {
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    tips_ = ReadTextLines(file.readAll());
    current_ = 0;
    ShowNextTip();
    return true;
}

void frmHelpTip::DisplayCurrentTip() {
    if (tips_.isEmpty()) return;
    lblTipText->setText(tips_[current_ - 1]);
}

void frmHelpTip::ShowNextTip() {
    if (tips_.isEmpty()) return;
    // With three tips the count runs 1, 2, 3, then 4 is turned back into 1, so DisplayCurrentTip's
    // index stays within the list.
    ++current_;
    if (current_ > tips_.size()) current_ = 1;
    DisplayCurrentTip();
}

}  // namespace tk
