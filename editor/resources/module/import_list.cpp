/*
 * Builds the rows of the import list, one file at a time, and decides for each whether it can be
 * imported. AddFile drops an earlier row of the same file, then sorts by extension: a package, a
 * type with a fixed answer, a resource set whose header is read, or an unknown file. A package is
 * unpacked into temporary files, and each of these goes back through AddFile. The ImportList
 * carries the shared state: the rows, the Dirty flag, the package counter and the temporary files,
 * which stay on disk until ClearImportTemporaryFiles is called.
 */
#include "editor/resources/module/import_list.h"

#include "editor/resources/module/resource_engine.h"
#include "editor/resources/module/resource_kinds.h"
#include "engine/base/error.h"
#include "engine/base/user_folders.h"
#include "engine/formats/fields.h"
#include "engine/formats/resource_package.h"
#include "engine/io/project_files.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>

namespace tk {

namespace {

// Also compared with the end of the package reader's error text in AddPackage, so the two wordings
// must stay the same.
const QString TooNewText = QStringLiteral("Resource is too new for this version of Tessark.");
const QString ImportText = QStringLiteral("Import");
const QString SkipText = QStringLiteral("Don't Import");

// A resource-set file starts with its Long version and its UniqueId.
constexpr qint64 SetHeaderSize = 20;

// Entries are lower case and start with the dot, the form ImportExtension returns; the comparison
// in OneOf is case-sensitive, so an entry written otherwise would not match.
const std::vector<const char*> SoundExtensions = {".mid", ".mp3", ".wav", ".ogg", ".wma", ".aiff",
                                                  ".midi", ".mp2", ".mp1", ".xm",  ".it",  ".s3m",
                                                  ".mod", ".mtm", ".umx", ".mo3"};
const std::vector<const char*> PictureExtensions = {".png", ".bmp", ".dib", ".gif", ".jpg", ".jpeg", ".tif", ".tga"};

bool OneOf(const std::vector<const char*>& extensions, const QString& extension) {
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const char* listed) { return extension == QLatin1String(listed); });
}

// The rows that the extension alone decides.
struct FixedRow {
    std::vector<const char*> extensions;
    const char* type;
    const char* conflict;
    bool importable;
    bool setsDirty;
};

// AddFile searches these rows before it asks ResourceSetExtensionKind, so an extension listed
// here, such as ".qro", gets its fixed answer and its header is not read.
const std::vector<FixedRow>& FixedRows() {
    static const std::vector<FixedRow> rows = {
        {SoundExtensions,
         "Sound/Music",
         "OK",
         true,
         true},
        {PictureExtensions,
         "Effect",
         "File is a graphic, and will be made into an effect.",
         true,
         false},
        {{".fbx", ".dxf", ".3ds", ".obj", ".dae", ".x"},
         "Invalid Model",
         "Go to a specific section under Resources to add the model to a particular, new resource.",
         false,
         false},
        {{".fon", ".ttf"},
         "Invalid Font",
         "Install the font to C:\\WINDOWS\\Fonts, then go to Fonts under Resources to add font to a particular, "
         "new resource.",
         false,
         false},
        {{".qro"},
         "Environment",
         "File is an Qel environment object, which is no longer supported - we will allow you to save out its "
         "graphic, however.",
         true,
         true},
    };
    return rows;
}

struct SetExtension {
    const char* extension;
    int32_t kind;
    int32_t subIndex;
};

// The stated size must equal the number of entries: a larger one would compile and leave entries
// with a null extension at the end. The sub-index is written out for each entry because it cannot
// be counted from the position, as ".qc11" follows ".qc8".
constexpr std::array<SetExtension, 23> SetExtensions = {{
    {".qt0", ResourceTileSets, 0},        {".qt1", ResourceTileSets, 1},
    {".qt2", ResourceTileSets, 2},        {".qc0", ResourceSpriteSets, 0},
    {".qc1", ResourceSpriteSets, 1},      {".qc2", ResourceSpriteSets, 2},
    {".qc3", ResourceSpriteSets, 3},      {".qc4", ResourceSpriteSets, 4},
    {".qc5", ResourceSpriteSets, 5},      {".qc6", ResourceSpriteSets, 6},
    {".qc7", ResourceSpriteSets, 7},      {".qc8", ResourceSpriteSets, 8},
    {".qc11", ResourceSpriteSets, 11},    {".qtu", ResourceTurretSets, 0},
    {".qdy", ResourceEffects, 0},         {".qit", ResourceItems, 0},
    {".qve", ResourceVehicleSets, 0},     {".qso", ResourceSounds, 0},
    {".qdo", ResourceDoorSets, 0},        {".qfo", ResourceFonts, 0},
    {".qce", ResourceCustomEvents, 0},    {".qat", ResourceActorTemplates, 0},
    {".qin", ResourceInputSets, 0},
}};

void AddRow(ImportList& list, ImportListRow row) { list.Rows.push_back(std::move(row)); }

