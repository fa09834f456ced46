/*
 * Splits one duration over up to three line edits and adds it up again. Typing runs ParseField
 * without propagation, which just stores the number, and then raises Change. Leaving a field runs
 * it with propagation, which carries overflow upward and rewrites the text, after which LeaveField
 * may pull the total into range through setValue. updating_ mutes the text signal while ParseField
 * rewrites fields. Apart from this, a 10 ms timer that runs while the control is shown turns
 * value() into the angle paintEvent draws.
 */
#include "editor/shell/controls/uc_time.h"

#include "editor/shell/rounding.h"
#include "editor/shell/validation.h"

#include "engine/base/clock.h"
#include "engine/base/conversions.h"
#include "engine/base/shared.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QTimer>
#include <QValidator>

#include <cmath>

namespace tk {

namespace {

// The largest value each field keeps before it carries: milliseconds of a
// minute, minutes of an hour, hours of a day, days.
constexpr std::array<int64_t, 4> FieldMaximum = {59999, 59, 23, 2147483647};
constexpr std::array<int, 3> FieldLength = {11, 5, 3};
// Pixels kept free at the left. The circle in paintEvent spans x 0 to 16, and the timer repaints
// just this strip.
constexpr int IndicatorWidth = 18;

// How many characters the user may type into a field. Unlike a maximum
// length it leaves the texts the control writes itself whole.
class TypingLimit : public QValidator {
public:
    TypingLimit(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}
    // Looks at the length alone, so letters can be typed too; ParseField counts text that is no
    // number as 0.
    State validate(QString& input, int&) const override { return input.size() <= limit_ ? Acceptable : Invalid; }

private:
    int limit_;
};

Qt::Alignment TextAlignment(int16_t alignment) {
    switch (alignment) {
    case 0: return Qt::AlignLeft | Qt::AlignVCenter;
    case 1: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignHCenter | Qt::AlignVCenter;
    }
}

}  // namespace

ucTime::ucTime(QWidget* parent, int16_t highestUnit)
    : QWidget(parent), highestUnit_(highestUnit < 0 ? 0 : (highestUnit > 2 ? 2 : highestUnit)) {
    setObjectName(QStringLiteral("ucTime"));
    unitText_ = {QStringLiteral("s"), QStringLiteral("m"), QStringLiteral("h"), QStringLiteral("d")};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QLineEdit(unitText_[static_cast<size_t>(i)], this);
        box->setObjectName(QStringLiteral("txtTime"));
        box->setProperty("Index", i);
        box->setValidator(new TypingLimit(FieldLength[static_cast<size_t>(i)], box));
        box->setAlignment(TextAlignment(alignment_));
        box->installEventFilter(this);
        txtTime[static_cast<size_t>(i)] = box;
        // Connected after the box got its unit text, so construction raises no Change.
        connect(box, &QLineEdit::textChanged, this, [this, i] {
            if (updating_) return;
            ParseField(i, false);
            emit Change();
        });
        SetBoxColor(i, boxColor_[static_cast<size_t>(i)]);
        if (i > highestUnit_) box->hide();
    }
    setTabOrder(txtTime[2], txtTime[1]);
    setTabOrder(txtTime[1], txtTime[0]);
    tmrDisplay = new QTimer(this);
    tmrDisplay->setObjectName(QStringLiteral("tmrDisplay"));
    tmrDisplay->setInterval(10);
    connect(tmrDisplay, &QTimer::timeout, this, &ucTime::tmrDisplay_Timer);
    LayoutFields();
}

void ucTime::setAlignment(int16_t alignment) {
    alignment_ = alignment;
    for (QLineEdit* box : txtTime) box->setAlignment(TextAlignment(alignment));
}

void ucTime::setBackColor(uint32_t color) {
    backColor_ = color;
    for (QLineEdit* box : txtTime) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, DisplayColor(color, palette));
        box->setPalette(palette);
    }
}

void ucTime::setForeColor(uint32_t color) {
    for (int i = 0; i < 3; ++i) SetBoxColor(i, color);
}

void ucTime::setFramerate(bool framerate) {
    framerate_ = framerate;
    update();
}

