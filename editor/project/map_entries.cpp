#include "editor/project/map_entries.h"

#include "engine/base/conversions.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/session/logs.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

namespace tk {

namespace {

// The versions from which the head holds each field.
constexpr int32_t IdFrom = 100469;
constexpr int32_t ParentIdFrom = 100471;
constexpr int32_t ParentNameFrom = 100667;
constexpr int32_t DisplayNameFrom = 100633;
constexpr int32_t FlagsFrom = 100676;

// A cursor over head bytes that asks for more as it goes: a file is read only
// as far as its head reaches, never past its end.
class HeadReader {
public:
    // more(count) makes at least count bytes available if the source has
    // them and answers the bytes available.
    HeadReader(const QString& fileName, std::function<std::span<const uint8_t>(int64_t)> more)
        : fileName_(fileName), more_(std::move(more)) {}

    int32_t Long(const char* field) {
        int32_t value = 0;
        std::memcpy(&value, Take(4, field).data(), 4);
        return value;
    }
    UniqueId Id(const char* field) {
        UniqueId id;
        std::memcpy(id.bytes.data(), Take(16, field).data(), 16);
        return id;
    }
    QString Text(const char* field) {
        const int32_t length = Long(field);
        if (length < 0 || length % 2 != 0)
            Fail(QStringLiteral("%1: the %2 has an invalid length (%3).").arg(fileName_, QLatin1String(field)).arg(length));
        if (length == 0) return {};
        const std::span<const uint8_t> bytes = Take(length, field);
        QString text(length / 2, Qt::Uninitialized);
        std::memcpy(text.data(), bytes.data(), size_t(length));
        return text;
    }

private:
    std::span<const uint8_t> Take(int64_t count, const char* field) {
        const std::span<const uint8_t> available = more_(cursor_ + count);
        if (int64_t(available.size()) - cursor_ < count)
            Fail(QStringLiteral("%1: the head ends inside the %2.").arg(fileName_, QLatin1String(field)));
        const std::span<const uint8_t> taken = available.subspan(size_t(cursor_), size_t(count));
        cursor_ += count;
        return taken;
    }

    QString fileName_;
    std::function<std::span<const uint8_t>(int64_t)> more_;
    int64_t cursor_ = 0;
};

// Files older than identifiers get the one their name stands for.
UniqueId IdOfName(const QString& fileName) {
    const QString name = fileName.toLower();
    if (name == QLatin1String("hud")) return FilledUniqueId(1);
    if (name == QLatin1String("loading")) return FilledUniqueId(2);
    if (name == QLatin1String("char")) return FilledUniqueId(3);
    if (name == QLatin1String("vehicle")) return FilledUniqueId(4);
    UniqueId id;
    NewUniqueId(id);
    return id;
}

void ReadHead(MapEntry& entry, const QString& fileName, HeadReader& head) {
    entry = MapEntry{};
    entry.FileName = fileName.left(std::max<qsizetype>(0, fileName.size() - 4));
    const int32_t version = head.Long("version");
    entry.Id = version >= IdFrom ? head.Id("identifier") : IdOfName(entry.FileName);
    if (version >= ParentNameFrom) {
        entry.Parent.Name = head.Text("parent name");
        entry.Parent.Kind = -2;
    } else if (version >= ParentIdFrom) {
        entry.Parent.Id = head.Id("parent identifier");
        entry.Parent.Kind = -4;
    } else {
        entry.Parent.Kind = -1;
    }
    entry.DisplayName = version >= DisplayNameFrom ? head.Text("display name") : entry.FileName;
    entry.Flags = version >= FlagsFrom ? head.Long("flags") : 0;
}

// The head of the file at path; the file is read in growing steps up to what
// the head needs.
void ReadHeadOfFile(MapEntry& entry, const QString& fileName, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("%1: the file could not be opened (%2).").arg(fileName, file.errorString()));
    Bytes buffer;
    HeadReader head(fileName, [&](int64_t wanted) {
        constexpr int64_t Step = 4096;
        if (int64_t(buffer.size()) < wanted && !file.atEnd()) {
            const int64_t target = std::min<int64_t>(std::max(wanted, int64_t(buffer.size()) + Step), file.size());
            const int64_t done = int64_t(buffer.size());
            if (target > done) {
                buffer.resize(size_t(target));
                const qint64 got = file.read(reinterpret_cast<char*>(buffer.data()) + done, target - done);
                buffer.resize(size_t(done + std::max<qint64>(got, 0)));
            }
        }
        return std::span<const uint8_t>(buffer);
    });
    ReadHead(entry, fileName, head);
}

bool IsListedName(const QString& name, const QString& extension) {
    return name.endsWith(extension, Qt::CaseInsensitive) && !name.contains(QLatin1Char('~'));
}

// The files of the folder with the extension, sorted by name without regard
// to case (names equal so in the listing's own order), each peeked into an
// entry; a file whose head cannot be read is left out and logged.
std::vector<MapEntry> ListEntries(const QString& extension) {
    QStringList names;
    const QDir folder(GameFolder);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (IsListedName(name, extension)) names.push_back(name);
    // By the name without its extension, as the entries show it.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QStringView(a).chopped(4).compare(QStringView(b).chopped(4), Qt::CaseInsensitive) < 0;
    });
    std::vector<MapEntry> entries;
    entries.reserve(size_t(names.size()));
    for (const QString& name : names) {
        MapEntry entry;
        try {
            ReadHeadOfFile(entry, name, folder.filePath(name));
        } catch (const Error& error) {
            WriteLog(QStringLiteral("Skipped ") + name + QStringLiteral(": ") + error.text);
            continue;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void ResolveParents(std::vector<MapEntry>& entries, bool interface) {
    for (MapEntry& entry : entries) {
        // The resolver may look at the list, so it works on copies.
        int32_t kind = entry.Parent.Kind;
        QString name = entry.Parent.Name;
        ResolveMapReference(kind, name, entry.Parent.Id, interface, false);
        entry.Parent.Kind = kind;
        entry.Parent.Name = name;
    }
}

}  // namespace

void PeekMapHeader(MapEntry& entry, const QString& fileName, std::span<const uint8_t> bytes) {
    HeadReader head(fileName, [bytes](int64_t) { return bytes; });
    ReadHead(entry, fileName, head);
}

void PeekMapHeader(MapEntry& entry, const QString& fileName, QString& folder) {
    if (folder.isEmpty()) folder = GameFolder;
    ReadHeadOfFile(entry, fileName, folder + QLatin1Char('/') + fileName);
}

void ListMapEntries() {
    MapEntries = ListEntries(QStringLiteral(".qmp"));
    ResolveParents(MapEntries, false);
    InterfaceEntries = ListEntries(QStringLiteral(".qui"));
    ResolveParents(InterfaceEntries, true);
}

void GetMapEntryName(int32_t& kind, QString& name, int32_t index, bool interface) {
    kind = index;
    const std::vector<MapEntry>& entries = interface ? InterfaceEntries : MapEntries;
    if (index >= 0) {
        if (size_t(index) < entries.size()) name = entries[size_t(index)].FileName;
    } else if (index == -1) {
        name.clear();
    } else if (index == -3) {
        name = QStringLiteral("*");
    }
}

}  // namespace tk
