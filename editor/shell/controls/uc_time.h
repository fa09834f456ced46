#pragma once

// ucTime: a duration in milliseconds, typed into up to three fields side by
// side (hours, minutes, seconds; the seconds take fractions down to the
// millisecond). An empty field shows its unit text in grey. Typing raises
// Change at once; leaving a field normalises it, carrying overflow into the
// next unit shown, and pulls the total back into min..max. An indicator at
// the left turns a clock hand once per duration, or in frame-rate mode
// blinks a box with that period.

#include "editor/shell/system_colors.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QLineEdit;
class QTimer;

namespace tk {

class ucTime : public QWidget {
    Q_OBJECT

public:
    // The highest field shown: 0 seconds only, 1 minutes and seconds, 2
    // hours too. It is fixed for the control's life.
    explicit ucTime(QWidget* parent = nullptr, int16_t highestUnit = 2);

    // 0 left, 1 right, 2 centred: the text alignment of the fields.
    int16_t Alignment() const { return alignment_; }
    void setAlignment(int16_t alignment);
    uint32_t BackColor() const { return backColor_; }
    void setBackColor(uint32_t color);
    // The fields' text colour until the control rewrites a field.
    uint32_t ForeColor() const { return boxColor_[0]; }
    void setForeColor(uint32_t color);

    // The sum of the fields, limited to min..max.
    int32_t value() const;
    // Shows v as seconds with three decimals, then normalises the fields.
    void setValue(int32_t v);
    int16_t HighestUnit() const { return highestUnit_; }
    int32_t min() const { return min_; }
    void setMin(int32_t minimum) { min_ = minimum; }
    int32_t max() const { return max_; }
    void setMax(int32_t maximum) { max_ = maximum; }
    bool Framerate() const { return framerate_; }
    void setFramerate(bool framerate);

    QString TextSecond() const { return unitText_[0]; }
    void setTextSecond(const QString& text) { SetUnitText(0, text); }
    QString TextMinute() const { return unitText_[1]; }
    void setTextMinute(const QString& text) { SetUnitText(1, text); }
    QString TextHour() const { return unitText_[2]; }
    void setTextHour(const QString& text) { SetUnitText(2, text); }
    QString TextDay() const { return unitText_[3]; }
    void setTextDay(const QString& text) { unitText_[3] = text; }

    // The stored value of a field: 0 the seconds in milliseconds, 1 minutes, 2 hours.
    int32_t FieldValue(int index) const { return fieldValue_[static_cast<size_t>(index)]; }
    // Whether the field shows its unit text in grey.
    bool FieldIsGrey(int index) const { return boxColor_[static_cast<size_t>(index)] == SystemGrayText; }
    // The indicator's angle in radians.
    float IndicatorPhase() const { return phase_; }
    // One tick of the indicator: advances it by the milliseconds since the last tick.
    void tmrDisplay_Timer();

    // Index 0 seconds, 1 minutes, 2 hours.
    std::array<QLineEdit*, 3> txtTime{};
    QTimer* tmrDisplay;

signals:
    void Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ParseField(int index, bool propagate);
    void SetText(int index, const QString& text);
    void SetBoxColor(int index, uint32_t color);
    void SetUnitText(int index, const QString& text);
    void EnterField(int index);
    void LeaveField(int index);
    void LayoutFields();
    int64_t Total() const;

    int16_t highestUnit_;
    int16_t alignment_ = 2;
    uint32_t backColor_ = SystemWindowBackground;
    std::array<uint32_t, 3> boxColor_{SystemGrayText, SystemGrayText, SystemGrayText};
    std::array<int32_t, 4> fieldValue_{};
    std::array<QString, 4> unitText_;
    int32_t min_ = 1;
    int32_t max_ = 9999999;
    bool framerate_ = false;
    bool updating_ = false;
    float phase_ = 0.0f;
    int32_t lastTick_ = 0;
};

}  // namespace tk
