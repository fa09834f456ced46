/*
 * Keeps one table of engine ports in a global and answers which of them are still null.
 * InstallPorts overwrites the table, MissingPorts runs a list of null tests over it, and
 * PortGlobals puts it back to its starting state. The objects behind the pointers belong to the
 * caller; nothing here creates or deletes them.
 */
#include "engine/hooks/ports.h"

#include "engine/base/globals_group.h"
#include "engine/base/settings.h"

namespace tk {

namespace {

struct Entry {
    const char* name;
    bool (*missing)(const EnginePorts&);
};

// MissingPorts reports names in the order of these rows. gameFiles and eventAliases have no row,
// because their null is a working default and not a gap.
constexpr Entry entries[] = {
    {"host", [](const EnginePorts& p) { return p.host == nullptr; }},
    {"editor views", [](const EnginePorts& p) { return p.views == nullptr; }},
    {"image operations", [](const EnginePorts& p) { return p.imageOperations == nullptr; }},
    {"music channels", [](const EnginePorts& p) { return p.musicChannels == nullptr; }},
    {"game variable lists", [](const EnginePorts& p) { return p.variableLists == nullptr; }},
    {"map linker", [](const EnginePorts& p) { return p.mapLinker == nullptr; }},
    {"script", [](const EnginePorts& p) { return p.script == nullptr; }},
    {"world", [](const EnginePorts& p) { return p.world == nullptr; }},
    {"render", [](const EnginePorts& p) { return p.render == nullptr; }},
    {"session", [](const EnginePorts& p) { return p.session == nullptr; }},
    {"resource releaser", [](const EnginePorts& p) { return p.releaser == nullptr; }},
    {"script library", [](const EnginePorts& p) { return p.library == nullptr; }},
    {"media platform", [](const EnginePorts& p) { return p.media == nullptr; }},
    {"library graphics", [](const EnginePorts& p) { return p.libraryGraphics == nullptr; }},
    {"game loop", [](const EnginePorts& p) { return p.loop == nullptr; }},
    {"shell", [](const EnginePorts& p) { return p.shell == nullptr; }},
};

}  // namespace

// The ports in force: none as the program starts, until StartEngine.
#define TK_PORT_GLOBALS(X) \
    X(installedPorts, )

namespace detail {
TK_PORT_GLOBALS(TK_DEFINE_GLOBAL)
}  // namespace detail

void PortGlobals::Reset() {
    using detail::installedPorts;
    // The using declaration above lets the list's unqualified installedPorts resolve here.
    TK_PORT_GLOBALS(TK_RESET_GLOBAL)
}

void PortGlobals::ResetAll() {
    Reset();
    SettingsGlobals::ResetAll();
}

// A plain struct copy: nothing is merged with the earlier table, and the objects it pointed to are
// neither told nor deleted.
void InstallPorts(const EnginePorts& ports) { detail::installedPorts = ports; }

std::vector<QString> MissingPorts() {
    std::vector<QString> names;
    for (const Entry& entry : entries)
        if (entry.missing(detail::installedPorts)) names.push_back(QString::fromLatin1(entry.name));
    return names;
}

}  // namespace tk
