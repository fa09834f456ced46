/*
 * Drives a duration control, whose value is in milliseconds, with the focus and text events a user
 * would cause, and checks its boxes, its value and its turning indicator. The fixture holds one
 * control at a time, and its helpers address that control's boxes by index. Setting a box's text
 * changes the field's number at once, while carrying and the range reach the texts when the box is
 * left or the value is set in code. The indicator test replaces the global tick count, so it must
 * give the real one back before it ends.
 */
#include "editor/shell/controls/uc_time.h"

#include "editor_test_support.h"

#include "engine/base/clock.h"
#include "engine/base/conversions.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace tk {
namespace {

// Indices into txtTime, counted from the smallest unit up. They share the scale of the highest
// unit passed to Make: Make(1) shows minutes and seconds.
constexpr int Seconds = 0, Minutes = 1, Hours = 2;

class TimeControl : public ::testing::Test {
protected:
    // Replaces the control of an earlier call, so a reference kept from that call is dead
    // afterwards and the helpers act on the new control. changes_ is not reset here and goes on
    // counting, which is why tests that look at it set it to 0 themselves.
    ucTime& Make(int16_t highestUnit) {
        time_ = std::make_unique<ucTime>(nullptr, highestUnit);
        time_->resize(169, 21);
        QObject::connect(time_.get(), &ucTime::Change, [this] { ++changes_; });
        return *time_;
    }
    // The three boxes exist whatever the highest unit is; those above it are merely hidden, so 0
    // to 2 are valid indices for any control.
    QLineEdit* Box(int index) const { return time_->txtTime[static_cast<size_t>(index)]; }
    QString Text(int index) const { return Box(index)->text(); }
    // Sends the event straight to the box, so the handlers have run when this returns and no
    // window has to be active. The Tab reason matters: a focus loss with ActiveWindowFocusReason
    // does not count as leaving the field.
    void Focus(int index, QEvent::Type type) {
        QFocusEvent event(type, Qt::TabFocusReason);
        QCoreApplication::sendEvent(Box(index), &event);
    }
    // Enters the field, types the text and, when asked, leaves it.
    void Type(int index, const QString& text, bool leave = true) {
        Focus(index, QEvent::FocusIn);
        Box(index)->setText(text);
        if (leave) Focus(index, QEvent::FocusOut);
    }

