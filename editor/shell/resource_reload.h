#pragma once

// Every resource of the open project read again after its files changed,
// with the start page as the render target meanwhile.

namespace tk {

class mdiMain;

void ReloadResources(mdiMain& main);

}  // namespace tk
