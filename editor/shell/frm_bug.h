#pragma once

// The bug report: a form about one project posted to the feedback server's
// "/client/bug.php"; once the server accepts it ("OK"), the project packed
// into its data package with the user's logs and settings, shown to the
// user first and sent only with consent, in a second post. The package is
// removed from the project folder when the exchange ends.

#include "editor/project/bug_report.h"
#include "editor/project/editor_addresses.h"
#include "editor/project/project_packing.h"
#include "editor/shell/http_post.h"

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tk {

struct MainWindowOpeners;

// The projects below the folder, by their paths relative to it, leaving out
// the top folder "system" (in any case).
QStringList BugProjectEntries(const QString& projectsFolder);

class frmBug : public QDialog {
    Q_OBJECT

public:
    explicit frmBug(FeedbackServer server, QWidget* parent = nullptr);
    ~frmBug() override;

    // The map or interface (file name without extension) to preselect; set
    // before Load, emptied by it.
    QString MapOfConcern;
    // Fills the lists and selects the project of GameFolder.
    void Load();

    // The message boxes (default: owned by the window).
    std::function<void(QMessageBox::Icon icon, const QString& title, const QString& text)> showMessage;
    std::function<bool(QMessageBox::Icon icon, const QString& title, const QString& text)> askOkCancel;
    // The project's packing (PackProjectFiles and PackProject by default).
    std::function<QStringList(PackRequest& request)> listPackedFiles;
    std::function<void(const PackageReport& report, PackRequest& request)> packProject;

    QLineEdit* txtUser;
    QLineEdit* txtPass;
    QLineEdit* txtEmail;
    QListWidget* lstProjects;
    std::array<QCheckBox*, BugProblemCount> chkProblem;
    QListWidget* lstMaps;
    QPlainTextEdit* txtObjects;
    QPlainTextEdit* txtProblem;
    QCheckBox* chkSaves;
    QLabel* lblNet;
    QProgressBar* progress;
    QPushButton* cmdSend;
    QPushButton* cmdCancel;

    // The package being sent, or empty.
    const QString& PackagePath() const { return packagePath_; }

public slots:
    void reject() override;

private:
    void ChooseProject();
    void Send();
    void Verify();
    void SendProject();
    bool PackChosenProject();
    void Answered(const QString& answer);
    void Failed(int number, const QString& description);
    void Progress(int64_t read, int64_t length);
    void EndTransfer();
    QString ChosenFolder() const;
    std::vector<FormField> Fields() const;

    FeedbackServer server_;
    HttpPost* netBug;
    QString packagePath_;
    int64_t packageLength_ = 0;
    bool sendingProject_ = false;
    bool uploading_ = false;
};

// Help > Submit Bug, the crash questions: the report on GameFolder, modal.
// Nothing when no server is set.
void ShowBugReport(QWidget* owner, const QString& mapOfConcern = {});

// The bug report's and the feedback form's openers, installed only when
// the feedback server is set (their menu items stay hidden otherwise).
void AddFeedbackOpeners(MainWindowOpeners& openers);

}  // namespace tk
