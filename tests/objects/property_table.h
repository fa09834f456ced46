#pragma once

// The case tables of the property tests: each row is one access through the
// property layer, with the answer or the error it must give and the state it
// must leave.

#include "objects/object_world.h"

#include <gtest/gtest.h>

#include <QString>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tk::testing {

enum Mode { GetMode, SetMode };

// One access of `target`: in get mode `value` is the answer expected, in set
// mode the new value; `error` the exact text raised ("" none); `observe`
// renders the state afterwards, to equal `observed`.
struct PropertyCase {
    const char* what;
    std::function<void()> arrange;
    ScriptValue target;
    const char* name;
    std::vector<Variant> arguments;
    Mode mode;
    Variant value;
    const char* error;
    std::function<QString()> observe;
    const char* observed;
};

// A row of a table whose rows all access the one target its test names.
struct OneTargetCase {
    const char* what;
    std::function<void()> arrange;
    const char* name;
    std::vector<Variant> arguments;
    Mode mode;
    Variant value;
    const char* error;
    std::function<QString()> observe;
    const char* observed;
};

inline void PrintTo(const PropertyCase& row, std::ostream* out) { *out << row.what; }
inline void PrintTo(const OneTargetCase& row, std::ostream* out) { *out << row.what; }

// The row's `what` as the name of its test, for any row type.
struct CaseNamer {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        std::string name;
        for (const char* c = info.param.what; *c != 0; ++c) name += std::isalnum(uchar(*c)) ? *c : '_';
        return name;
    }
};
inline constexpr CaseNamer CaseName;

// A table over a fixture: CheckRow runs the current row.
template <typename Fixture, typename Row = PropertyCase>
class PropertyTable : public Fixture, public ::testing::WithParamInterface<Row> {
protected:
    void CheckRow(const ScriptValue& target) {
        const Row& row = this->GetParam();
        if (row.arrange) row.arrange();
        QString error;
        if (row.mode == GetMode)
            error = ErrorOf([&] { EXPECT_EQ(this->Get(target, row.name, row.arguments), row.value); });
        else
            error = this->SetError(target, row.name, row.value, row.arguments);
        EXPECT_EQ(error, QString::fromUtf8(row.error));
        if (row.observe) {
            EXPECT_EQ(row.observe(), QString::fromUtf8(row.observed));
        }
    }
    // For rows that name their target.
    void CheckRow() { CheckRow(this->GetParam().target); }
};

// Values as the rows write them.
inline const auto V = [](auto value) { return Variant(value); };
inline const Variant None;
inline const auto Text = [](const char* text) { return Variant(QString::fromUtf8(text)); };

}  // namespace tk::testing
