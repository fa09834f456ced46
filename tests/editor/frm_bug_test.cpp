// The bug report window: its lists and its two posts against a loopback
// server.

#include "editor/shell/frm_bug.h"

#include "editor/shell/http_post.h"

#include "editor/project/editor_paths.h"
#include "editor/project/editor_state.h"
#include "editor_test_support.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/io/data_package.h"
#include "engine/io/ini.h"
#include "engine/session/logs.h"
#include "loopback_server.h"
#include "program_support.h"
#include "support/project_fixture.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tk {
namespace {

using Shown = test::ShownBox;

// Rows come out in display order, so comparing the result with a list checks the sorting as well
// as the content.
QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
    return texts;
}

// Each test gets its own home with three projects, Arena, Quest and system/Inner, of which Quest
// is the open one. Window builds the form with its boxes and its packing replaced by recorders,
// Fill enters a report that passes the form's own checks, and a test then clicks Send and compares
// shown_, asked_, packed_ and the requests the loopback server received.
class BugReport : public test::TemporaryHome {
protected:
    void SetUp() override {
        test::TemporaryHome::SetUp();
        // Globals left by an earlier test are cleared before the project paths are worked out and
        // GameFolder is set.
        Restore();
        projects_ = GetProjectsFolder();
        quest_ = projects_ + QStringLiteral("/Quest");
        test::WriteFixtureFile(quest_ + QStringLiteral("/INTRO.qst"), test::StateFileBytes());
        test::WriteFixtureFile(quest_ + QStringLiteral("/Town.qmp"), test::MapFileBytes(QStringLiteral("Town"), {}, QStringLiteral("Old Town")));
        test::WriteFixtureFile(quest_ + QStringLiteral("/Cave.qmp"), test::MapFileBytes(QStringLiteral("Cave"), {}, QStringLiteral("Dark Cave")));
        // The title "Copy" is not among the titles the loading test expects, which is how leaving
        // out test copies is checked.
        test::WriteFixtureFile(quest_ + QStringLiteral("/test~Cave.qmp"), test::MapFileBytes(QStringLiteral("test~Cave"), {}, QStringLiteral("Copy")));
        // Three bytes do not make a readable map. The file must neither stop the list from loading
        // nor appear in it.
        test::WriteFixtureFile(quest_ + QStringLiteral("/Broken.qmp"), {1, 2, 3});
        // A second kind of file that shares the map list. Its title is expected after those of the
        // .qmp files.
        test::WriteFixtureFile(quest_ + QStringLiteral("/Hud.qui"), test::MapFileBytes(QStringLiteral("Hud"), {}, QStringLiteral("Status Bar")));
        // This folder has no INTRO.qst and lies one level deeper, yet it is expected as
        // "system/Inner" in the project list.
        test::WriteFixtureFile(projects_ + QStringLiteral("/system/Inner/x.txt"), {1});
        test::WriteFixtureFile(projects_ + QStringLiteral("/Arena/INTRO.qst"), test::StateFileBytes());
        GameFolder = quest_;
    }
    void TearDown() override {
        // The reverse of SetUp: the log is closed and the globals are reset before the base class
        // takes its turn.
        Restore();
        test::TemporaryHome::TearDown();
    }
    static void Restore() {
        EditorStateGlobals::Reset();
        SettingsGlobals::Reset();
        // A value left here would preselect a project in the next window that is loaded.
        ProjectListFolder.clear();
        CloseLog();
    }

