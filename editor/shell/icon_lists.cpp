/*
 * Keeps the editor's icons as keyed picture lists and rebuilds the entries that depend on project
 * data. Each rebuild first removes the keys with its own prefix, then adds a picture per record; a
 * picture function that throws counts as one that gave a null picture. Member icons fall back to a
 * fixed picture, so LoadFixedMemberIcons has to run before the member rebuilds. The event rebuild
 * goes further: it copies the node list into the small list and makes the canvas textures from it,
 * so node icons loaded later reach neither until it runs again.
 */
#include "editor/shell/icon_lists.h"

#include "editor/script/object_model.h"
#include "engine/model/resources.h"
#include "engine/render/direct3d.h"
#include "platform/gfx/texture_loader.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <exception>
#include <span>

namespace tk {

QHash<QString, std::shared_ptr<gfx::Texture>> NodeIconTextures;

// Drops this map's references only; a texture that someone else still shares lives on.
void IconListGlobals::Reset() { NodeIconTextures = {}; }

bool ImageList::Add(const QString& key, const QImage& picture) {
    if (picture.isNull() || Contains(key)) return false;
    entries_.push_back({key, picture});
    return true;
}

bool ImageList::Remove(const QString& key) {
    const int32_t at = IndexOf(key);
    if (at < 0) return false;
    entries_.erase(entries_.begin() + at);
    return true;
}

// A linear scan, run by every Add, Remove and Contains. An index it returns holds only until the
// next removal, which moves the later entries down by one.
int32_t ImageList::IndexOf(const QString& key) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].key.compare(key, Qt::CaseInsensitive) == 0) return static_cast<int32_t>(i);
    return -1;
}

QImage ImageList::Picture(const QString& key) const {
    const int32_t at = IndexOf(key);
    return at < 0 ? QImage() : Picture(at);
}

QStringList ImageList::Keys() const {
    QStringList keys;
    for (const Entry& entry : entries_) keys.append(entry.key);
    return keys;
}