// The stored colour is also the field's state: FieldIsGrey compares it with SystemGrayText, and
// EnterField and SetUnitText act on the answer. Callers set the colour before the text, so a
// Change handler already sees the new state.
void ucTime::SetBoxColor(int index, uint32_t color) {
    boxColor_[static_cast<size_t>(index)] = color;
    QLineEdit* box = txtTime[static_cast<size_t>(index)];
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, DisplayColor(color, palette));
    box->setPalette(palette);
}

void ucTime::SetText(int index, const QString& text) {
    QLineEdit* box = txtTime[static_cast<size_t>(index)];
    // Setting even an equal text would move the cursor and clear the undo history.
    if (box->text() != text) box->setText(text);
}

void ucTime::SetUnitText(int index, const QString& text) {
    unitText_[static_cast<size_t>(index)] = text;
    if (FieldIsGrey(index)) SetText(index, text);
}

// Reads a field's text into fieldValue_. With propagate false nothing is rewritten, so the cursor
// stays put while the user types, and 90 in the seconds is simply stored as 90000. With propagate
// true the excess moves up: 90 seconds become 1 minute and 30000 ms.
void ucTime::ParseField(int index, bool propagate) {
    const size_t i = static_cast<size_t>(index);
    const QString text = txtTime[i]->text().trimmed();
    int64_t n = 0;
    if (const std::optional<double> number = text.isEmpty() ? std::nullopt : ParseLocaleNumber(text)) {
        // Seconds are stored in milliseconds, so 1.5 becomes 1500. A number that does not convert
        // to 32 bits takes the else branch and keeps the field's earlier positive value.
        if (const std::optional<int32_t> converted = RoundToLong(index == 0 ? *number * 1000 : *number)) {
            n = *converted;
            const int64_t maximum = FieldMaximum[i];
            // The highest field shown has nowhere to carry to and keeps its excess: with seconds
            // alone, 90 stays 90 seconds.
            if (n > maximum && propagate && index + 1 <= highestUnit_) {
                updating_ = true;
                // The sum is written as text because the nested ParseField reads the text, not the
                // stored value. It is formed in 64 bits, so adding the carry cannot overflow.
                SetText(index + 1, QString::number(int64_t{fieldValue_[i + 1]} + n / (maximum + 1)));
                updating_ = false;
                n %= maximum + 1;
                ParseField(index + 1, propagate);
            }
        } else {
            n = fieldValue_[i] > 0 ? fieldValue_[i] : 0;
        }
    }
    fieldValue_[i] = static_cast<int32_t>(n);
    if (!propagate) return;
    // Set again here because a nested call has already cleared the flag on its way out.
    updating_ = true;
    if (n < 1) {
        SetBoxColor(index, SystemGrayText);
        SetText(index, unitText_[i]);
    } else {
        SetBoxColor(index, SystemWindowText);
        SetText(index, index == 0 ? ThousandthsText(n) : QString::number(n));
    }
    updating_ = false;
}

int64_t ucTime::Total() const {
    // Widened before multiplying, since 597 hours in milliseconds no longer fit 32 bits.
    return int64_t{fieldValue_[0]} + int64_t{fieldValue_[1]} * 60000 + int64_t{fieldValue_[2]} * 3600000;
}

// Limits the result without touching the fields, which may hold a total out of range while the
// user is typing.
int32_t ucTime::value() const {
    const int64_t total = Total();
    if (total < min_) return min_;
    if (total > max_) return max_;
    return static_cast<int32_t>(total);
}

// The upper fields are emptied first, as the carry adds to what they hold. For 3723500 the seconds
// field gets 3723.5 in the locale's format; ParseField carries 62 minutes and keeps 3500 ms, then
// carries 1 hour and keeps 2 minutes. v itself is not limited to min_..max_.
void ucTime::setValue(int32_t v) {
    // Each rewrite that changes a field's text counts as typing and raises Change.
    SetBoxColor(2, SystemGrayText);
    // updating_ must be false here: the text signal is what sets the stored hours back to 0, and
    // likewise the minutes below.
    SetText(2, unitText_[2]);
    SetBoxColor(1, SystemGrayText);
    SetText(1, unitText_[1]);
    SetBoxColor(0, SystemWindowText);
    SetText(0, QLocale().toString(v / 1000.0, 'f', 3));
    ParseField(0, true);
}

void ucTime::EnterField(int index) {
    if (!FieldIsGrey(index)) return;
    SetBoxColor(index, SystemWindowText);
    SetText(index, QString());
}