    // The window on the server, its boxes recorded and answered with OK,
    // packing faked by a package of the given bytes.
    std::unique_ptr<frmBug> Window(const QString& address, const QByteArray& package = QByteArray(5000, 0)) {
        // The server has to be configured first, because the window is constructed from what
        // ReadFeedbackServer returns. The name "Maker" comes back in the title "Maker Says".
        test::LoopbackServer::ConfigureServer(address, QStringLiteral("Maker"));
        auto window = std::make_unique<frmBug>(ReadFeedbackServer());
        // Recording in place of a real box keeps the test from blocking in a modal loop. The hooks
        // point into the fixture, so the window must not outlive it.
        window->showMessage = [this](QMessageBox::Icon icon, const QString& title, const QString& text) {
            shown_.push_back({icon, title, text});
        };
        window->askOkCancel = [this](QMessageBox::Icon icon, const QString& title, const QString& text) {
            asked_.push_back({icon, title, text});
            // The member is read when the question is asked, so a test can change the answer
            // between two clicks on the same window.
            return answer_;
        };
        window->listPackedFiles = [](PackRequest& request) {
            // These paths are what the consent question displays. They are just text here, and
            // log.txt is not created by the fixture.
            return QStringList{request.Folder + QStringLiteral("/INTRO.qst"), request.Folder + QStringLiteral("/log.txt")};
        };
        // The package bytes are captured by value because this runs long after Window has
        // returned. The request is recorded before the file is written, so packed_ counts
        // attempts.
        window->packProject = [this, package](const PackageReport&, PackRequest& request) {
            packed_.push_back(request);
            QFile file(PackageFilePath(request.Folder));
            // A failing ASSERT returns from this lambda alone; the test body goes on, with the
            // failure recorded.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(package);
        };
        // Loading comes after the hooks are in place, so a box raised while the lists are filled
        // is recorded too.
        window->Load();
        window->show();
        return window;
    }
    // A report by e-mail of an error loading a project.
    static void Fill(frmBug& window) {
        window.txtEmail->setText(QStringLiteral("me@example.org"));
        // Box 0 is one of the errors, which spares the report the extra question. Box 4 is not,
        // and on its own it raises that question.
        window.chkProblem[0]->setChecked(true);
        window.chkProblem[4]->setChecked(true);
        window.txtProblem->setPlainText(QStringLiteral("Crashes on load."));
        window.txtObjects->setPlainText(QStringLiteral("Character Bob"));
    }

    QString projects_;
    QString quest_;
    // Message boxes in the order they appeared, with icon, title and text.
    std::vector<Shown> shown_;
    // OK/Cancel questions, kept apart from shown_ so that a test can tell being asked from being
    // told.
    std::vector<Shown> asked_;
    // Copies of the requests handed to the packing hook. An empty list means that the exchange
    // ended before packing.
    std::vector<PackRequest> packed_;
    // The reply to each question: true for OK, false for Cancel.
    bool answer_ = true;
};

// The window is built by hand here, not by Window, because MapOfConcern and ProjectListFolder must
// be set before Load reads them.
TEST_F(BugReport, LoadingListsTheProjectsAndTheOpenProjectsMapsWithoutTestCopies) {
    test::WriteFixtureFile(quest_ + QStringLiteral("/Zone.qmp"), test::MapFileBytes(QStringLiteral("Zone"), {}, QStringLiteral("Zone Map")));
    test::LoopbackServer::ConfigureServer(QStringLiteral("http://127.0.0.1:1"), {});
    frmBug window(ReadFeedbackServer());
    // The map of concern is given by its file name, Hud, while the list shows the title, Status
    // Bar. Load has to match one to the other.
    window.MapOfConcern = QStringLiteral("Hud");
    // The leading slash belongs to the stored value; the row it selects is plain "Quest".
    ProjectListFolder = QStringLiteral("/Quest");
    window.Load();
    EXPECT_EQ(Texts(window.lstProjects), (QStringList{QStringLiteral("Arena"), QStringLiteral("Quest"),
                                                      QStringLiteral("system/Inner")}));
    // An ASSERT, since the next line would dereference a null item if no project had been
    // selected.
    ASSERT_NE(window.lstProjects->currentItem(), nullptr);
    EXPECT_EQ(window.lstProjects->currentItem()->text(), QStringLiteral("Quest"));
    // "Not Applicable" stands first, then the maps by title, then the .qui file. Neither "Copy"
    // nor an entry for Broken is present.
    EXPECT_EQ(Texts(window.lstMaps), (QStringList{QStringLiteral("Not Applicable"), QStringLiteral("Dark Cave"),
                                                  QStringLiteral("Old Town"), QStringLiteral("Zone Map"),
                                                  QStringLiteral("Status Bar")}));
    EXPECT_EQ(window.lstMaps->currentItem()->text(), QStringLiteral("Status Bar")) << "the map of concern";
    EXPECT_TRUE(window.lstMaps->isEnabled());
    // Load uses the value up, so a later load does not select the same map again.
    EXPECT_TRUE(window.MapOfConcern.isEmpty());

    window.lstProjects->setCurrentRow(0);
    // QListWidget does not emit itemClicked when the row is changed from code, so the signal is
    // sent by hand to stand for the user's click.
    emit window.lstProjects->itemClicked(window.lstProjects->item(0));
    // Arena holds no map files, so the fixed first row is all that remains, and it becomes the
    // selected one.
    EXPECT_EQ(Texts(window.lstMaps), QStringList{QStringLiteral("Not Applicable")});
    EXPECT_EQ(window.lstMaps->currentRow(), 0);
}

