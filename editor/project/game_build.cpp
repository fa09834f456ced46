/*
 * Builds a game from a project into an output folder, either as one installer bundle or as loose
 * files. BuildGame refuses the project folder itself, clears the results of an earlier build, has
 * the request's pack function make the data package in the project folder, and then hands over to
 * one of two writers that use the package up. RunStep turns a failure inside a stage into that
 * stage's message, while a cancellation keeps its own number. On an Error the package is deleted
 * and a newly made, empty output folder is removed.
 */
#include "editor/project/game_build.h"

#include "editor/project/file_copies.h"
#include "engine/base/error.h"
#include "engine/base/shared.h"
#include "engine/io/atomic_file.h"
#include "engine/io/data_package.h"
#include "engine/io/project_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <limits>
#include <memory>

namespace tk {

namespace {

QString& EngineFolderOverride() {
    static QString folder;
    return folder;
}

const QString PleaseReport = QStringLiteral(" Please report this problem.");

QString MissingProgram(const QString& name) {
    return QStringLiteral("Could not read from \"%1\". Please make sure you installed Qel properly. If this problem "
                          "persists, please report it.")
        .arg(name);
}

// Runs the step; any failure inside it becomes the step's message.
template <typename Step>
auto RunStep(const QString& message, Step step) {
    try {
        return step();
    } catch (const Error& error) {
        // A cancellation must reach the caller with its number intact, so that it is not reported
        // as a failed step. The inner text of other errors is dropped.
        if (error.number == BuildCancelled) throw;
        throw Error(-1, message);
    }
}

// The whole file; a missing, unreadable or empty file raises.
Bytes ReadNonEmpty(const QString& path) {
    Bytes bytes = ReadFileBytes(path);
    if (bytes.empty()) Fail(QStringLiteral("\"%1\" is empty.").arg(path));
    return bytes;
}

// Four bytes, lowest first: 300 gives 44, 1, 0, 0. A length beyond 32 bits would lose its upper
// part, so it raises instead.
void AppendLength(Bytes& bytes, size_t length) {
    if (length > std::numeric_limits<uint32_t>::max()) Fail(QStringLiteral("A block is too long."));
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(length >> shift));
}

void WriteBlock(AtomicFile& file, std::span<const uint8_t> block) {
    Bytes length;
    AppendLength(length, block.size());
    file.Write(length);
    file.Write(block);
}

// The path with its deepest existing folder resolved through links.
QString ResolvedPath(const QString& path) {
    // canonicalFilePath() gives nothing for a path that does not exist, so the missing tail is set
    // aside, the existing part resolved and the tail put back. With "/tmp/l" linking to "/data",
    // "/tmp/l/new/out" becomes "/data/new/out". The climb stops at the root, whose path() is
    // itself.
    QString existing = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    QStringList rest;
    while (!QFileInfo::exists(existing) && QFileInfo(existing).path() != existing) {
        rest.prepend(QFileInfo(existing).fileName());
        existing = QFileInfo(existing).path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    rest.prepend(canonical.isEmpty() ? existing : canonical);
    // Joining onto the root "/" gives a doubled slash, which cleanPath() removes.
    return QDir::cleanPath(rest.join(QLatin1Char('/')));
}

// The bundle is the setup program's bytes, the mark "Qel", and then four blocks with a length in
// front: player files, game data, icon, closing text. This order is the format, so a change here
// needs the same change in whatever reads it.
void WriteInstallerBundle(const GameBuildRequest& request, const QString& output) {
    const QString package = PackageFilePath(request.projectFolder);
    const QString name = InstallerBundleName(request.gameName);
    const QString path = QDir(output).filePath(name);
    auto bundle = RunStep(QStringLiteral("Could not create \"%1\". Please make sure to pick a valid folder where "
                                         "you have write access.")
                              .arg(name),
                          [&] { return std::make_unique<AtomicFile>(path, AtomicLinks::Replace); });
    const QString setup = QDir(request.engineFolder).filePath(SetupProgramName);
    RunStep(MissingProgram(SetupProgramName), [&] {
        bundle->Write(ReadNonEmpty(setup));
        // The length 3 leaves out the literal's closing zero.
        bundle->Write(std::span(reinterpret_cast<const uint8_t*>("Qel"), 3));
    });
    // The player files block: per file its name and its bytes, the program first.
    Bytes players;
    for (const BuildFile& file : PlayerBuildFiles(request.engineFolder, request.gameName)) {
        // The entry carries the source's file name, not file.target, so the program is stored as
        // "pellmor" whatever the game is called.
        const QString source = QFileInfo(file.source).fileName();
        RunStep(MissingProgram(source), [&] {
            const QByteArray name = source.toUtf8();
            const Bytes bytes = ReadNonEmpty(file.source);
            // Counts UTF-8 bytes, not characters.
            AppendLength(players, static_cast<size_t>(name.size()));
            players.insert(players.end(), name.begin(), name.end());
            AppendLength(players, bytes.size());
            players.insert(players.end(), bytes.begin(), bytes.end());
        });
    }
    // The block's length stands before its content, so the entries are first collected in memory.
    RunStep(MissingProgram(QStringLiteral("pellmor")), [&] { WriteBlock(*bundle, players); });
    RunStep(QStringLiteral("Could not read generated game data.") + PleaseReport,
            [&] { WriteBlock(*bundle, ReadNonEmpty(package)); });
    RunStep(QStringLiteral("Could not read generated icon.") + PleaseReport, [&] {
        // Without an icon an empty block is still written, four zero bytes, so that the closing
        // text stays the fourth block.
        WriteBlock(*bundle, request.hasIcon ? ReadNonEmpty(ProjectFilePath(request.projectFolder,
                                                                           QStringLiteral("icon.ico")))
                                            : Bytes());
    });
    RunStep(QStringLiteral("Could not finish up file.") + PleaseReport, [&] {
        WriteBlock(*bundle, InstallerClosingText(request.gameName));
        bundle->Commit();
        // The setup program runs as the bundle itself.
        QFile(path).setPermissions(QFile(path).permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    });
    RunStep(QStringLiteral("Could not delete temporary files.") + PleaseReport, [&] {
        // The path given to Fail only sets off the step's own message, which replaces it.
        if (!QFile::remove(package)) Fail(package);
    });
}

// The files this build wrote into the output folder, removed again when it
// fails.
struct WrittenFiles {
    QStringList paths;
    bool kept = false;
    // Also runs while an error unwinds FillPlainFolder, so the files are gone before BuildGame
    // tries to remove the folder.
    ~WrittenFiles() {
        if (kept) return;
        for (const QString& path : paths) QFile::remove(path);
    }
};

// A link at the target is replaced, never written through.
void CopyReplacing(const QString& source, const QString& target) {
    // The source is read in full before the save begins, so an unreadable or empty one leaves the
    // target alone.
    SaveFileAtomic(target, ReadNonEmpty(source), AtomicLinks::Replace);
    // The saved bytes carry no permissions; without this the player program could lose its execute
    // right.
    QFile(target).setPermissions(QFile(source).permissions());
}

void FillPlainFolder(const GameBuildRequest& request, const QString& output) {
    const QString package = PackageFilePath(request.projectFolder);
    WrittenFiles written;
    RunStep(QStringLiteral("Could not generate files. Please make sure to pick a valid folder where you have write "
                           "access. Please also make sure you installed Qel properly."),
            [&] {
                for (const BuildFile& file : PlayerBuildFiles(request.engineFolder, request.gameName)) {
                    const QString target = QDir(output).filePath(file.target);
                    CopyReplacing(file.source, target);
                    // Listed only after the copy succeeded, so the clean-up deletes nothing this
                    // build did not write.
                    written.paths << target;
                }
            });
    RunStep(QStringLiteral("Could not read generated game data.") + PleaseReport, [&] {
        const QString target = QDir(output).filePath(PackageFileName);
        // A moved package need not be listed in written: only the icon copy follows, and that
        // swallows its errors.
        if (QFile::rename(package, target)) return;
        // Another file system: copied, then removed from the project.
        SaveFileAtomic(target, ReadNonEmpty(package), AtomicLinks::Replace);
        written.paths << target;
        if (!QFile::remove(package)) Fail(package);
    });
    CopyFileIfMissing(ProjectFilePath(request.projectFolder, QStringLiteral("icon.ico")),
                      QDir(output).filePath(QStringLiteral("icon.ico")));
    // Must stay the last statement, since an exit before it deletes the listed files.
    written.kept = true;
}

}  // namespace

QString EngineFolder() {
    if (!EngineFolderOverride().isEmpty()) return EngineFolderOverride();
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
}

void SetEngineFolder(const QString& folder) { EngineFolderOverride() = folder; }

// The program is placed under the game's name and the library keeps its own. The program must stay
// first, as the bundle stores the files in this order.
std::vector<BuildFile> PlayerBuildFiles(const QString& engineFolder, const QString& gameName) {
    const QDir engine(engineFolder);
    return {{engine.filePath(QStringLiteral("pellmor")), gameName},
            {engine.filePath(QStringLiteral("geometry/libcalvix.so")), QStringLiteral("libcalvix.so")}};
}

QString DefaultBuildOutput(const QString& desktop, const QString& gameName) {
    return desktop + QLatin1Char('/') + gameName + QStringLiteral(" Setup/");
}

QString BuildOutputFolder(const QString& typed) { return QDir::cleanPath(typed.trimmed()); }

bool IsProjectFolderItself(const QString& output, const QString& project) {
    // Ignoring letter case also refuses a folder that differs from the project's only in case.
    return ResolvedPath(output).compare(ResolvedPath(project), Qt::CaseInsensitive) == 0;
}

QString InstallerBundleName(const QString& gameName) { return gameName + QStringLiteral(" Setup"); }

Bytes InstallerClosingText(const QString& gameName) {
    const QString head = QStringLiteral("[game]\r\ntitle=");
    Bytes text;
    EncodePackageName(head, text);
    for (const QChar c : gameName) {
        // Dropping control characters keeps a line break in the name from starting a new line in
        // this text: "A", line feed, "B" gives "title=AB".
        if (c.category() == QChar::Other_Control) continue;
        Bytes one;
        // Encoded one at a time, so a character without an encoding costs a single "?" and not the
        // whole title.
        text.push_back(EncodePackageName(QString(c), one) ? one.front() : static_cast<uint8_t>('?'));
    }
    return text;
}

void BuildGame(const GameBuildRequest& request) {
    const QString output = BuildOutputFolder(request.outputText);
    // Has to come before the deletions below, which in the project folder would hit the project's
    // own icon. Text of blanks only is trimmed to empty and refused too.
    if (output.isEmpty() || IsProjectFolderItself(output, request.projectFolder))
        Fail(QStringLiteral("You cannot build game at the location of the project itself."));
    // Only the last level is made; a folder made here and left empty by a
    // failure is removed again.
    const bool made = !QFileInfo::exists(output) && QDir().mkdir(output);
    try {
        // QFile::rename() does not overwrite and CopyFileIfMissing keeps what it finds, so an old
        // package or icon has to go first.
        DeleteFileIfExists(QDir(output).filePath(InstallerBundleName(request.gameName)));
        DeleteFileIfExists(PackageFilePath(output));
        DeleteFileIfExists(QDir(output).filePath(QStringLiteral("icon.ico")));
        // pack must leave the package at PackageFilePath(projectFolder), where both writers look
        // for it.
        RunStep(QStringLiteral("Could not properly compress data."), [&] { request.pack(); });
        if (request.kind == BuildKind::Installer)
            WriteInstallerBundle(request, output);
        else
            FillPlainFolder(request, output);
    } catch (const Error&) {
        // The package is this build's own; a failed build leaves none.
        QFile::remove(PackageFilePath(request.projectFolder));
        // rmdir() removes only an empty folder, so anything else in it survives.
        if (made) QDir().rmdir(output);
        throw;
    }
}

}  // namespace tk
