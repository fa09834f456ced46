#pragma once

// The resources of the open project that nothing refers to: every map and
// interface file, the global map, the items (following ammunition to a
// fixed point), custom events, actor templates, system scripts and input
// sets are scanned for references, and what stays unmarked is listed with
// the size of its file. Script text is not read, only the node graphs, so
// the answer is advisory.
//
// The "used" marks are kept apart from the records' changed flags: those
// stand for unsaved edits of the panels and are left as they are.

#include <QString>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace tk {

class colObjectModel;
struct Actor;
struct EventScript;

// One mark per record of every kind and category that the scan marks.
class ResourceMarks {
public:
    // Sized from the arrays as they stand, every mark clear.
    void Clear();
    // True when the index names a record not marked before, which is marked
    // now; false, changing nothing, for -1 (none), -2 (unresolved), an index
    // past the array or a record marked already.
    bool Mark(int32_t kind, int32_t index, int32_t category = 0);
    bool IsMarked(int32_t kind, int32_t index, int32_t category = 0) const;

private:
    std::map<std::pair<int32_t, int32_t>, std::vector<bool>> marks_;
};

// The scan's steps over the records in memory; the marks gather what they find.
class UnusedResourceScan {
public:
    // Without a model no script node is looked at.
    explicit UnusedResourceScan(const colObjectModel* model) : model_(model) {}

    // The node graph of a compiled script: quoted literal arguments of the
    // item, effect, sound, sprite and tile-set types.
    void ScanScriptNodes(const EventScript& script);
    void ScanActor(const Actor& actor);
    // The map or interface at that index of Maps (-1 the global map).
    void ScanMap(int32_t mapIndex);
    // The marked items' own references; an item that becomes marked as
    // ammunition starts the walk again.
    void ScanItems();
    // Custom events, actor templates, system scripts and input sets.
    void ScanGameScripts();

    ResourceMarks marks;

private:
    void MarkArgument(const QString& type, const QString& name, int32_t& spriteCategory, int32_t& tileSetLayer);
    void ScanTileLayers(int32_t mapIndex);

    const colObjectModel* model_;
};

struct UnusedResourcesList {
    std::vector<QString> Lines;  // "Sound/Music: Door Creak"
    int64_t WastedBytes = 0;     // the listed resources' files
};

// The whole scan, each map and interface file of the project read into
// slot 0 of Maps without preparation (a file that cannot be read, or is of
// another version, is passed over), then the listing in kind, category and
// index order. Sprites of the arms and sleeves categories, which have no
// files, and the legacy kinds are never listed.
UnusedResourcesList FindUnusedResources(const colObjectModel* model);

// The label's caption followed by the bytes in megabytes, to two decimals
// with the user's decimal separator: "Total Space Wasted: 1.25 MB".
QString WastedSpaceCaption(const QString& caption, int64_t bytes);

}  // namespace tk
