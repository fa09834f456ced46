#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <string>

namespace tk {

// The one error type of the engine: a number and a text. Number -1 is the
// system's own failure, -2 a nested script failure; other numbers are kept
// from the operation that raised them.
class Error : public std::exception {
public:
    Error(int32_t number, QString text) : number(number), text(std::move(text)), utf8_(this->text.toStdString()) {}

    const char* what() const noexcept override { return utf8_.c_str(); }

    int32_t number;
    QString text;

private:
    std::string utf8_;
};

// Error number of a call on an object that is not there.
constexpr int32_t ObjectNotSet = 91;

// Raises the system's own failure (-1) with the given text.
[[noreturn]] inline void Fail(const QString& text) { throw Error(-1, text); }

}  // namespace tk
