// The main window's Tools menu, which opens the project-wide resource
// tools, the music player and the options, and the spelling pop-up.

#include "editor/project/editor_state.h"
#include "editor/project/spell_checker.h"
#include "editor/shell/editor_globals.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/resource_reload.h"
#include "editor/shell/warning_dialog.h"
#include "engine/base/settings.h"
#include "engine/load/resource_release.h"
#include "engine/session/logs.h"

#include <QMenu>

#include <exception>

namespace tk {

namespace {

// Connects the Tools menu to the callbacks in openers_ and rebuilds the word list of the spelling
// pop-up. The four resource tools first go back to the project node through ReturnToProjectNode
// and give up if that is refused, so none runs beside an open panel. Handlers that need a project
// call mnuTools_Click themselves, because an action can be triggered without its menu having been
// opened. The chosen spelling word travels through the shared SpellingWord.
constexpr int32_t SoundsPanelKind = 18;

// The tools' windows may fail inside; the menu goes on regardless.
void RunIgnoringErrors(const QString& what, const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        // Only exceptions derived from std::exception are caught and logged; others pass through
        // to the caller.
        WriteLog(what + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
}

}  // namespace

void mdiMain::ConnectToolItems() {
    connect(mnuTools, &QMenu::aboutToShow, this, &mdiMain::mnuTools_Click);
    connect(mnuToolsUpdate, &QAction::triggered, this, [this] {
        mnuTools_Click();
        if (!openers_.updateResources || !mnuToolsUpdate->isEnabled()) return;
        if (!ReturnToProjectNode(QStringLiteral("updating resources"))) return;
        if (JukeMode != 0 && hooks_.stopAllSounds) hooks_.stopAllSounds();
        RunIgnoringErrors(QStringLiteral("Update Resources"), [this] { openers_.updateResources(this); });
        // Reached even when the update threw, since the wrapper above swallows the error, so the
        // music gets its chance to resume.
        if (hooks_.playJukeSong) hooks_.playJukeSong();
    });
    connect(mnuToolsUnused, &QAction::triggered, this, [this] {
        RunResourceTool(openers_.unusedResources, QStringLiteral("determining unused resources"), false);
    });
    connect(mnuToolsOptimize, &QAction::triggered, this, [this] {
        mnuTools_Click();
        if (!openers_.optimizeResources || !mnuToolsOptimize->isEnabled()) return;
        if (!frmWarning::Display(QStringLiteral("This process will fix some file-size issues with your resources that "
                                                "have developed as your project has been upgraded through newer "
                                                "versions of this software. Please let the entire process complete "
                                                "if you do continue."),
                                 QString(), this))
            return;
        if (!ReturnToProjectNode(QStringLiteral("optimizing resources"))) return;
        // ReturnToProjectNode can bring up the start page, so it is hidden while the optimizer
        // runs and shown again afterwards, before the resources are reloaded.
        HideStartPage();
        openers_.optimizeResources(this);
        RunIgnoringErrors(QStringLiteral("Optimize Resources"), [this] {
            SetBrowserVisible(true);
            ShowStartPage();
            ReloadResources(*this);
        });
    });
    connect(mnuToolsProfiler, &QAction::triggered, this, [this] {
        RunResourceTool(openers_.resourceProfiler, QStringLiteral("resource profiling"), true);
    });
    connect(mnuToolsJuke, &QAction::triggered, this, [this] {
        mnuTools_Click();
        if (openers_.musicPlayer && mnuToolsJuke->isEnabled()) openers_.musicPlayer(this);
    });
    connect(mnuToolsOptions, &QAction::triggered, this, [this] {
        // The options need no project, so neither the menu state nor the open panel is checked.
        if (openers_.options) openers_.options(this);
    });
}

void mdiMain::mnuTools_Click() {
    const bool project = !GameFolder.isEmpty();
    for (QAction* item : {mnuToolsUpdate, mnuToolsUnused, mnuToolsOptimize, mnuToolsProfiler})
        item->setEnabled(project);
    // The music player is also unavailable while the panel of this kind is open.
    mnuToolsJuke->setEnabled(project && PanelKind != SoundsPanelKind);
}

void mdiMain::RunResourceTool(const std::function<void(QWidget*)>& opener, const QString& action,
                              bool loadAllKinds) {
    mnuTools_Click();
    if (!opener || GameFolder.isEmpty()) return;
    if (!ReturnToProjectNode(action)) return;
    // Loading has to follow the return to the project node, because that step closes what was
    // open.
    if (loadAllKinds) LoadEditorResources(AllResourceKinds, false);
    opener(this);
}

void mdiMain::SetSpellingSuggestions(const QStringList& words) {
    // actions() returns its own copy of the list, so items can be removed from the menu and
    // deleted during the loop.
    for (QAction* item : mnuSpelling->actions())
        if (item->objectName() == QLatin1String("mnuSpellingWord")) {
            mnuSpelling->removeAction(item);
            delete item;
        }
    // Whatever remains first in the menu is the anchor. Inserting each word before the same item
    // keeps their order, and a null anchor simply appends.
    QAction* before = mnuSpelling->actions().value(0);
    // With no suggestions a single disabled "Words" entry stands in, so the menu still has a line
    // in that place.
    const QStringList captions = words.isEmpty() ? QStringList{QStringLiteral("Words")} : words;
    for (qsizetype index = 0; index < captions.size(); ++index) {
        auto* item = new QAction(captions[index], mnuSpelling);
        item->setObjectName(QStringLiteral("mnuSpellingWord"));
        item->setProperty(ControlIndexProperty, int32_t(index));
        item->setEnabled(!words.isEmpty());
        // The caption is captured by value because the list it comes from is gone when the user
        // picks a word.
        connect(item, &QAction::triggered, mnuSpelling, [caption = captions[index]] { SpellingWord = caption; });
        mnuSpelling->insertAction(before, item);
    }
}

void mdiMain::mnuSpellingAdd_Click() {
    // A word the dictionary doesn't take is only logged; the user sees no message.
    if (!SpellChecker.AddWord(SpellingWord))
        WriteLog(QStringLiteral("The word \"") + SpellingWord + QStringLiteral("\" could not be added to the dictionary."));
}

}  // namespace tk