// Sets the action text, the action and the conflict code together, so that they agree. Kind,
// SubIndex and Id keep their defaults; AddResourceSet fills them in afterwards.
ImportListRow MakeRow(const QString& text, const QString& full, const QString& type, const QString& conflict,
                      bool importable) {
    ImportListRow row;
    row.File = text;
    row.FullFile = full;
    row.Type = type;
    row.Conflict = conflict;
    row.Action = importable ? ImportText : SkipText;
    row.ActionId = importable ? ImportAsNew : ImportSkip;
    row.ConflictId = importable ? ImportNoConflict : ImportNotImportable;
    return row;
}

void AddInvalidFile(ImportList& list, const QString& text, const QString& full, const QString& reason) {
    AddRow(list, MakeRow(text, full, QStringLiteral("Invalid File"), reason, false));
}

// The file's version and identifier; false with the reason when it cannot
// be read or is too short to hold them.
bool ReadSetHeader(const QString& path, int32_t& version, UniqueId& id, QString& reason) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("File could not be read.");
        return false;
    }
    const QByteArray head = file.read(SetHeaderSize);
    // The version takes 4 of the 20 bytes and leaves 16 for the identifier. This check is what
    // allows the reads from bytes below without further tests.
    if (head.size() < SetHeaderSize) {
        reason = QStringLiteral("File is too short to be a Qel resource file.");
        return false;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(head.constData());
    // Assembled low byte first, whatever the byte order of the machine: the bytes 1, 2, 0, 0 give
    // 1 + 2 * 256 = 513. The shifts are done unsigned, so a high top byte does not overflow a
    // signed value.
    version = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                      uint32_t(bytes[3]) << 24);
    std::copy_n(bytes + 4, id.bytes.size(), id.bytes.begin());
    return true;
}

Variant ReadResource(int32_t kind, int32_t subIndex, int32_t index, int32_t area) {
    return TransferResource(ValuePlace, UpperBoundIndex, AreaNone, Variant(), subIndex, index, area, kind);
}

// The first record of the array whose identifier is id; -1 when none.
int32_t FindRecord(int32_t kind, int32_t subIndex, const UniqueId& id) {
    // An upper bound of -1 skips the loop and gives the "none" result.
    const int32_t upper = ResourceUpperBound(kind, subIndex);
    for (int32_t i = 0; i <= upper; ++i) {
        size_t b = 0;
        // Stops at the first byte that differs, so b reaches the full length only when the whole
        // identifier matches.
        while (b < id.bytes.size() &&
               ReadResource(kind, subIndex, i, AreaUniqueIdFirst + int32_t(b)).asByte() == id.bytes[b])
            ++b;
        if (b == id.bytes.size()) return i;
    }
    return -1;
}

// An earlier row that is to import the same resource as a new one.
bool ListedBefore(const ImportList& list, int32_t kind, int32_t subIndex, const UniqueId& id) {
    return std::any_of(list.Rows.begin(), list.Rows.end(), [&](const ImportListRow& row) {
        return row.ConflictId == ImportNoConflict && row.Kind == kind && row.SubIndex == subIndex && row.Id == id;
    });
}

void AddResourceSet(ImportList& list, const QString& text, const QString& full, int32_t kind, int32_t subIndex) {
    int32_t version = 0;
    UniqueId id;
    QString reason;
    if (!ReadSetHeader(full, version, id, reason)) {
        AddInvalidFile(list, text, full, reason);
        return;
    }
    const QString type = GetResourceKindName(kind);
    ImportListRow row;
    // The order of the tests decides the reason shown: a version that is too new wins over a
    // record already in the project, and that wins over a row listed earlier.
    if (version > FormatVersion) {
        row = MakeRow(text, full, type, TooNewText, false);
    } else if (const int32_t conflict = FindRecord(kind, subIndex, id); conflict >= 0) {
        row = MakeRow(text, full, type,
                      QLatin1Char('"') + ResourceName(kind, subIndex, conflict) +
                          QStringLiteral("\" already exists."),
                      false);
        // MakeRow has marked the row as not importable; the code is changed to a conflict by
        // identifier, with the record it collides with. The action stays on skipping.
        row.ConflictId = ImportConflictById;
        row.ConflictResourceId = conflict;
    } else if (ListedBefore(list, kind, subIndex, id)) {
        // Both would import as records of one identifier; nothing to overwrite yet.
        row = MakeRow(text, full, type, QStringLiteral("The same resource is listed above."), false);
        row.ConflictId = ImportConflictById;
    } else {
        row = MakeRow(text, full, type, QStringLiteral("OK"), true);
    }
    // Set for each outcome that got past the header, including refused rows, so that the row still
    // tells which resource it stands for.
    row.Kind = kind;
    row.SubIndex = subIndex;
    row.Id = id;
    AddRow(list, std::move(row));
    // Reached for conflicts and versions that are too new as well; a file whose header could not
    // be read returns earlier and leaves the flag alone.
    list.Dirty = true;
}

QString TemporaryFolderOf(const ImportList& list) {
    return list.TemporaryFolder.isEmpty() ? GetUserFolder() : list.TemporaryFolder;
}

