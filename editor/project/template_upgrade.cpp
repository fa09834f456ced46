#include "editor/project/template_upgrade.h"

#include "editor/project/editor_paths.h"
#include "editor/project/file_copies.h"
#include "editor/project/project_state.h"
#include "engine/base/error.h"
#include "engine/base/settings.h"
#include "engine/base/shared.h"
#include "engine/io/game_files.h"
#include "engine/io/project_files.h"
#include "engine/model/game_state.h"
#include "engine/session/logs.h"

#include <array>
#include <initializer_list>

namespace tk {

namespace {

// The version each row came with: a project stored before it lacks the row's files.
constexpr int32_t HudVersion = 100434;
constexpr int32_t LoadingScreenVersion = 100463;
constexpr int32_t ActorHudVersion = 100469;
constexpr int32_t DoorSetVersion = 100389;
constexpr int32_t MenuVersion = 100496;
constexpr int32_t ShopVersion = 100553;
constexpr int32_t InputCodeVersion = 100561;
constexpr int32_t ActorTemplateVersion = 100617;
constexpr int32_t DynamicObjectVersion = 100637;
constexpr int32_t PlainActorVersion = 100645;
constexpr int32_t ActionIconVersion = 100657;
constexpr int32_t FullScreenVersion = 100676;
constexpr int32_t FullScreenRedoneVersion = 100683;

const QString EffectExtension = QStringLiteral(".qdy");

QString TemplateFile(const QString& relative) { return TemplateFolder() + QLatin1Char('/') + relative; }

// The project's file of that name in whatever letter case it was saved.
QString ProjectTarget(const QString& name) { return ProjectFilePath(GameFolder, name); }

void CopyIn(const QString& source, const QString& targetName) {
    CopyFileIfMissing(TemplateFile(source), ProjectTarget(targetName));
}

void CopyInterfaces(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const QString file = QString::fromLatin1(name) + QStringLiteral(".qui");
        CopyIn(QStringLiteral("Base/Copy/") + file, file);
    }
}

QString EffectName(int32_t number) { return QString::number(number) + EffectExtension; }

// Appends three effects after the unbroken run of effect files. The four
// numbers above the run are cleared first, so that a stray file past a gap
// cannot stay in the new run's place; each file cleared is logged, since it
// may hold the designer's work.
void AppendEffects(const QString& sourceFolder, const std::array<const char*, 3>& names) {
    const int32_t last = FolderFileSource(GameFolder).LastNumberedFile(QLatin1Char('*') + EffectExtension);
    for (int32_t k = 1; k <= 4; ++k) {
        const QString stray = FindProjectFile(GameFolder, EffectName(last + k));
        if (stray.isEmpty()) continue;
        DeleteFileIfExists(stray);
        if (!FileExists(stray))
            WriteLog(QStringLiteral("Template upgrade: deleted the effect file \"%1\", which lay past the effect "
                                    "files 0 to %2.")
                         .arg(stray)
                         .arg(last));
    }
    const QString prefix = sourceFolder.isEmpty() ? QString() : sourceFolder + QLatin1Char('/');
    for (int32_t k = 0; k < 3; ++k) CopyIn(prefix + QString::fromLatin1(names[size_t(k)]), EffectName(last + 1 + k));
}

// The template's sub-folder of the genre's action icons: the template folder
// itself for a genre without art of its own.
QString GenreWord() {
    if (GameSettings.GenreKey == QStringLiteral("RPG Indie")) return QStringLiteral("Indie");
    if (GameSettings.GenreKey == QStringLiteral("RPG Pro")) return QStringLiteral("Pro");
    return {};
}

// The project's interface becomes the template's. The template's bytes are
// read before the old file goes, and replace it in one rename: a template
// that cannot be read leaves the project's own interface in place.
void ReplaceInterface(const QString& name) {
    const QString file = name + QStringLiteral(".qui");
    try {
        SaveFileAtomic(ProjectTarget(file), ReadFileBytes(TemplateFile(QStringLiteral("Base/Copy/") + file)));
    } catch (const Error&) {
        // Nothing is reported: the project keeps what it had.
    }
}

}  // namespace

QString TemplateFolder() { return EditorShareFolder() + QStringLiteral("/Template"); }

void UpgradeProjectFromTemplate(int32_t version) {
    // No project folder: nothing to bring up to date.
    if (GameFolder.isEmpty()) return;
    if (version < HudVersion) CopyInterfaces({"HUD"});
    if (version < LoadingScreenVersion) CopyInterfaces({"Loading Screen"});
    if (version < ActorHudVersion) CopyInterfaces({"Character HUD", "Vehicle HUD"});
    if (version < DoorSetVersion) CopyIn(QStringLiteral("Indie/General.qdo"), QStringLiteral("0.qdo"));
    if (version < MenuVersion) {
        CopyInterfaces({"Status", "Equipment", "Equipment Items", "Inventory", "Magic", "Main Menu", "Party",
                        "Quit Game", "Statistics", "Party Use Item", "Party Use Magic"});
        AppendEffects(QStringLiteral("Indie"), {"Window Background.qdy", "Window Border.qdy", "Window Selection.qdy"});
    }
    if (version < ShopVersion) CopyInterfaces({"Shop Intro", "Shop Items", "Shop Trade", "Inn"});
    if (version < InputCodeVersion) CopyInterfaces({"Input Code"});
    if (version < ActorTemplateVersion) {
        CopyIn(QStringLiteral("Indie/Character.qat"), QStringLiteral("0.qat"));
        CopyIn(QStringLiteral("Indie/Vehicle.qat"), QStringLiteral("1.qat"));
        CopyIn(QStringLiteral("Indie/Turret.qat"), QStringLiteral("2.qat"));
    }
    if (version < DynamicObjectVersion) {
        CopyIn(QStringLiteral("Base/Dynamic Object.qat"), QStringLiteral("3.qat"));
        StateNeedsSaving = true;
    }
    if (version < PlainActorVersion) {
        CopyIn(QStringLiteral("Base/Actor.qat"), QStringLiteral("4.qat"));
        StateNeedsSaving = true;
    }
    if (version < ActionIconVersion) {
        AppendEffects(GenreWord(), {"Action Icon Enter.qdy", "Action Icon Talk.qdy", "Action Icon Use.qdy"});
        StateNeedsSaving = true;
    }
    if (version < FullScreenVersion) {
        CopyInterfaces({"Full Screen"});
        StateNeedsSaving = true;
    } else if (version < FullScreenRedoneVersion) {
        ReplaceInterface(QStringLiteral("Full Screen"));
        StateNeedsSaving = true;
    }
}

}  // namespace tk