// The whole exchange: the form goes out with a check field, the answer "OK" leads to the question
// and the packing, and the same form goes out again with the package in place of the check field.
TEST_F(BugReport, AnAcceptedFormIsFollowedByTheProjectAndThePackageIsRemovedAfterwards) {
    QByteArray package(5000, 0);
    // Since 7 is odd, the pattern runs through all 256 byte values, starting 3, 10, 17. Zeros and
    // line ends are therefore in the upload, and any change to them in transit would show.
    for (int i = 0; i < package.size(); ++i) package[i] = static_cast<char>(i * 7 + 3);
    // The answers are given in this order, "OK" to the check and the text to the upload.
    test::LoopbackServer server({"OK", "Received, thank you."});
    auto window = Window(server.Address(), package);
    window->txtUser->setText(QStringLiteral("bob"));
    window->txtPass->setText(QStringLiteral("s3cret-Pa55"));
    // This box becomes "Error testing a project." in the report and counts as an error, so the
    // consent question is the only one asked.
    window->chkProblem[1]->setChecked(true);
    window->txtProblem->setPlainText(QStringLiteral("Crashes when testing."));
    // Row 0 is "Not Applicable" and row 1 "Dark Cave", so row 2 is the "Old Town" expected in the
    // report.
    window->lstMaps->setCurrentRow(2);
    window->chkSaves->setChecked(true);
    window->cmdSend->click();
    // The posts run in the event loop after click has returned. The box with the second answer is
    // the only one in this test, so its arrival marks the end of the exchange.
    ASSERT_TRUE(test::WaitFor([&] { return !shown_.empty(); }));

    // Both requests are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(server.Requests().size(), 2u);
    const test::MultipartRequest first = test::SplitMultipart(server.Requests()[0]);
    const test::MultipartRequest second = test::SplitMultipart(server.Requests()[1]);
    EXPECT_TRUE(first.Head.startsWith("POST /client/bug.php HTTP/1.1\r\n"));
    EXPECT_EQ(test::DeclaredLength(first.Head), first.Body.size());
    EXPECT_EQ(test::DeclaredLength(second.Head), second.Body.size());
    // Headings and values are separated by CR LF, and a blank line closes each section. The empty
    // Objects field keeps its heading, followed by an empty value.
    const QByteArray info = "Problem(s):\r\nError testing a project.\r\n\r\nVersion:\r\n" +
                            BugInfoVersion(EditorVersionText()).toUtf8() +
                            "\r\n\r\nUser:\r\nbob\r\n\r\nProject:\r\nQuest\r\n\r\nDescription:\r\nCrashes when "
                            "testing.\r\n\r\nMap:\r\nOld Town\r\n\r\nObjects:\r\n\r\n\r\n";
    // The order counts, as parts are compared by position. The unused e-mail field is still sent,
    // empty.
    const std::vector<std::pair<QByteArray, QByteArray>> fields = {
        {"user", "bob"}, {"pass", "s3cret-Pa55"}, {"email", ""}, {"name", "Quest"},
        {"version", EditorVersionText().toUtf8()}, {"info", info}};
    ASSERT_EQ(first.Parts.size(), 7u);
    ASSERT_EQ(second.Parts.size(), 7u);
    for (size_t i = 0; i < fields.size(); ++i) {
        const QByteArray head = "Content-Disposition: form-data; name=\"" + fields[i].first + "\"";
        EXPECT_EQ(first.Parts[i].Head, head);
        EXPECT_EQ(first.Parts[i].Body, fields[i].second) << fields[i].first.toStdString();
        EXPECT_EQ(second.Parts[i].Head, head);
        EXPECT_EQ(second.Parts[i].Body, fields[i].second) << fields[i].first.toStdString();
    }
    EXPECT_EQ(first.Parts[6].Head, "Content-Disposition: form-data; name=\"check\"");
    EXPECT_EQ(first.Parts[6].Body, "1");
    // The file part replaces the check part at the same position. Its whole head is compared, so
    // the disposition, the file name and the order of the header lines are all fixed here.
    EXPECT_EQ(second.Parts[6].Head, "Content-Disposition: attachment; name=\"project\"; filename=\"data.qrc\"\r\n"
                                    "Content-Transfer-Encoding: binary\r\n"
                                    "Content-Type: application/x-msdownload");
    EXPECT_EQ(second.Parts[6].Body, package);

    ASSERT_EQ(packed_.size(), 1u);
    EXPECT_EQ(packed_[0].Folder, quest_);
    EXPECT_TRUE(packed_[0].IncludeUserFiles);
    // This follows from ticking chkSaves above.
    EXPECT_TRUE(packed_[0].IncludeSavedGames);
    EXPECT_TRUE(packed_[0].KeepTestCopies);
    ASSERT_EQ(asked_.size(), 1u) << "the files are shown before they are sent";
    // The question names the files by their full paths, as the listing hook returned them.
    EXPECT_TRUE(asked_[0].Text.contains(quest_ + QStringLiteral("/log.txt")));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Title, QStringLiteral("Maker Says"));
    EXPECT_EQ(shown_[0].Text, QStringLiteral("Received, thank you."));

    EXPECT_FALSE(QFile::exists(PackageFilePath(quest_))) << "no package left in the project";
    // The password is cleared from the form once it has been used.
    EXPECT_TRUE(window->txtPass->text().isEmpty());
    EXPECT_TRUE(window->cmdSend->isEnabled());
    // The password was sent, and is nowhere on disk.
    QDirIterator files(Home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // Every file under the test's home is read, hidden ones and subfolders included, so settings,
    // logs and project files are all covered.
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("s3cret-Pa55")) << file.fileName().toStdString();
    }
}