namespace {

constexpr int IconSide = 16;
constexpr uint32_t IconColorKey = 0xFFFF00FFu;

QImage BlankIcon() {
    QImage icon(IconSide, IconSide, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    return icon;
}

QImage DashIcon() {
    QImage icon = BlankIcon();
    QPainter painter(&icon);
    painter.fillRect(QRect(4, 7, 8, 2), QColor(96, 96, 96));
    return icon;
}

QImage ObjectIcon() {
    QImage icon = BlankIcon();
    QPainter painter(&icon);
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(QColor(200, 200, 200));
    painter.drawRect(QRect(3, 3, 9, 9));
    return icon;
}

// The picture, or null when making it failed.
template <typename Record, typename Picture>
QImage Trapped(const Picture& picture, const Record& record) {
    // An empty std::function would throw when called; here it simply gives the null picture.
    if (!picture) return {};
    try {
        return picture(record);
    } catch (const std::exception&) {
        return {};
    }
}

// Walks from the end because Remove closes the gap: going forward, the entry after a removed one
// would slip into its place and be skipped.
void RemoveKeysBeginning(ImageList& list, const QString& prefix) {
    for (int32_t i = list.count() - 1; i >= 0; --i)
        if (list.Key(i).startsWith(prefix)) list.Remove(list.Key(i));
}

template <typename Record, typename Picture>
void RebuildMembers(ImageList& members, const std::vector<Record>& records, const QString& prefix,
                    const QString& fallback, const Picture& picture) {
    // The old keys must go first, since Add refuses a key that is present and would keep the
    // outdated picture.
    RemoveKeysBeginning(members, prefix);
    for (size_t i = 0; i < records.size(); ++i) {
        const QString key = prefix + QString::number(i);
        // Add refuses a null picture, which is what brings in the fallback. With three templates
        // and the second failing, actortemplate_0 and actortemplate_2 get their own pictures and
        // actortemplate_1 gets that of "-". If the fallback key itself is missing, its picture is
        // null too and the record gets no entry.
        if (!members.Add(key, Trapped(picture, records[i]))) members.Add(key, members.Picture(fallback));
    }
}

// Without an object model, or for a key the model doesn't know, the answer is no. The node must
// exist for "_Start" as well.
bool GetsTexture(const QString& key) {
    if (!ObjectModel) return false;
    const clsObjectModelNode* node = ObjectModel->Item(key);
    return node && (key == QStringLiteral("_Start") || !node->PNC.isEmpty());
}

// The picture as a 24-bit BMP, its magenta the colour key of the texture.
std::shared_ptr<gfx::Texture> IconTexture(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // RGB888 has no alpha, so a pixel LoadNodeIcons left as 0x00FF00FF is written as plain
    // magenta, which the colour key then matches.
    if (!picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP")) return nullptr;
    // The span only points into bytes, which therefore has to outlive the texture call.
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                        static_cast<size_t>(bytes.size()));
    return CreateTextureFromBytes(data, 0, 0, IconColorKey, gfx::FormatA8R8G8B8, gfx::ImageFilterPoint, 1,
                                  gfx::ImageFilterPoint);
}

}  // namespace

void LoadFixedMemberIcons(ImageList& members) {
    members.Add(TemplateFallbackIcon, DashIcon());
    members.Add(EffectFallbackIcon, ObjectIcon());
}

void LoadNodeIcons(ImageList& nodes, const QString& folder) {
    const QDir icons(folder);
    for (const QFileInfo& file : icons.entryInfoList({QStringLiteral("*.bmp")}, QDir::Files | QDir::Hidden, QDir::Name)) {
        QImage picture(file.filePath());
        if (picture.isNull()) continue;
        // Guarantees four bytes per pixel, which the cast of the scan line to QRgb depends on.
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                if (line[x] == IconColorKey) line[x] = IconColorKey & 0x00FFFFFFu;
        }
        // Only the last extension is cut, so dots within a key survive: "Actor#.Name.bmp" becomes
        // "Actor*.Name". Of two names that differ only in letter case, the first in the listing
        // wins, because Add refuses the second.
        nodes.Add(file.completeBaseName().replace(u'#', u'*'), picture);
    }
}

void RebuildActorTemplateIcons(IconLists& lists, const TemplatePicture& picture) {
    RebuildMembers(lists.imagesMembers, ActorTemplates, QStringLiteral("actortemplate_"), TemplateFallbackIcon,
                   picture);
}

void RebuildEffectIcons(IconLists& lists, const EffectPicture& picture) {
    RebuildMembers(lists.imagesMembers, Effects, QStringLiteral("effect_"), EffectFallbackIcon, picture);
}

void RebuildEventIcons(IconLists& lists, const EventPicture& picture) {
    const QString prefix = QStringLiteral("Custom.");
    RemoveKeysBeginning(lists.imagesNodes, prefix);
    // There is no fallback here: an event without a picture, or whose name is already taken, adds
    // nothing.
    for (const CustomEvent& event : CustomEvents) lists.imagesNodes.Add(prefix + event.Name, Trapped(picture, event));

    // Cleared before the device is checked, so without a device the map ends up empty instead of
    // holding textures of earlier icons.
    NodeIconTextures = {};
    for (int32_t i = 0; i < lists.imagesNodes.count(); ++i) {
        const QString& key = lists.imagesNodes.Key(i);
        const QImage& image = lists.imagesNodes.Picture(i);
        // Add alone would refuse the existing key and leave the old picture in the small list.
        lists.imagesSmallNodes.Remove(key);
        lists.imagesSmallNodes.Add(key, image);
        if (!RenderDevice || !GetsTexture(key)) continue;
        if (std::shared_ptr<gfx::Texture> texture = IconTexture(image)) NodeIconTextures.insert(key, texture);
    }
}

}  // namespace tk
