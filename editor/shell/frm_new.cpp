/*
 * Lets the user choose a genre and a name, makes the project folder from template files and hands
 * over to the opener. A list row and an index into the global Genres table are the same number,
 * and the handlers check its range before use. On OK the name, template folder and genre checks
 * come before the open project is closed, and only then are the folder and the global GameFolder,
 * GameName and genre key set. A failure while making the project clears those globals again.
 * Success runs the resource updater, closes the dialog and calls the load hook.
 */
#include "editor/shell/frm_new.h"

#include "editor/project/editor_paths.h"
#include "editor/project/genres.h"
#include "editor/project/resource_update.h"
#include "editor/project/template_upgrade.h"
#include "editor/shell/controls/uc_graphic_list.h"
#include "editor/shell/frm_update.h"
#include "editor/shell/program_pictures.h"
#include "editor/shell/system_colors.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/validation.h"
#include "editor/shell/warning_dialog.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/io/project_files.h"
#include "engine/model/game_state.h"
#include "engine/session/logs.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tk {

namespace {

constexpr int32_t GenreItemHeight = 64;

const QString BlankWarning = QStringLiteral(
    "The \"Blank Template\" is intended only for experienced users. It does NOT even have input triggers, menues, "
    "and character/vehicle actor templates.");

// Tries the key as written, then without spaces and in upper case, so "My Genre" is looked up
// again as "MYGENRE". When nothing is found or the bytes do not decode, the result is a null
// image, which listGenre_DrawItem leaves undrawn.
QImage GenrePicture(const QString& key) {
    Bytes bytes = ProgramPicture(key);
    if (bytes.empty()) bytes = ProgramPicture(QString(key).remove(QLatin1Char(' ')).toUpper());
    QImage picture;
    if (!bytes.empty()) picture.loadFromData(bytes.data(), int(bytes.size()));
    return picture;
}

}  // namespace

// Maps the three colour channels through a table worked out once. At -75 the scale is 0.25, so 0
// becomes 128 - 32 = 96 and 255 becomes 128 + 31.75, rounded to 160. At -100 the scale is 0 and
// all colours end at 128; at 100 it is 2, and the clamp keeps the results within a byte.
QImage AdjustContrast(const QImage& picture, double percentage) {
    if (picture.isNull()) return picture;
    const double scale = (100.0 + std::clamp(percentage, -100.0, 100.0)) / 100.0;
    std::array<int, 256> table{};
    for (int value = 0; value < 256; ++value)
        table[size_t(value)] = std::clamp(int(std::lround(128.0 + (value - 128) * scale)), 0, 255);
    // The cast of the scan lines below needs 32-bit pixels. This format is not premultiplied, so
    // the colours can change while the alpha stays as it is.
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = line[x];
            line[x] = qRgba(table[size_t(qRed(pixel))], table[size_t(qGreen(pixel))], table[size_t(qBlue(pixel))],
                            qAlpha(pixel));
        }
    }
    return result;
}

