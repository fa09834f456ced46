/*
 * Builds the pop-up's starting list by laying captions over default-made items, which are already
 * visible and enabled, so a caller changes only what differs for its resource.
 */
#include "editor/resources/module/resource_action_windows.h"

namespace tk {

ResourceMenuItems DefaultResourceMenuItems() {
    const char* captions[ResourceMenuItemCount] = {"&Replace", "&Edit",  "Edit (w/ &Alpha)", "Pre&view",
                                                   "E&xport",  "-",      "C&ut",             "&Copy",
                                                   "&Paste",   "-",      "&Clear"};
    ResourceMenuItems items;
    for (int32_t i = 0; i < ResourceMenuItemCount; ++i) items[size_t(i)].caption = QString::fromLatin1(captions[i]);
    return items;
}

}  // namespace tk