void AddPackage(ImportList& list, const QString& text, const QString& full) {
    const QString type = QStringLiteral("Composite Resource");
    QFile file(full);
    if (!file.open(QIODevice::ReadOnly)) {
        AddInvalidFile(list, text, full, QStringLiteral("File could not be read."));
        return;
    }
    const QByteArray read = file.readAll();
    file.close();
    ResourcePackage package;
    try {
        package = ReadResourcePackage(Bytes(read.begin(), read.end()), full);
    } catch (const Error& error) {
        // A package too new says so in the words of every too-new row.
        const bool tooNew = error.text.endsWith(TooNewText);
        AddRow(list, MakeRow(text, full, type, tooNew ? TooNewText : error.text, false));
        return;
    }
    // The reader let only resource extensions through; the rest of the name is ours.
    const QString folder = TemporaryFolderOf(list);
    // Taken once per package, so that entries of different packages do not share a name. With
    // counter 3, a first entry named ".QIT" is written to "TEMP-3-0.qit".
    const int32_t counter = list.PackageCounter++;
    for (size_t e = 0; e < package.Entries.size(); ++e) {
        const ResourcePackageEntry& entry = package.Entries[e];
        const QString path =
            QDir(folder).filePath(QStringLiteral("TEMP-%1-%2%3").arg(counter).arg(e).arg(entry.Name.toLower()));
        try {
            SaveFileAtomic(path, entry.Data, AtomicLinks::Replace);
        } catch (const Error& error) {
            // A failed write costs only this entry: it gets a row with the error, and the loop
            // goes on with the next one.
            AddRow(list, MakeRow(text, path, type, error.text, false));
            continue;
        }
        // Recorded before AddFile, so that the file is cleaned up later whatever row it ends up
        // with.
        list.TemporaryFiles.push_back(path);
        // The row shows the package's name but points to the temporary file. The differing full
        // paths keep AddFile from taking two entries of one package for the same file.
        AddFile(list, text, path);
    }
}

}  // namespace

// Gives the lower-case ending with its dot, so "Tree.QC1" becomes ".qc1" and "a.b.png" becomes
// ".png"; a path without a dot gives an empty string.
QString ImportExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot).toLower();
}

bool IsImportSoundExtension(const QString& extension) { return OneOf(SoundExtensions, extension); }

bool IsImportPictureExtension(const QString& extension) { return OneOf(PictureExtensions, extension); }

// Expects the form ImportExtension returns. The two outputs are written only when the result is
// true, so callers must not rely on them after false.
bool ResourceSetExtensionKind(const QString& extension, int32_t& kind, int32_t& subIndex) {
    if (extension == QLatin1String(".qro")) {
        kind = ResourceEnvironmentObjects;
        subIndex = 0;
        return true;
    }
    for (const SetExtension& set : SetExtensions)
        if (extension == QLatin1String(set.extension)) {
            kind = set.kind;
            subIndex = set.subIndex;
            return true;
        }
    return false;
}

void AddFile(ImportList& list, const QString& text, const QString& file) {
    const QString full = file.isEmpty() ? text : file;
    // Both names must match, letter case ignored. As an earlier match is erased before the new row
    // is added, adding a file again judges it afresh and moves it to the end.
    const auto same = std::find_if(list.Rows.begin(), list.Rows.end(), [&](const ImportListRow& row) {
        return row.File.compare(text, Qt::CaseInsensitive) == 0 && row.FullFile.compare(full, Qt::CaseInsensitive) == 0;
    });
    if (same != list.Rows.end()) list.Rows.erase(same);

    if (!full.contains(QLatin1Char('.'))) {
        AddInvalidFile(list, text, full, QStringLiteral("File has no extension."));
        return;
    }
    const QString extension = ImportExtension(full);
    if (extension == QLatin1Char('.') + ResourcePackageExtension) {
        AddPackage(list, text, full);
        return;
    }
    for (const FixedRow& fixed : FixedRows())
        if (OneOf(fixed.extensions, extension)) {
            AddRow(list, MakeRow(text, full, QString::fromUtf8(fixed.type), QString::fromUtf8(fixed.conflict),
                                 fixed.importable));
            // Depends on the row's own setting, not on whether it can be imported: a picture is
            // importable yet leaves the flag as it was.
            if (fixed.setsDirty) list.Dirty = true;
            return;
        }
    int32_t kind = 0;
    int32_t subIndex = 0;
    if (ResourceSetExtensionKind(extension, kind, subIndex)) {
        AddResourceSet(list, text, full, kind, subIndex);
        return;
    }
    AddRow(list, MakeRow(text, full, QStringLiteral("Unknown"), QStringLiteral("File is not an actual Qel resource file."),
                         false));
}

// Rows that came from packages still name these paths in FullFile, so call this only once they are
// no longer to be imported. Emptying the list makes a second call harmless.
void ClearImportTemporaryFiles(ImportList& list) {
    for (const QString& path : list.TemporaryFiles) QFile::remove(path);
    list.TemporaryFiles.clear();
}

}  // namespace tk