    std::unique_ptr<ucTime> time_;
    int changes_ = 0;
};

TEST_F(TimeControl, LeavingAFieldCarriesIntoTheNextUnitShown) {
    ucTime& time = Make(1);
    // 90 seconds split into 1 minute and 30 seconds on leaving; the total stays 90 * 1000 ms.
    Type(Seconds, QStringLiteral("90"));
    EXPECT_EQ(Text(Minutes), QStringLiteral("1"));
    EXPECT_EQ(Text(Seconds), QStringLiteral("30"));
    EXPECT_EQ(time.value(), 90000);
    EXPECT_FALSE(time.FieldIsGrey(Minutes));

    ucTime& hours = Make(2);
    // 119 minutes are 7,140,000 ms. The maximum is raised to the largest int32 so that the range
    // cannot cut into this carry.
    hours.setMax(2147483647);
    Type(Minutes, QStringLiteral("119"));
    EXPECT_EQ(Text(Hours), QStringLiteral("1"));
    EXPECT_EQ(Text(Minutes), QStringLiteral("59"));
    Type(Seconds, QStringLiteral("1.5"), false);
    EXPECT_EQ(hours.FieldValue(Seconds), 1500) << "typing takes the number before the field is left";
    EXPECT_EQ(hours.value(), 3600000 + 59 * 60000 + 1500);
    // A carry goes on up to the highest field shown, and no further.
    Type(Seconds, QStringLiteral("3600"));
    // Before this the fields held 1 h, 59 min and 1.5 s. The 3600 s replace the 1.5 and give 60
    // minutes, making 119; 60 of those become an hour, so 2 h and 59 min remain. No seconds are
    // left, and a zero field shows its unit text.
    EXPECT_EQ(Text(Hours), QStringLiteral("2"));
    EXPECT_EQ(Text(Minutes), QStringLiteral("59"));
    EXPECT_EQ(Text(Seconds), QStringLiteral("s"));
    Type(Hours, QStringLiteral("30"));
    // There is no field above hours, so 30 stays as typed.
    EXPECT_EQ(Text(Hours), QStringLiteral("30"));
}

TEST_F(TimeControl, WholeUnitsRoundHalvesToEven) {
    ucTime& time = Make(2);
    const struct {
        const char* typed;
        int32_t stored;
    } cases[] = {{"2.5", 2}, {"3.5", 4}, {"2.4", 2}, {"abc", 0}, {"", 0}, {"1,000", 1000}};
    for (const auto& c : cases) {
        // The field is not left, so nothing is carried and FieldValue shows the bare conversion:
        // 1000 minutes stay 1000. Text without a number counts as 0, and a comma is read as a
        // thousands separator.
        Type(Minutes, QString::fromUtf8(c.typed), false);
        EXPECT_EQ(time.FieldValue(Minutes), c.stored) << c.typed;
    }
    // A number too large to convert keeps the field's positive value.
    Type(Seconds, QStringLiteral("5"), false);
    Type(Seconds, QStringLiteral("99999999999"), false);
    EXPECT_EQ(time.FieldValue(Seconds), 5000);
}

TEST_F(TimeControl, SettingTheValueShowsSecondsThenNormalises) {
    ucTime& time = Make(2);
    // 119999 ms are 1 minute and 59.999 seconds. The hours come out as zero, so that box turns
    // grey and shows its unit text instead of a 0.
    time.setValue(119999);
    EXPECT_TRUE(time.FieldIsGrey(Hours));
    EXPECT_EQ(Text(Hours), QStringLiteral("h"));
    EXPECT_EQ(Text(Minutes), QStringLiteral("1"));
    EXPECT_EQ(Text(Seconds), QStringLiteral("59.999"));
    EXPECT_EQ(time.value(), 119999);

    ucTime& seconds = Make(0);
    seconds.setMax(99999999);
    seconds.setValue(1234500);
    EXPECT_EQ(Text(Seconds), QStringLiteral("1234.5")) << "no unit above to carry into";
    EXPECT_EQ(seconds.value(), 1234500);
}

TEST_F(TimeControl, TheRangeIsKeptOnReadingAndOnLeaving) {
    ucTime& time = Make(0);
    // The typed 70 s are 70000 ms, above this maximum. value() clamps its result without touching
    // the box; the text follows only when the field is left.
    time.setMax(65535);
    Type(Seconds, QStringLiteral("70"), false);
    EXPECT_EQ(time.value(), 65535) << "clamped when read";
    EXPECT_EQ(Text(Seconds), QStringLiteral("70"));
    Focus(Seconds, QEvent::FocusOut);
    EXPECT_EQ(Text(Seconds), QStringLiteral("65.535"));
    EXPECT_EQ(time.value(), 65535);

    ucTime& negative = Make(2);
    // No field holds a number yet, so the sum is 0 and reading lifts it to the minimum.
    EXPECT_EQ(negative.value(), 1) << "the default minimum is 1";
    Type(Seconds, QStringLiteral("-5"), false);
    EXPECT_EQ(negative.FieldValue(Seconds), -5000);
    EXPECT_EQ(negative.value(), 1);
    Focus(Seconds, QEvent::FocusOut);
    EXPECT_EQ(Text(Seconds), QStringLiteral("0.001")) << "pulled up to the minimum";
    // With a minimum of 0 the same -5 is pulled up to zero, not to 1 ms, and a zero field goes
    // grey.
    negative.setMin(0);
    Type(Seconds, QStringLiteral("-5"));
    EXPECT_TRUE(negative.FieldIsGrey(Seconds));
    EXPECT_EQ(Text(Seconds), QStringLiteral("s"));
    EXPECT_EQ(negative.value(), 0);

    // Switching to another window is not leaving the field.
    ucTime& passing = Make(1);
    Type(Seconds, QStringLiteral("90"), false);
    // Built by hand because Focus uses the Tab reason. Had this counted as leaving, the boxes
    // would show 1 and 30 instead of the untouched 90.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(Box(Seconds), &away);
    EXPECT_EQ(Text(Seconds), QStringLiteral("90"));
    EXPECT_EQ(passing.value(), 90000);
}

TEST_F(TimeControl, ChangeCountsTheFieldTextsThatChange) {
    ucTime& time = Make(2);
    time.setValue(90000);
    EXPECT_EQ(changes_, 1) << "only the seconds text changed; normalising raises nothing";
    changes_ = 0;
    time.setValue(3661000);
    // 3661000 ms are 1 h, 1 min and 1 s, so every box holds a number and the next value has to
    // change all three texts.
    EXPECT_EQ(Text(Hours) + Text(Minutes) + Text(Seconds), QStringLiteral("111"));
    changes_ = 0;
    time.setValue(2000);
    // Hours and minutes go back to their unit texts and the seconds turn from 1 to 2, one Change
    // for each box.
    EXPECT_EQ(changes_, 3);

    changes_ = 0;
    Focus(Minutes, QEvent::FocusIn);
    EXPECT_EQ(Text(Minutes), QString()) << "entering a grey field empties it";
    EXPECT_EQ(changes_, 1);
    Focus(Seconds, QEvent::FocusIn);
    EXPECT_EQ(Text(Seconds), QStringLiteral("2")) << "a number stays";
    EXPECT_EQ(changes_, 1);
    Box(Seconds)->setText(QStringLiteral("7"));
    EXPECT_EQ(changes_, 2);
}

TEST_F(TimeControl, TypingIsLimitedButTheControlsOwnTextsAreWhole) {
    ucTime& time = Make(0);
    time.setMin(0);
    time.setMax(2147483647);
    time.setValue(2147483647);
    // These 11 characters are exactly as many as a user may type into the seconds.
    EXPECT_EQ(Text(Seconds), QStringLiteral("2147483.647"));
    time.setValue(1000000000);
    // The intermediate text has 13 characters, two more than can be typed, so the typing limit
    // must not apply to texts the control writes itself.
    EXPECT_EQ(time.value(), 1000000000) << "written as 1,000,000.000 before it is normalised";
    const struct {
        int field;
        const char* typed;
        const char* kept;
    } cases[] = {{Seconds, "123456789012", "12345678901"}, {Minutes, "123456", "12345"}, {Hours, "1234", "123"}};
    // Replaces the control, so the reference above must not be used from here on; the loop goes
    // through Box, which finds the new one.
    Make(2);
    for (const auto& c : cases) {
        Box(c.field)->clear();
        // Characters are inserted one at a time, as keys would be, and those past the limit are
        // dropped: 11 stay in the seconds, 5 in the minutes and 3 in the hours.
        for (const char* key = c.typed; *key; ++key) Box(c.field)->insert(QString(QLatin1Char(*key)));
        EXPECT_EQ(Text(c.field), QString::fromUtf8(c.kept)) << c.typed;
    }
}

TEST_F(TimeControl, UnitTextsReplaceOnlyGreyFields) {
    ucTime& time = Make(2);
    // 61 seconds leave the hours grey while minutes and seconds hold numbers. A new minute text is
    // therefore stored but not shown, whereas the new hour text appears at once.
    time.setValue(61000);
    time.setTextHour(QStringLiteral("hr"));
    time.setTextMinute(QStringLiteral("min"));
    EXPECT_EQ(Text(Hours), QStringLiteral("hr"));
    EXPECT_EQ(Text(Minutes), QStringLiteral("1"));
    EXPECT_EQ(time.TextMinute(), QStringLiteral("min"));
}

TEST_F(TimeControl, FieldsAreLaidOutHighestUnitFirst) {
    // In these cases the highest box starts at x = 18, neighbours are 4 pixels apart and the
    // seconds end at the right edge, for example 118 + 51 = 169 and 60 + 40 = 100. An empty
    // rectangle stands for a hidden box and is not compared.
    const struct {
        int16_t highest;
        int width;
        QRect seconds, minutes, hours;
    } cases[] = {
        {2, 169, {118, 0, 51, 21}, {68, 0, 46, 21}, {18, 0, 46, 21}},
        {2, 100, {60, 0, 40, 21}, {39, 0, 17, 21}, {18, 0, 17, 21}},  // narrow: the seconds get 40
        {1, 120, {69, 0, 51, 21}, {18, 0, 47, 21}, {}},
        {0, 57, {18, 0, 39, 21}, {}, {}},
    };
    for (const auto& c : cases) {
        ucTime time(nullptr, c.highest);
        time.resize(c.width, 21);
        // isVisible is false for a child of a window that is not shown, so the checks below need
        // this call.
        time.show();
        EXPECT_EQ(time.txtTime[0]->geometry(), c.seconds) << c.highest << " " << c.width;
        if (c.highest >= 1) {
            EXPECT_EQ(time.txtTime[1]->geometry(), c.minutes) << c.highest << " " << c.width;
        }
        if (c.highest >= 2) {
            EXPECT_EQ(time.txtTime[2]->geometry(), c.hours) << c.highest << " " << c.width;
        }
        EXPECT_EQ(time.txtTime[2]->isVisible(), c.highest >= 2);
        EXPECT_EQ(time.txtTime[1]->isVisible(), c.highest >= 1);
    }
}

TEST_F(TimeControl, TheIndicatorTurnsOncePerDuration) {
    ucTime& time = Make(2);
    time.setValue(1000);
    SetTickCountOverride(5000);
    time.tmrDisplay_Timer();
    const float first = TwoPi / 1000;  // the first tick counts as one millisecond
    EXPECT_FLOAT_EQ(time.IndicatorPhase(), first);
    // 250 of 1000 ms are a quarter turn, which is added to the phase of the first tick. At 6000 a
    // full 1000 ms have passed since that tick, and the phase has wrapped back to it.
    SetTickCountOverride(5250);
    time.tmrDisplay_Timer();
    EXPECT_NEAR(time.IndicatorPhase(), first + HalfPi, 1e-5);
    SetTickCountOverride(6000);
    time.tmrDisplay_Timer();
    EXPECT_NEAR(time.IndicatorPhase(), first, 1e-5) << "a whole turn after 1000 ms";
    const float still = time.IndicatorPhase();
    time.setValue(10);
    SetTickCountOverride(6250);
    time.tmrDisplay_Timer();
    EXPECT_EQ(time.IndicatorPhase(), still) << "ten milliseconds or less stand still";
    // The override is global; left in place it would freeze the clock for tests that run later in
    // the same process.
    SetTickCountOverride(std::nullopt);

    // The ticks above were called by hand on a hidden control, so its own timer could not add
    // turns in between.
    EXPECT_FALSE(time.tmrDisplay->isActive());
    time.show();
    EXPECT_TRUE(time.tmrDisplay->isActive());
    time.hide();
    EXPECT_FALSE(time.tmrDisplay->isActive());
}

}  // namespace
}  // namespace tk
