#pragma once

// The open project as the main window's tree: maps and interfaces from their
// entries, then the fixed nodes of every project; built once per load, then
// the editor is handed to the user.

namespace tk {

class mdiMain;

// The tree rebuilt, translated, the start page's browser back, the icon
// lists rebuilt and the root selected; with newFromTemplate the first map
// is opened.
void BuildProjectTree(mdiMain& main, bool newFromTemplate);

}  // namespace tk
