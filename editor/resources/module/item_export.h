#pragma once

// An item exported as a resource package: the item's own file, then the
// sounds, the ammunition item, the effects and the clothing sprites it uses,
// each resource once however often the item refers to it (two entries of
// one resource would import as two records with one identifier). The
// records go in as they are in memory; the package is saved in one atomic
// write.

#include "engine/formats/resource_package.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tk {

// A resource an item's package holds: its entry name (".qso", ".qc8") and index.
struct ItemExportResource {
    QString Name;
    int32_t Index = 0;

    bool operator==(const ItemExportResource&) const = default;
};

// Items(item) first, then its sounds (use, target, reload, empty, result),
// its ammunition item, its effects (use, target, projectile, result), and
// for each clothing category from 0 to 11 but arms and sleeves, within it
// each body by index, the clothing sprite worn on that body. Only
// references of 0 or more that name a record; each resource once.
std::vector<ItemExportResource> ItemExportResources(int32_t item);

// The entries of ItemExportResources, each the bytes its own writer writes.
std::vector<ResourcePackageEntry> ItemExportEntries(int32_t item);

// Saves the package of Items(item) at path. Raises tk::Error when the file
// cannot be saved; the file at the path is then as it was.
void ExportItemPackage(const QString& path, int32_t item);

}  // namespace tk
