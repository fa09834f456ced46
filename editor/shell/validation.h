#pragma once

// Numbers typed into the editor's boxes, and small text procedures. A
// validator trims the text, takes the value it holds (whole numbers rounded,
// halves to even), limits it to the range and stores it; text that is not a
// number, or a number its type cannot hold, keeps the previous value, and an
// empty text gives the validator's empty value. With write-back the box or
// text is rewritten with the accepted value. Numbers follow the user's locale.

#include "editor/project/text_procedures.h"

#include <QString>

#include <cstdint>
#include <optional>

class QLineEdit;
class QWidget;

namespace tk {

// A number in the user's number format; none for other text, infinities and NaN.
std::optional<double> ParseLocaleNumber(const QString& text);

// Empty gives the minimum.
void ValidateByteBox(bool writeBack, QLineEdit* box, uint8_t& value, uint8_t minimum, uint8_t maximum);
// The box shows value - offset; empty gives 0 when the minimum is below 1,
// else the minimum. Answers whether the number in box units changed.
bool ValidateLongBox(bool writeBack, QLineEdit* box, int32_t& value, int32_t minimum, int32_t maximum,
                     int32_t offset = 0);
// The box shows value / scale; empty gives 0 when the minimum is 0 or below,
// else the minimum. Answers whether the stored value changed.
bool ValidateSingleBox(bool writeBack, QLineEdit* box, float& value, float minimum, float maximum, float scale = 1.0f);
// A money amount (Currency, ten-thousandths) read by ParseMoney, written back
// as FormatMoney gives it; empty gives 0 when the minimum is 0 or below.
void ValidateCurrencyBox(bool writeBack, QLineEdit* box, int64_t& value, int64_t minimum, int64_t maximum);
void ValidateLongText(bool writeBack, QString& text, int32_t& value, int32_t minimum, int32_t maximum);
void ValidateSingleText(bool writeBack, QString& text, float& value, float minimum, float maximum);

// Reads digits left to right, skipping every other character; "-" anywhere
// makes the amount negative, the first "." starts the decimals (each further
// "." counts as one more place) and the fourth decimal place ends the
// reading. The amount rounded to cents (halves to even), in ten-thousandths;
// none when the text holds no digit or the amount overflows.
std::optional<int64_t> ParseMoney(const QString& text);

// The shortest text that reads back as the same Single, in the user's number
// format: fixed from 1E-04 to below 1E+07, else with an exponent ("1.5E+07").
QString SingleText(float value);
// ms / 1000 in the user's number format, without grouping or trailing zeros.
QString ThousandthsText(int64_t thousandths);
// Seconds below a minute ("5.25"), else "mm:" or "hh:mm:" before the
// seconds, which get a leading "0" below ten ("01:05.25", "01:02:05").
QString FormatDuration(int32_t milliseconds);

// The message that refuses a name for a new file or folder ("game",
// "project", ...), or empty when the name may be used: it must not be empty,
// a device name or hold special characters, and the folder must not hold
// anything of that name in any letter case (the extension appended when the
// name lacks it).
QString FileNameProblem(const QString& name, const QString& what, const QString& folder, const QString& extension);
// Why a typed name cannot name a project or folder beyond the file-name
// rules: a control character in it, or a leading "-" that programs given
// the name would take for an option. Empty when it may be used.
QString ProjectNameProblem(const QString& name, const QString& what);
// FileNameProblem, its refusal shown in an information box titled "Error".
bool ValidateFileName(const QString& name, const QString& what, const QString& folder, const QString& extension,
                      QWidget* owner = nullptr);

// The text up to its first NUL character.
QString TextBeforeNul(const QString& text);
void SwapLong(int32_t& a, int32_t& b);
void SwapSingle(float& a, float& b);

}  // namespace tk
