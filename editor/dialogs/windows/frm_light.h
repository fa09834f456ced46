#pragma once

// "Light": every property of one light on the map, edited on a copy of
// CurrentObject's light that OK writes back.

#include "editor/dialogs/windows/area_object_form.h"
#include "editor/shell/common_dialog.h"
#include "engine/model/map_objects.h"

namespace tk {

class FrmLight final : public AreaObjectForm {
    Q_OBJECT

public:
    explicit FrmLight(QWidget* parent = nullptr);

    const Light& EditedLight() const { return light_; }
    // The colour button's back colour (an editor colour).
    int32_t ButtonColor() const { return color_; }

    QGroupBox* frameColor;
    QPushButton* buttonColor;
    QCheckBox* checkDark;

protected:
    void Fill() override;
    void StoreCopy() override;

private:
    void SetButtonColor(int32_t color);
    void PickLightColour();

    Light light_;
    int32_t color_ = 0;
    clsCommonDialog commonDialog_;
};

// The light tool's dialog, found by its kind.
void RegisterLightDialog();

}  // namespace tk
