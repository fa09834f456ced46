#pragma once

// "Effect Graphic": one graphic of an effect (EditedEffectFrame), its
// picture and sheet layout, how it is drawn, and every particle setting as
// a range, with a live preview drawn through the renderer.

#include <QDialog>

namespace tk {

class EditorMedia;

class frmEffectGraphic : public QDialog {
    Q_OBJECT

public:
    // Without media the dialog shows no preview.
    explicit frmEffectGraphic(EditorMedia* media = nullptr, QWidget* owner = nullptr);
    ~frmEffectGraphic() override;

    // True after OK; false after Cancel or a close.
    bool DialogAccepted = false;

private:
    EditorMedia* media_;
};

// Shows the dialog modally over the owner on EditedEffectFrame; true when
// it was accepted.
bool EditEffectGraphic(QWidget* owner, EditorMedia* media);

}  // namespace tk