frmNew::frmNew(NewGameHooks hooks, QWidget* owner) : QDialog(owner), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("frmNew"));
    setWindowTitle(QStringLiteral("New Game"));
    lblGenre = new QLabel(QStringLiteral("Create a new game:"), this);
    lblGenre->setObjectName(QStringLiteral("lblGenre"));
    listGenre = new ucGraphicList(this);
    listGenre->setObjectName(QStringLiteral("listGenre"));
    listGenre->setItemHeight(GenreItemHeight);
    listGenre->setMinimumSize(420, 4 * GenreItemHeight + 2);
    lblName = new QLabel(QStringLiteral("Name of Project:"), this);
    lblName->setObjectName(QStringLiteral("lblName"));
    txtboxName = new QLineEdit(QStringLiteral("New Game"), this);
    txtboxName->setObjectName(QStringLiteral("txtboxName"));
    checkAssetless = new QCheckBox(QStringLiteral("Enable templates that currently do not have resources."), this);
    checkAssetless->setObjectName(QStringLiteral("checkAssetless"));
    buttonOK = new QPushButton(QStringLiteral("OK"), this);
    buttonOK->setObjectName(QStringLiteral("buttonOK"));
    buttonOK->setDefault(true);
    buttonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblGenre, 0, 0, 1, 2);
    layout->addWidget(listGenre, 1, 0, 1, 2);
    layout->addWidget(lblName, 2, 0);
    layout->addWidget(txtboxName, 2, 1);
    layout->addWidget(checkAssetless, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(buttonOK);
    buttons->addWidget(buttonCancel);
    layout->addLayout(buttons, 4, 0, 1, 2);

    connect(listGenre, &ucGraphicList::DrawItem, this, &frmNew::listGenre_DrawItem);
    connect(listGenre, &ucGraphicList::Click, this, &frmNew::UpdateOK);
    // The check box decides both which rows are drawn grey and whether the chosen one may be
    // accepted, so both are brought up to date.
    connect(checkAssetless, &QCheckBox::toggled, this, [this] {
        listGenre->Refresh();
        UpdateOK();
    });
    connect(buttonOK, &QPushButton::clicked, this, &frmNew::buttonOK_Click);
    connect(buttonCancel, &QPushButton::clicked, this, &frmNew::buttonCancel_Click);

    TranslateForm(this);
    // The pictures are kept in the global table, so a genre that already has one is not looked up
    // again.
    for (Genre& genre : Genres)
        if (!genre.picture.isValid()) genre.picture = GenrePicture(genre.key);
    listGenre->setListCount(int32_t(Genres.size()));
    if (!Genres.empty()) listGenre->setListIndex(0);
    // Called directly because an empty table sets no row above, and OK must be disabled then too.
    UpdateOK();
}

// An item out of range counts as not greyed, so a false result does not mean that the item can be
// chosen.
bool frmNew::ItemGreyed(int32_t item) const {
    if (item < 0 || size_t(item) >= Genres.size()) return false;
    return !checkAssetless->isChecked() && Genres[size_t(item)].noResources;
}

void frmNew::UpdateOK() {
    const int32_t item = listGenre->ListIndex();
    // Negating ItemGreyed would not do here: it is false for row -1 as well, which would enable OK
    // with nothing selected.
    buttonOK->setEnabled(item >= 0 && size_t(item) < Genres.size() &&
                         (checkAssetless->isChecked() || !Genres[size_t(item)].noResources));
}

// Draws from the origin, so the painter has to arrive with the row's top left corner at 0, 0.
void frmNew::listGenre_DrawItem(QPainter& surface, int32_t item, bool selected) {
    if (item < 0 || size_t(item) >= Genres.size()) return;
    const Genre& genre = Genres[size_t(item)];
    const bool greyed = ItemGreyed(item);
    // Grey is tested before the selection, so an unavailable genre keeps its grey text even while
    // it is selected.
    const QColor text = DisplayColor(greyed ? SystemGrayText : selected ? SystemHighlightText : SystemWindowText);
    QImage picture = genre.picture.value<QImage>();
    if (greyed) picture = AdjustContrast(picture, -75);
    // The target rectangle scales a picture of another size to the 64 pixel square.
    if (!picture.isNull()) surface.drawImage(QRect(0, 0, GenreItemHeight, GenreItemHeight), picture);

    const int width = listGenre->picControls->width();
    QFont font = surface.font();
    font.setPointSize(10);
    font.setBold(true);
    surface.setFont(font);
    surface.setPen(text);
    const QFontMetrics nameMetrics(font);
    // Text drawn at a point sits on its baseline, so the ascent is added to bring the line's top
    // to the top of the row. The 66 leaves two pixels after the picture.
    surface.drawText(QPoint(66, nameMetrics.ascent()), genre.name);
    font.setPointSize(6);
    font.setBold(false);
    surface.setFont(font);
    // In a list 400 wide the description gets 400 - 20 - 66 = 314 pixels. The lower bound keeps a
    // very narrow list from giving a negative width.
    const QRect description(66, nameMetrics.height(), std::max(0, width - 20 - 66), GenreItemHeight);
    surface.drawText(description, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                     genre.description);
}

