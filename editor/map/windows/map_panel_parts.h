#pragma once

// The map panel put together: the Edit commands and the undo ring on the
// main window's Edit menu, the mouse tools on the view, the route side bar
// and its keys, the test run, the properties dialog and the Map and View
// menus' way to the panel. The program installs them once.

namespace tk {

class ImageList;
class mdiMain;

// The actor template picker shows the templates with their icons.
void InstallMapPanelParts(mdiMain& main, const ImageList* templateIcons);

}  // namespace tk
