/*
 * Collects a bug report on one project and sends it to the feedback server in two rounds. Send
 * checks the input, then Verify posts the fields alone; when the server answers "OK", Answered
 * calls SendProject, which packs the project after asking the user and posts the fields again with
 * the package. Any other answer, a network failure or a cancel ends in EndTransfer, which puts the
 * controls back. Three members carry the state: sendingProject_ (verified), uploading_ (the
 * package is on its way) and packagePath_ (a finished package exists). A disabled Send button
 * marks a transfer in progress.
 */
#include "editor/shell/frm_bug.h"

#include "editor/project/editor_paths.h"
#include "editor/shell/file_utilities.h"
#include "editor/shell/frm_help_comment.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/translate_form.h"
#include "editor/shell/window_utilities.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/base/user_folders.h"
#include "engine/io/data_package.h"
#include "engine/session/logs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace tk {

namespace {

const QString ErrorTitle = QStringLiteral("Error");
const QString NotApplicable = QStringLiteral("Not Applicable");
// Indexed like chkProblem and the Problems flags that Send fills, so the order here fixes the
// meaning of each index. The ticked captions are also sent as text in the report.
const char* const ProblemCaptions[BugProblemCount] = {
    "Error loading a project.", "Error testing a project.", "Error loading a specific map.",
    "Error testing a specific map.", "Visual glitch.", "Behaviour glitch.", "Other."};

// The index is the label's own number within "lblInfo", not its place in the layout, where 5, 6, 9
// and 8 follow 0.
QLabel* InfoLabel(int index, const char* text) {
    auto* label = Named(new QLabel(QString::fromLatin1(text)), "lblInfo", index);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// Entries are paths relative to the projects folder, and the whole path is compared: "System" is
// dropped, while "demo/system" stays.
QStringList BugProjectEntries(const QString& projectsFolder) {
    QStringList entries = FindFilesRecursive(projectsFolder, QStringLiteral("*"), true, QString());
    entries.removeIf([](const QString& entry) { return entry.compare(QStringLiteral("system"), Qt::CaseInsensitive) == 0; });
    return entries;
}

// Builds the form and sets its message, question and packing functions to the real ones; they are
// members called through this object, so they can be replaced after construction. The HttpPost is
// a child of the dialog and is deleted with it.
frmBug::frmBug(FeedbackServer server, QWidget* parent)
    : QDialog(parent), server_(std::move(server)), netBug(new HttpPost(this)) {
    setObjectName(QStringLiteral("frmBug"));
    setWindowTitle(QStringLiteral("Submit Project Bug"));
    showMessage = [this](QMessageBox::Icon icon, const QString& title, const QString& text) {
        ShowMessageBox(this, icon, title, text);
    };
    askOkCancel = [this](QMessageBox::Icon icon, const QString& title, const QString& text) {
        QMessageBox question(icon, title, text, QMessageBox::Ok | QMessageBox::Cancel, this);
        // The question lists file names, which must not be read as rich text.
        question.setTextFormat(Qt::PlainText);
        return question.exec() == QMessageBox::Ok;
    };
    listPackedFiles = PackProjectFiles;
    packProject = PackProject;
    txtUser = Named(new QLineEdit, "txtUser");
    txtPass = Named(new QLineEdit, "txtPass");
    txtPass->setEchoMode(QLineEdit::Password);
    txtEmail = Named(new QLineEdit, "txtEmail");
    lstProjects = Named(new QListWidget, "lstProjects");
    lstMaps = Named(new QListWidget, "lstMaps");
    txtObjects = Named(new QPlainTextEdit, "txtObjects");
    txtProblem = Named(new QPlainTextEdit, "txtProblem");
    chkSaves = Named(new QCheckBox(QStringLiteral("Include Saved Games")), "chkSaves");
    lblNet = Named(new QLabel(QStringLiteral("Waiting for user action.")), "lblNet");
    progress = Named(new QProgressBar, "progress");
    progress->setVisible(false);
    cmdSend = Named(new QPushButton(QStringLiteral("Send")), "cmdSend");
    cmdSend->setDefault(true);
    cmdCancel = Named(new QPushButton(QStringLiteral("Cancel")), "cmdCancel");

    auto* problems = new QVBoxLayout;
    problems->addWidget(InfoLabel(1, "Problem(s):"));
    for (int index = 0; index < BugProblemCount; ++index) {
        chkProblem[index] = Named(new QCheckBox(QString::fromLatin1(ProblemCaptions[index])), "chkProblem", index);
        problems->addWidget(chkProblem[index]);
    }
    problems->addStretch();
    auto* layout = new QGridLayout(this);
    layout->addWidget(InfoLabel(0, "This service connects to the Internet to submit your project.  You are required "
                                   "to register with our web-site's forum or provide us with an e-mail in case we "
                                   "need further information."),
                      0, 0, 1, 3);
    layout->addWidget(InfoLabel(5, "User:"), 1, 0);
    layout->addWidget(txtUser, 1, 1, 1, 2);
    layout->addWidget(InfoLabel(6, "Password:"), 2, 0);
    layout->addWidget(txtPass, 2, 1, 1, 2);
    layout->addWidget(InfoLabel(9, "OR"), 3, 1);
    layout->addWidget(InfoLabel(8, "E-Mail Address:"), 4, 0);
    layout->addWidget(txtEmail, 4, 1, 1, 2);
    // The check boxes span rows 5 to 10 of the first column, beside the lists and both text boxes.
    layout->addLayout(problems, 5, 0, 6, 1);
    layout->addWidget(InfoLabel(7, "Project of concern:"), 5, 1);
    layout->addWidget(lstProjects, 6, 1);
    layout->addWidget(InfoLabel(2, "Map or interface of concern (if any):"), 5, 2);
    layout->addWidget(lstMaps, 6, 2);
    layout->addWidget(InfoLabel(3, "Object names of concern (characters, etc..):"), 7, 1, 1, 2);
    layout->addWidget(txtObjects, 8, 1, 1, 2);
    layout->addWidget(InfoLabel(4, "Description of problem (please be very specific):"), 9, 1, 1, 2);
    layout->addWidget(txtProblem, 10, 1, 1, 2);
    layout->addWidget(chkSaves, 11, 0);
    layout->addWidget(lblNet, 11, 1, 1, 2);
    layout->addWidget(progress, 12, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSend);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, 13, 0, 1, 3);

    // itemClicked comes from the mouse only, not from setCurrentRow, which is why Load calls
    // ChooseProject itself.
    connect(lstProjects, &QListWidget::itemClicked, this, &frmBug::ChooseProject);
    connect(cmdSend, &QPushButton::clicked, this, &frmBug::Send);
    connect(cmdCancel, &QPushButton::clicked, this, &frmBug::reject);
    connect(netBug, &HttpPost::fileProgress, this, &frmBug::Progress);
    connect(netBug, &HttpPost::requestSent, this, [this] {
        lblNet->setText(QStringLiteral("Finished sending. Waiting for reply."));
    });
    connect(netBug, &HttpPost::answered, this, &frmBug::Answered);
    connect(netBug, &HttpPost::failed, this, &frmBug::Failed);
}

frmBug::~frmBug() = default;

// Must run before the dialog is shown, with MapOfConcern already set. It fills the project list
// and, when a project is open, selects it along with the map of concern.
void frmBug::Load() {
    TranslateForm(this);
    lstMaps->setEnabled(false);
    lstMaps->clear();
    ProjectListFolder.clear();
    const QString projects = GetProjectsFolder();
    lstProjects->clear();
    lstProjects->addItems(BugProjectEntries(projects));
    // Both paths are cleaned before the comparison, so "projects/demo/" and "projects/demo" count
    // as the same folder.
    const QString open = QDir::cleanPath(GameFolder);
    for (int row = 0; row < lstProjects->count() && !GameFolder.isEmpty(); ++row) {
        if (QDir::cleanPath(projects + QLatin1Char('/') + lstProjects->item(row)->text()) != open) continue;
        lstProjects->setCurrentRow(row);
        ChooseProject();
        break;
    }
    // Cleared only after ChooseProject has used it, so a project picked later starts at "Not
    // Applicable".
    MapOfConcern.clear();
}

// Empty when no project is selected, so callers check the selection first.
QString frmBug::ChosenFolder() const {
    const QListWidgetItem* chosen = lstProjects->currentItem();
    return chosen == nullptr ? QString() : GetProjectsFolder() + QLatin1Char('/') + chosen->text();
}

// Refills the map list for the selected project. Row 0 is "Not Applicable" and stays selected
// unless a map's file name equals MapOfConcern.
void frmBug::ChooseProject() {
    if (lstProjects->currentItem() == nullptr) return;
    lstMaps->clear();
    lstMaps->addItem(NotApplicable);
    lstMaps->setCurrentRow(0);
    for (const BugMapChoice& choice : BugMapChoices(ChosenFolder())) {
        lstMaps->addItem(choice.DisplayName);
        // The map was just appended, so its row is the count less one: the first map after "Not
        // Applicable" is row 1.
        if (choice.FileName == MapOfConcern) lstMaps->setCurrentRow(lstMaps->count() - 1);
    }
    lstMaps->setEnabled(true);
}

// Gathers the form into the fields that both rounds post. The password travels in its own field
// and is not put into the info text, while user, e-mail and project go into both.
std::vector<FormField> frmBug::Fields() const {
    BugInfo info;
    for (const QCheckBox* box : chkProblem)
        if (box->isChecked()) info.Problems << box->text();
    info.Version = BugInfoVersion(EditorVersionText());
    info.User = txtUser->text();
    info.Email = txtEmail->text();
    info.Project = lstProjects->currentItem() ? lstProjects->currentItem()->text() : QString();
    info.Description = txtProblem->toPlainText();
    info.Map = lstMaps->currentItem() ? lstMaps->currentItem()->text() : QString();
    info.Objects = txtObjects->toPlainText();
    return {{QStringLiteral("user"), info.User},         {QStringLiteral("pass"), txtPass->text()},
            {QStringLiteral("email"), info.Email},       {QStringLiteral("name"), info.Project},
            {QStringLiteral("version"), EditorVersionText()}, {QStringLiteral("info"), BugInfoText(info)}};
}

// Refuses incomplete input before anything is disabled or sent, so that each early return leaves
// the form as the user filled it.
void frmBug::Send() {
    BugFormInput input{txtUser->text(), txtPass->text(), txtEmail->text(), lstProjects->currentItem() != nullptr, {}};
    for (int index = 0; index < BugProblemCount; ++index) input.Problems[index] = chkProblem[index]->isChecked();
    if (const QString refusal = BugSendRefusal(input); !refusal.isEmpty()) {
        showMessage(QMessageBox::Information, ErrorTitle, refusal);
        return;
    }
    // Ticked problems that are not crashes need a confirmation and then a description; an empty
    // one stops here.
    if (AsksNonCrashQuestion(input.Problems)) {
        if (!askOkCancel(QMessageBox::Critical, QStringLiteral("Hmm..."),
                         QStringLiteral("Instead, please use the forums to report this problem if you would like a "
                                        "quicker response. Since this is not a crash, we have very little use in "
                                        "having your project to diagnose the problem.\r\n\r\nWere you asked to "
                                        "submit your project for this non-crash-based error?")))
            return;
        if (txtProblem->toPlainText().isEmpty()) {
            showMessage(QMessageBox::Information, ErrorTitle,
                        QStringLiteral("Since you are reporting a problem that is not simply an error, please "
                                       "elaborate. Simply type \"requested\" if you were truly requested to submit "
                                       "your project."));
            return;
        }
    }
    // From here until EndTransfer the disabled button blocks a second send and tells reject that
    // there is a transfer to cancel.
    cmdSend->setEnabled(false);
    if (sendingProject_)
        SendProject();
    else
        Verify();
}

// First round: the usual fields plus "check" set to 1, without the package. The answer arrives
// later in Answered.
void frmBug::Verify() {
    lblNet->setText(QStringLiteral("Connecting to %1.").arg(server_.Host));
    std::vector<FormField> fields = Fields();
    fields.push_back({QStringLiteral("check"), QStringLiteral("1")});
    // With this false, Progress ignores the byte counts of the small request and EndTransfer does
    // not treat it as an upload.
    uploading_ = false;
    netBug->Start(server_.PageUrl(BugReportPath), fields);
    // If Start has ended already, the text set in the meantime is kept rather than replaced by
    // "Verifying."
    if (netBug->Running()) lblNet->setText(QStringLiteral("Verifying."));
}

// Lists the files, asks for consent, then packs. True means that packagePath_ names an existing
// file; false means that nothing may be sent, and the label already says why.
bool frmBug::PackChosenProject() {
    PackRequest request{ChosenFolder(), true, chkSaves->isChecked(), true};
    try {
        const QStringList files = listPackedFiles ? listPackedFiles(request) : QStringList();
        // Asked before packing, with the list made from the same request that packProject gets.
        if (!askOkCancel(QMessageBox::Question, windowTitle(),
                         QStringLiteral("These files will be sent with your report:\n\n%1\n\nSend them?")
                             .arg(files.join(QLatin1Char('\n'))))) {
            lblNet->setText(QStringLiteral("Cancelled."));
            return false;
        }
        lblNet->setText(QStringLiteral("Building project file."));
        // Packing pumps events, so clicks still arrive; with Cancel disabled, reject does nothing
        // until the package is done.
        cmdCancel->setEnabled(false);
        progress->setVisible(true);
        progress->setValue(0);
        request.SetProgressMaximum = [this](float maximum) { progress->setRange(0, static_cast<int>(maximum)); };
        PackageReport report;
        report.progress = [this](float value) { progress->setValue(static_cast<int>(value)); };
        // Packing runs on this thread, so without this the window and its progress bar would not
        // repaint until the end.
        report.pumpEvents = [] { QCoreApplication::processEvents(); };
        const bool projectOpen = !GameFolder.isEmpty();
        // The log of the open project is closed while its files are packed; without an open
        // project it is left alone.
        if (projectOpen) CloseLog();
        // Reopens the log when the block is left, by success or by a throw; in the second case
        // this happens before the catch below shows its box.
        struct ReopenLog {
            bool open;
            ~ReopenLog() {
                if (open) OpenLog(GetGameUserFolder() + QStringLiteral("/maplog.txt"));
            }
        } reopen{projectOpen};
        // Thrown as an Error so that a missing packer takes the same route as a failed packing.
        if (!packProject) throw Error{-1, QStringLiteral("The project cannot be packed.")};
        packProject(report, request);
    } catch (const Error& error) {
        // Cancel must work again before the box and the return; the caller then hides the progress
        // bar through EndTransfer.
        cmdCancel->setEnabled(true);
        showMessage(QMessageBox::Critical, QStringLiteral("Compression Error"), error.text);
        lblNet->setText(QStringLiteral("Packing failed; nothing was sent."));
        return false;
    }
    cmdCancel->setEnabled(true);
    packagePath_ = PackageFilePath(request.Folder);
    // Nothing is sent from a package that is not there whole.
    if (!QFileInfo(packagePath_).isFile()) {
        packagePath_.clear();
        showMessage(QMessageBox::Critical, QStringLiteral("Compression Error"),
                    QStringLiteral("The project file was not written."));
        lblNet->setText(QStringLiteral("Packing failed; nothing was sent."));
        return false;
    }
    // The package now holds this project with or without its saves, so neither choice may change
    // until the upload has ended.
    lstProjects->setEnabled(false);
    chkSaves->setEnabled(false);
    return true;
}

// Second round: packs unless a package is ready, then posts the fields together with the file. A
// refused or failed packing ends the transfer here.
void frmBug::SendProject() {
    if (packagePath_.isEmpty() && !PackChosenProject()) {
        EndTransfer();
        return;
    }
    lblNet->setText(QStringLiteral("Re-connecting to send project."));
    packageLength_ = QFileInfo(packagePath_).size();
    const FormFile file{QStringLiteral("project"), QStringLiteral("data.qrc"), packagePath_};
    // Set before Start, so that whatever the transfer signals already counts as part of an upload.
    uploading_ = true;
    netBug->Start(server_.PageUrl(BugReportPath), Fields(), &file);
    if (!netBug->Running()) return;
    lblNet->setText(QStringLiteral("Sending header."));
    progress->setVisible(true);
    // The bar takes an int, so the range is capped at INT32_MAX. The extra 1 makes 999 bytes a
    // range of 0 to 1000, so the bar is not full when the last byte of the file is read, and it
    // keeps the range from becoming 0 to 0, which Qt shows as a busy bar.
    progress->setRange(0, static_cast<int>(std::min<int64_t>(packageLength_ + 1, INT32_MAX)));
    progress->setValue(0);
}

// Runs only for the upload. The value is capped like the range, while the label gets the uncapped
// counts.
void frmBug::Progress(int64_t read, int64_t length) {
    if (!uploading_) return;
    progress->setValue(static_cast<int>(std::min<int64_t>(read, INT32_MAX)));
    lblNet->setText(UploadStatusText(read, length));
}

// The first "OK" is permission to send the project and starts the second round at once. In the
// second round even "OK" is the final answer, shown to the user like a refusal.
void frmBug::Answered(const QString& answer) {
    if (answer == QStringLiteral("OK") && !sendingProject_) {
        sendingProject_ = true;
        // The account was verified, so its fields are locked to keep the second round's data the
        // same as the first's.
        txtUser->setEnabled(false);
        txtPass->setEnabled(false);
        txtEmail->setEnabled(false);
        SendProject();
        return;
    }
    lblNet->setText(QStringLiteral("Closed connection."));
    showMessage(QMessageBox::Warning, server_.AnswerTitle(), answer);
    EndTransfer();
}

// The box comes first and the clean-up after it, so Send stays disabled while the message is open.
void frmBug::Failed(int number, const QString& description) {
    showMessage(QMessageBox::Critical, NetworkErrorTitle, NetworkErrorText(number, description));
    lblNet->setText(QStringLiteral("Connection errored."));
    EndTransfer();
}

// The common end of each exchange, whether answered, failed, cancelled or stopped at packing. It
// drops the connection and frees the Send button; the package and the locked fields are reset only
// when an upload was under way.
void frmBug::EndTransfer() {
    netBug->Abort();
    cmdSend->setEnabled(true);
    progress->setVisible(false);
    // The password lives only as long as the exchange that sends it.
    txtPass->clear();
    // The package has done its work once an upload of it ended.
    if (uploading_ && !packagePath_.isEmpty()) {
        // The file is deleted before its path is cleared, and the empty path makes the next
        // SendProject pack anew.
        QFile::remove(packagePath_);
        packagePath_.clear();
        // The next report starts over: verified again, packed again.
        sendingProject_ = false;
        for (QWidget* control : std::initializer_list<QWidget*>{txtUser, txtPass, txtEmail, lstProjects, chkSaves})
            control->setEnabled(true);
    }
    // Reset last, because the test above depends on it.
    uploading_ = false;
}

// Qt also sends Esc and the window's close button here. While packing nothing happens; during a
// transfer the first call only cancels it and leaves the dialog open; otherwise the dialog closes.
void frmBug::reject() {
    if (!cmdCancel->isEnabled()) return;  // packing
    if (!cmdSend->isEnabled()) {
        lblNet->setText(QStringLiteral("Cancelled."));
        EndTransfer();
        return;
    }
    QDialog::reject();
}

void ShowBugReport(QWidget* owner, const QString& mapOfConcern) {
    FeedbackServer server = ReadFeedbackServer();
    // Tested before the move below empties the local copy; without a configured server no window
    // appears.
    if (!server.IsSet()) return;
    frmBug window(std::move(server), owner);
    // Load reads and then clears this, so it has to be set first.
    window.MapOfConcern = mapOfConcern;
    window.Load();
    window.exec();
}

// Without a configured server the openers are left as they were. The setting is read when this
// runs, and ShowBugReport reads it again on each opening.
void AddFeedbackOpeners(MainWindowOpeners& openers) {
    if (!ReadFeedbackServer().IsSet()) return;
    // Wrapped in a lambda because the opener is called with an owner alone, while ShowBugReport
    // also takes a map.
    openers.bugReport = [](QWidget* owner) { ShowBugReport(owner); };
    openers.feedback = ShowFeedbackForm;
}

}  // namespace tk