// Returns an empty string on success. Only one folder level is made, so the projects folder must
// exist, and a folder that is already there counts as a failure before the globals are touched.
QString frmNew::MakeProject(const Genre& genre, const QString& folder, const QString& name) {
    if (!QDir().mkdir(folder)) return QStringLiteral("The folder \"%1\" could not be created.").arg(folder);
    GameFolder = folder;
    GameName = name;
    // GetGenreTags is given no genre, so the key is stored before it is called.
    GameSettings.GenreKey = genre.key;
    const QString templates = TemplateFolder();
    for (const QString& tag : GetGenreTags().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A tag names a folder inside the template folder, never a way out of it.
        if (!IsPlainFileName(tag)) continue;
        const QDir copy(templates + QLatin1Char('/') + tag + QStringLiteral("/Copy"));
        // Takes only the files directly in the tag's Copy folder, not its subfolders. A tag
        // without such a folder gives an empty list and is no failure.
        const QFileInfoList files = copy.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& file : files) {
            try {
                // Tags are copied in their listed order, so a file from a later tag replaces one
                // of the same name from an earlier tag.
                CopyFileReplacing(file.filePath(), ProjectFilePath(folder, file.fileName()));
            } catch (const Error& error) {
                return error.text;
            }
        }
    }
    return {};
}

// When Load returns false the update is skipped, and buttonOK_Click still goes on to open the
// project.
void frmNew::RunResourceUpdater() {
    frmUpdate update(this);
    update.IncludeAllKinds = true;
    if (update.Load()) update.DoUpdate();
}

// Runs through the refusals first; each returns with the dialog still open, so the user can
// correct the input and try again.
void frmNew::buttonOK_Click() {
    const QString name = txtboxName->text();
    const QString projects = GetProjectsFolder();
    if (!ValidateFileName(name, QStringLiteral("game"), projects + QLatin1Char('/'), QString(), this)) return;
    if (const QString problem = ProjectNameProblem(name, QStringLiteral("game")); !problem.isEmpty()) {
        ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Error"), problem);
        return;
    }
    if (!QFileInfo(TemplateFolder()).isDir()) {
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"),
                       QStringLiteral("Project folder cannot be found.  You must re-install Tessark in order to "
                                      "resolve this issue."));
        return;
    }
    const int32_t item = listGenre->ListIndex();
    if (item < 0 || size_t(item) >= Genres.size()) return;
    // A copy, so that it does not depend on the table staying unchanged through the dialogs and
    // hooks that follow.
    const Genre genre = Genres[size_t(item)];
    // The last entry of the table is treated as the blank template: with five genres, row 4 asks
    // for confirmation. A genre added after it would take over the warning.
    if (size_t(item) + 1 == Genres.size() && !frmWarning::Display(BlankWarning, QString(), this)) return;
    // Nothing has been created or set up to here, so a user who cancels the closing keeps the open
    // project.
    if (hooks_.closeProject && !hooks_.closeProject(QStringLiteral("closing"))) return;

    const QString folder = projects + QLatin1Char('/') + name;
    // Must be read before MakeProject, after which the folder may exist either way. Without it the
    // clean-up below would delete a folder that was there beforehand, together with its contents.
    const bool existed = QFileInfo::exists(folder);
    if (const QString failure = MakeProject(genre, folder, name); !failure.isEmpty()) {
        // Nothing half made is left behind or opened.
        if (!existed) QDir(folder).removeRecursively();
        GameFolder.clear();
        GameName.clear();
        GameSettings.GenreKey.clear();
        WriteLog(QStringLiteral("New game not made: ") + failure);
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"),
                       QStringLiteral("The new game could not be made.\n") + failure);
        return;
    }
    RunResourceUpdater();
    hide();
    done(QDialog::Accepted);
    // The dialog is already hidden and its result set when the loader starts. A caller waiting in
    // exec gets control back only after the loader returns.
    if (hooks_.loadNewProject) hooks_.loadNewProject();
}

void frmNew::buttonCancel_Click() {
    hide();
    done(QDialog::Rejected);
    // From the File menu there is no project list to go back to, so cancelling just closes the
    // dialog.
    if (!FromFileMenu && hooks_.showProjectList) hooks_.showProjectList();
}

}  // namespace tk
