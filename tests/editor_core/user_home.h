#pragma once

// A new empty home (and with it the user folder) for each test of the
// editor's core, and the environment put back afterwards.

#include <QByteArray>
#include <QTemporaryDir>

#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <utility>

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tk::test {

class UserHome : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        const QByteArray home = home_.path().toUtf8();
        for (auto& [name, value] : saved_) {
            value = std::pair(qEnvironmentVariableIsSet(name), qgetenv(name));
        }
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", home + "/.config");
        qputenv("XDG_DATA_HOME", home + "/.local/share");
        qunsetenv("XDG_DOCUMENTS_DIR");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value.first)
                qputenv(name, value.second);
            else
                qunsetenv(name);
        }
    }
    QString Home() const { return home_.path(); }

private:
    QTemporaryDir home_;
    std::array<std::pair<const char*, std::pair<bool, QByteArray>>, 4> saved_{
        {{"HOME", {}}, {"XDG_CONFIG_HOME", {}}, {"XDG_DATA_HOME", {}}, {"XDG_DOCUMENTS_DIR", {}}}};
};

}  // namespace tk::test
