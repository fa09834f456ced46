// One QApplication for every test of a program that tests widgets, on the
// offscreen platform, with a fixed number format so texts of numbers are the
// same everywhere.
#include <QApplication>
#include <QLocale>

#include <cerrno>

#include <gtest/gtest.h>

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        // The program's own name, as its temporary folders are named after it.
        static char* argv[] = {program_invocation_short_name, nullptr};
        application_ = new QApplication(argc, argv);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override {
        delete application_;
        application_ = nullptr;
    }

private:
    QApplication* application_ = nullptr;
};

const auto* const Environment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
