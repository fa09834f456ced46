#pragma once

// The main window's image lists, from which the list views, the project tree
// and the script canvas take their icons, and their rebuilds after the
// project's actor templates, effects or custom events changed. The pictures
// of those come from the caller, which answers a null picture when it cannot
// make one.

#include "engine/model/resource_records.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace tk::gfx {
class Texture;
}

namespace tk {

// Pictures under keys, in the order they were added. Keys are compared
// without regard to letter case.
class ImageList {
public:
    // False, adding nothing, for a null picture or a key present already.
    bool Add(const QString& key, const QImage& picture);
    // False when no picture has that key.
    bool Remove(const QString& key);
    void Clear() { entries_.clear(); }

    int32_t IndexOf(const QString& key) const;
    bool Contains(const QString& key) const { return IndexOf(key) >= 0; }
    // The picture of the key; null when there is none.
    QImage Picture(const QString& key) const;
    int32_t count() const { return static_cast<int32_t>(entries_.size()); }
    const QString& Key(int32_t index) const { return entries_[static_cast<size_t>(index)].key; }
    const QImage& Picture(int32_t index) const { return entries_[static_cast<size_t>(index)].picture; }
    QStringList Keys() const;

private:
    struct Entry {
        QString key;
        QImage picture;
    };
    std::vector<Entry> entries_;
};

struct IconLists {
    // "actortemplate_" and "effect_" with the index, beside the fixed icons.
    ImageList imagesMembers;
    // The script nodes' icons, keyed by object-model path without "SYSTEM.";
    // a custom event's under "Custom." and its name.
    ImageList imagesNodes;
    // The same pictures under the same keys, for the small views.
    ImageList imagesSmallNodes;
};

// The fallbacks of the members' list: "-" for a template, "object" for an
// effect whose picture cannot be made.
inline const QString TemplateFallbackIcon = QStringLiteral("-");
inline const QString EffectFallbackIcon = QStringLiteral("object");
// Adds the fixed icons the main window loads with itself to the members' list.
void LoadFixedMemberIcons(ImageList& members);

// Adds the node icon set of the folder to the node list: every bitmap under
// its file's name without the extension, "#" read as "*" (file names cannot
// hold the "*" of indexed objects' keys), in name order. The magenta colour
// key is made transparent, keeping magenta as the colour under it for the
// canvas's textures. A missing folder adds nothing; a file that does not
// read as a picture is skipped.
void LoadNodeIcons(ImageList& nodes, const QString& folder);

// The texture the script canvas draws for a node icon, by the icon's key:
// "_Start" and the nodes with a class letter. Empty while there is no device.
extern QHash<QString, std::shared_ptr<gfx::Texture>> NodeIconTextures;

struct IconListGlobals {
    static void Reset();
};

// A picture function may also raise; that counts as no picture.
using TemplatePicture = std::function<QImage(const ActorTemplate&)>;
using EffectPicture = std::function<QImage(const Effect&)>;
using EventPicture = std::function<QImage(const CustomEvent&)>;

// "actortemplate_" + i for every entry of ActorTemplates, "-" where its icon
// gives no picture; the old template icons go first.
void RebuildActorTemplateIcons(IconLists& lists, const TemplatePicture& picture);
// "effect_" + i for every entry of Effects, "object" where there is no picture.
void RebuildEffectIcons(IconLists& lists, const EffectPicture& picture);
// "Custom." + name for every custom event with a picture, the small list
// copied from the node list, and NodeIconTextures made afresh from both.
void RebuildEventIcons(IconLists& lists, const EventPicture& picture);

}  // namespace tk
