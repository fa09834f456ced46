/*
 * Shows one centred button that runs the create function it was given. PanelKind is read once, in
 * the constructor, to choose the captions, so a later change does not relabel an existing page; a
 * kind other than 1 or 3 keeps the texts left by TranslateForm.
 */
#include "editor/shell/frm_mini_maps.h"

#include "editor/project/editor_state.h"
#include "editor/shell/mdi_main.h"
#include "editor/shell/translate_form.h"

#include <QPushButton>
#include <QResizeEvent>

#include <utility>

namespace tk {

namespace {

constexpr int32_t MapsFolderKind = 1;
constexpr int32_t InterfacesFolderKind = 3;

}  // namespace

frmMiniMaps::frmMiniMaps(std::function<void()> create, QWidget* parent)
    : Panel(parent), create_(std::move(create)), buttonNew_(new QPushButton(QStringLiteral("Create Map"), this)) {
    setObjectName(QStringLiteral("frmMiniMaps"));
    setWindowTitle(QStringLiteral("Maps"));
    buttonNew_->setObjectName(QStringLiteral("buttonNew"));
    buttonNew_->resize(160, 40);
    connect(buttonNew_, &QPushButton::clicked, this, [this] {
        // An empty function makes the press do nothing.
        if (create_) create_();
    });
    TranslateForm(this);
    // Set after the translation, so these texts stand whatever it put there.
    if (PanelKind == MapsFolderKind) {
        setWindowTitle(QStringLiteral("Maps"));
        buttonNew_->setText(QStringLiteral("&Create Map"));
    } else if (PanelKind == InterfacesFolderKind) {
        setWindowTitle(QStringLiteral("Interfaces"));
        buttonNew_->setText(QStringLiteral("&Create Interface"));
    }
    CentreButton();
}

void frmMiniMaps::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    CentreButton();
}

void frmMiniMaps::CentreButton() {
    const QRect inner = contentsRect();
    // For a 400 by 300 area at 0, 0 the 160 by 40 button goes to 120, 130.
    buttonNew_->move(inner.left() + inner.width() / 2 - buttonNew_->width() / 2,
                     inner.top() + inner.height() / 2 - buttonNew_->height() / 2);
}

Panel* MakeMapsFolderPage(mdiMain& main, QWidget* parent) {
    // Holds main by reference, so the window must outlive the page.
    return new frmMiniMaps(
        [&main] {
            if (main.Hooks().mapNew) main.Hooks().mapNew(true);
        },
        parent);
}

}  // namespace tk