// Four ways for the exchange to stop after the first post. Each must leave exactly one request, no
// package on disk and a Send button that works again.
TEST_F(BugReport, NothingIsUploadedUnlessTheFormIsAcceptedPackedAndAgreedTo) {
    struct Case {
        const char* name;
        QByteArray answer;
        bool consent;
        bool packingFails;
        // How often the packing hook is expected to run. It is 1 for the packing failure, because
        // the hook records the request before it throws.
        size_t packs;
        // The title of the single box expected. An empty title means no box at all, with the
        // outcome shown in lblNet.
        QString title;
    };
    // The answer is compared exactly, with no trimming: "OK" and a line end is treated like any
    // other refusal.
    for (const Case& c : {Case{"OK and a line end is no acceptance", "OK\r\n", true, false, 0, "Maker Says"},
                          Case{"a refusal", "Wrong password.", true, false, 0, "Maker Says"},
                          Case{"the files refused", "OK", false, false, 0, {}},
                          Case{"a packing failure", "OK", true, true, 1, "Compression Error"}}) {
        // The cases share one fixture, so the records of the last case must go before the next
        // begins.
        shown_.clear();
        asked_.clear();
        packed_.clear();
        answer_ = c.consent;
        // The second answer stands ready so that an unwanted upload would be served and then
        // counted, which fails the request check below.
        test::LoopbackServer server({c.answer, "Received."});
        auto window = Window(server.Address());
        if (c.packingFails)
            window->packProject = [this](const PackageReport&, PackRequest& request) {
                packed_.push_back(request);
                // The exception must be caught by the window and turned into the "Compression
                // Error" box.
                throw Error(-1, QStringLiteral("The disk is full."));
            };
        Fill(*window);
        window->cmdSend->click();
        // The wait is for the button, not for a box, because the case of refused files shows none.
        ASSERT_TRUE(test::WaitFor([&] { return window->cmdSend->isEnabled(); })) << c.name;
        EXPECT_EQ(server.Requests().size(), 1u) << c.name;
        EXPECT_EQ(packed_.size(), c.packs) << c.name;
        if (c.title.isEmpty()) {
            EXPECT_TRUE(shown_.empty()) << c.name;
            EXPECT_EQ(window->lblNet->text(), QStringLiteral("Cancelled.")) << c.name;
        } else {
            ASSERT_EQ(shown_.size(), 1u) << c.name;
            EXPECT_EQ(shown_[0].Title, c.title) << c.name;
            if (c.title == QStringLiteral("Maker Says")) {
                // A refusal is shown word for word, including the line end in the first case.
                EXPECT_EQ(shown_[0].Text, QString::fromUtf8(c.answer));
            }
        }
        EXPECT_FALSE(QFile::exists(PackageFilePath(quest_))) << c.name;
    }
}

