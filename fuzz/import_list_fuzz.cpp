// Arbitrary bytes as a resource package listed for import: listing never
// crashes, every row comes from the package, every entry is unpacked into
// a file the list names itself inside its own folder, and clearing the
// list's temporary files leaves that folder empty. A few records in the
// project give the conflict check identifiers to find (records n hold
// sixteen bytes of n + 1).

#include "editor/resources/module/import_list.h"

#include "engine/model/globals.h"
#include "engine/model/resources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace tk;

void FillProject() {
    GameDataGlobals::Reset();
    for (size_t i = 0; i < 3; ++i) {
        Item item;
        item.Id.bytes.fill(uint8_t(i + 1));
        Items.push_back(item);
        Sound sound;
        sound.Id.bytes.fill(uint8_t(i + 1));
        Sounds.push_back(sound);
        SpriteSet sprite;
        sprite.Id.bytes.fill(uint8_t(i + 1));
        SpriteSets[3].push_back(sprite);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    static const bool filled = (FillProject(), true);
    (void)filled;
    if (!folder.isValid()) std::abort();
    const QString package = QDir(folder.path()).filePath(QStringLiteral("fuzz.qrs"));
    const QString temporary = QDir(folder.path()).filePath(QStringLiteral("temp"));
    QDir(folder.path()).mkpath(QStringLiteral("temp"));
    {
        QFile file(package);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }

    ImportList list;
    list.TemporaryFolder = temporary;
    AddFile(list, package);
    for (const ImportListRow& row : list.Rows) {
        if (row.File != package) std::abort();
        if (row.FullFile != package && !row.FullFile.startsWith(temporary + QStringLiteral("/TEMP-0-")))
            std::abort();
        if (row.ConflictId == ImportConflictById && row.ConflictResourceId > 2) std::abort();
    }
    for (const QString& path : list.TemporaryFiles)
        if (QFileInfo(path).absolutePath() != temporary) std::abort();
    if (QDir(folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size() != 1) std::abort();
    ClearImportTemporaryFiles(list);
    if (!QDir(temporary).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty()) std::abort();
    return 0;
}