void ucTime::LeaveField(int index) {
    // Normalising comes first, so Total adds up the carried values. With the default limits, three
    // empty fields total 0 and become 1 ms, while 3 hours become 2 hours, 46 minutes and 39.999
    // seconds.
    ParseField(index, true);
    const int64_t total = Total();
    if (total < min_)
        setValue(min_);
    else if (total > max_)
        setValue(max_);
}

bool ucTime::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        for (int i = 0; i < 3; ++i) {
            if (watched != txtTime[static_cast<size_t>(i)]) continue;
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Switching to another program or opening a menu is not leaving the field.
            const bool passing = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
            if (event->type() == QEvent::FocusIn && !passing) EnterField(i);
            if (event->type() == QEvent::FocusOut && !passing) LeaveField(i);
        }
    }
    // The event is not consumed, so the line edit still does its own focus handling afterwards.
    return QWidget::eventFilter(watched, event);
}

// Places the fields from the right end, highest unit leftmost, with 4 pixels between them. At
// width 218 with three fields, avail is 200 and fieldWidth 67, giving left edges 18, 85 and 152.
// At width 118 a third would be 33, so the seconds get 40 and the others 30 each, at 18, 48 and
// 78.
void ucTime::LayoutFields() {
    const int w = width();
    const int h = height();
    const int u = highestUnit_;
    const double avail = RoundHalfEven(w - IndicatorWidth);
    double fieldWidth = RoundHalfEven(avail / (u + 1));
    // Narrow controls give the seconds 40 pixels and share the rest; with
    // the seconds alone there is nothing to share.
    if (fieldWidth < 36 && u > 0) fieldWidth = RoundHalfEven((avail - 40) / u);
    // The 4 pixel gap would leave no box width, so the previous layout stays.
    if (fieldWidth <= 4) return;
    for (int i = 0; i < 3; ++i) {
        QLineEdit* box = txtTime[static_cast<size_t>(i)];
        if (i > u) {
            box->hide();
            continue;
        }
        const int left = static_cast<int>(RoundHalfEven(w - avail + fieldWidth * (u - i)));
        const int boxWidth = i == 0 ? w - left : static_cast<int>(fieldWidth) - 4;
        box->setGeometry(left, 0, boxWidth, h);
        box->show();
    }
}

void ucTime::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutFields();
}

void ucTime::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    tmrDisplay->start();
}

void ucTime::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    tmrDisplay->stop();
}

// Advances the angle by elapsed / value() of a full turn: 10 ms of a 2000 ms duration add a
// two-hundredth. lastTick_ survives hiding, so the first tick after showing again covers the
// hidden time as well.
void ucTime::tmrDisplay_Timer() {
    const int32_t now = TickCount();
    // Zero stands for no tick yet; the first call then counts as 1 ms.
    if (lastTick_ == 0) lastTick_ = now;
    // The tick counter wraps; the unsigned difference is the time between.
    int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(lastTick_));
    lastTick_ = now;
    if (elapsed <= 0) elapsed = 1;
    const int32_t v = value();
    // A duration no longer than the timer interval would turn fully within one tick, so the angle
    // rests. The test also keeps v from being zero in the division.
    if (v > tmrDisplay->interval()) phase_ = ModuloTwoPi(phase_ + TwoPi * static_cast<float>(elapsed) / static_cast<float>(v));
    update(0, 0, IndicatorWidth, height());
}

void ucTime::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor grey = DisplayColor(SystemGrayText, palette());
    painter.setPen(grey);
    const float middle = static_cast<float>(height()) / 2;
    if (!framerate_) painter.drawEllipse(QPointF(8, middle), 8, 8);
    const int32_t v = value();
    if (v > tmrDisplay->interval()) {
        if (framerate_) {
            // The box shows during the second half of each period.
            if (ModuloTwoPi(phase_) > Pi) painter.fillRect(QRectF(QPointF(2, 2), QPointF(13, height() - 3)), grey);
        } else {
            // Angle 0 points right, and as y grows downward the hand turns clockwise.
            painter.drawLine(QPointF(8, middle), QPointF(8 + 8 * std::cos(phase_), middle + 8 * std::sin(phase_)));
        }
    } else if (v <= 0 && !framerate_) {
        // A second, inner circle marks a duration of zero or less, which value() can return only
        // when min_ or max_ allows it.
        painter.drawEllipse(QPointF(8, middle), 6, 6);
    }
}

}  // namespace tk