// Successive clicks on one window, each getting one check further: the question, the missing
// description, the post itself, and finally the login check.
TEST_F(BugReport, ANonCrashReportIsQuestionedAndNeedsADescription) {
    test::LoopbackServer server({"Nope"});
    auto window = Window(server.Address());
    window->txtEmail->setText(QStringLiteral("me@example.org"));
    // Only a box that is not an error is ticked, which is what brings up the "Hmm..." question.
    window->chkProblem[4]->setChecked(true);
    answer_ = false;
    window->cmdSend->click();
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].Title, QStringLiteral("Hmm..."));
    EXPECT_EQ(asked_[0].Icon, QMessageBox::Critical);
    EXPECT_TRUE(window->cmdSend->isEnabled()) << "Cancel stops";
    answer_ = true;
    // With the question answered by OK, the empty description is the next obstacle, and it is
    // reported by a message box.
    window->cmdSend->click();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_[0].Text.startsWith(QStringLiteral("Since you are reporting a problem that is not simply")));
    window->chkProblem[0]->setChecked(true);
    window->cmdSend->click();
    // Two questions came from the two earlier clicks, and this click added none. The description
    // is still empty, so an error report is accepted without one.
    EXPECT_EQ(asked_.size(), 2u) << "with an error ticked nothing is asked";
    ASSERT_TRUE(test::WaitFor([&] { return window->cmdSend->isEnabled(); }));
    EXPECT_EQ(server.Requests().size(), 1u);

    // A refused check is shown before any connection.
    window->txtUser->setText(QStringLiteral("bob"));
    // Drops the boxes of the earlier clicks, among them the server's "Nope", so that the next box
    // can be counted alone.
    shown_.clear();
    // A user name is now given without a password. The e-mail address is still filled in but does
    // not make up for it.
    window->cmdSend->click();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Title, QStringLiteral("Error"));
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(BugReport, TheRealPackingSendsTheProjectsPackage) {
    test::LoopbackServer server({"OK", "Received."});
    auto window = Window(server.Address());
    // The real listing and packing functions take the place of the fakes, so this test covers the
    // way from the project folder to the upload.
    window->listPackedFiles = PackProjectFiles;
    window->packProject = PackProject;
    Fill(*window);
    window->cmdSend->click();
    // The second request reaches the server before the window has dealt with the answer, so the
    // button is awaited as well before the clean-up is checked.
    ASSERT_TRUE(test::WaitFor([&] { return server.Requests().size() == 2 && window->cmdSend->isEnabled(); }));
    const test::MultipartRequest second = test::SplitMultipart(server.Requests()[1]);
    ASSERT_EQ(second.Parts.size(), 7u);
    // The packed size depends on the project's contents, so only a lower bound is set.
    EXPECT_GT(second.Parts[6].Body.size(), 100);
    EXPECT_TRUE(asked_.at(0).Text.contains(QStringLiteral("INTRO.qst")));
    EXPECT_FALSE(QFile::exists(PackageFilePath(quest_)));
}

// HttpPost is used directly, without the window, to watch how it reads the file.
TEST_F(BugReport, ThePackageIsReadForSendingInChunksOf4096Bytes) {
    struct Case {
        int size;
        std::vector<int64_t> reads;
    };
    // The signal carries the running total, not the chunk size. For 10000 bytes the steps are
    // 4096, 8192 and 10000, the last chunk being 1808 bytes; exactly 4096 bytes give one signal
    // and no further one for an empty read.
    for (const Case& c : {Case{5000, {4096, 5000}}, Case{4096, {4096}}, Case{10000, {4096, 8192, 10000}}}) {
        test::LoopbackServer server({"Received."});
        const QString path = Home() + QStringLiteral("/package.bin");
        test::WriteFixtureFile(path, Bytes(c.size, 0x5A));
        HttpPost post;
        std::vector<int64_t> reads;
        QString answer;
        QObject::connect(&post, &HttpPost::fileProgress, [&](int64_t read, int64_t length) {
            EXPECT_EQ(length, c.size);
            reads.push_back(read);
        });
        QObject::connect(&post, &HttpPost::answered, [&](const QString& body) { answer = body; });
        const FormFile file{QStringLiteral("project"), QStringLiteral("data.qrc"), path};
        // The FormFile is passed by pointer. It is declared outside the wait below, so it lives
        // until the exchange is over.
        post.Start(QUrl(server.Address() + BugReportPath), {{QStringLiteral("user"), QStringLiteral("bob")}}, &file);
        ASSERT_TRUE(test::WaitFor([&] { return !answer.isEmpty(); })) << c.size;
        EXPECT_EQ(reads, c.reads) << c.size;
        EXPECT_EQ(test::SplitMultipart(server.Requests().at(0)).Value("project"), QByteArray(c.size, 0x5A));
    }
}

// The failure must end in the same idle state as an answer does, with Send enabled so that the
// user can try again.
TEST_F(BugReport, ARefusedConnectionEndsTheExchange) {
    auto window = Window(test::LoopbackServer::RefusingAddress());
    Fill(*window);
    window->cmdSend->click();
    ASSERT_TRUE(test::WaitFor([&] { return !shown_.empty(); }));
    EXPECT_EQ(shown_[0].Title, QStringLiteral("Network Error"));
    EXPECT_EQ(window->lblNet->text(), QStringLiteral("Connection errored."));
    EXPECT_TRUE(window->cmdSend->isEnabled());
}

// The program: the crash question of start-up opens the report on the
// crashed project, and the Help items show only with a server.
class BugReportProgram : public test::ProgramTest {
protected:
    TessarkProgram& Program(bool answerYes) {
        program_ = test::RecordedProgram(boxes_);
        // The hook installed by RecordedProgram is captured before it is overwritten and runs
        // first. The askYesNo set after it therefore has the last word, and the other recorded
        // services stay in place.
        program_->adjustServices = [this, recorded = program_->adjustServices, answerYes](StartupServices& services) {
            recorded(services);
            services.askYesNo = [this, answerYes](const QString& title, const QString&) {
                // Just the title is kept, as the test recognises the crash question by it.
                boxes_.push_back({title, {}});
                return answerYes;
            };
        };
        return *program_;
    }
    std::vector<test::RecordedBox> boxes_;
};

TEST_F(BugReportProgram, TheCrashQuestionOpensTheReportOnTheCrashedProjectOnlyWithAServer) {
    const QString crashed = GetProjectsFolder() + QStringLiteral("/Quest");
    test::WriteFixtureFile(crashed + QStringLiteral("/INTRO.qst"), test::StateFileBytes());
    // The project's folder under the Crash key is what makes the next start ask its question.
    ASSERT_TRUE(WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Crash"), crashed));
    {
        // The question would be answered with Yes here, so a missing server is what keeps the
        // report from opening.
        TessarkProgram& program = Program(true);
        ASSERT_TRUE(program.Start());
        for (const test::RecordedBox& box : boxes_) EXPECT_NE(box.title, QStringLiteral("Wow")) << "no server";
        EXPECT_FALSE(program.Window()->mnuHelpBug->isVisible());
        EXPECT_FALSE(program.Window()->mnuHelpContact->isVisible());
    }
    // The fixture is restarted by hand to get a second start within one test, and the Crash entry
    // is then written anew.
    TearDown();
    SetUp();
    ASSERT_TRUE(WriteIniString(EditorSettingsFile(), QStringLiteral("Editor"), QStringLiteral("Crash"), crashed));
    test::LoopbackServer::ConfigureServer(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("Maker"));
    QString chosen;
    // Registered before Start, because the report runs as a modal dialog inside Start, which does
    // not return until Cancel is clicked here.
    test::OnModal<frmBug>([&chosen](frmBug* report) {
        if (report->lstProjects->currentItem()) chosen = report->lstProjects->currentItem()->text();
        report->cmdCancel->click();
    });
    TessarkProgram& program = Program(true);
    ASSERT_TRUE(program.Start());
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_.front().title, QStringLiteral("Wow"));
    EXPECT_EQ(chosen, QStringLiteral("Quest"));
    EXPECT_TRUE(GameFolder.isEmpty()) << "set back after the report";
    EXPECT_TRUE(program.Window()->mnuHelpBug->isVisible());
    EXPECT_TRUE(program.Window()->mnuHelpContact->isVisible());
}

}  // namespace
}  // namespace tk
