// The unused-resources window: the list and the wasted space it shows once loaded.

#include "editor/resources/frm_resources_unused.h"

#include "engine/base/settings.h"
#include "engine/load/globals.h"
#include "engine/model/resources.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tk {
namespace {

// Builds the window over engine globals filled by hand and reads its list and total as soon as it
// exists, so construction already runs the scan that CheckResources repeats. The globals and files
// must be in place before the window is created. The fixture resets the globals before and after
// each test, points GameFolder at a temporary folder, and fixes the default locale so that number
// texts do not vary by machine.
class UnusedResourcesWindow : public ::testing::Test {
protected:
    void SetUp() override {
        LoadGlobals::ResetAll();
        QLocale::setDefault(QLocale::c());
        ASSERT_TRUE(folder_.isValid());
        GameFolder = folder_.path();
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::system());
        LoadGlobals::ResetAll();
    }
    QTemporaryDir folder_;
};

TEST_F(UnusedResourcesWindow, ListsTheUnusedResourcesWithTheirSpaceWhenLoaded) {
    Sounds.resize(2);
    Sounds[0].Name = QStringLiteral("Door Creak");
    Sounds[1].Name = QStringLiteral("Theme");
    // The global map plays the second sound.
    Maps[-1].ChangeMusic = 1;
    Maps[-1].Music = 1;
    QFile file(folder_.filePath(QStringLiteral("0.qso")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 1310720 / 1048576 = 1.25, the megabytes the label must show.
    ASSERT_EQ(file.write(QByteArray(1310720, 'x')), 1310720);
    file.close();

    frmResourcesUnused window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Unused Resources - Not Guaranteed"));
    ASSERT_EQ(window.lstResources->count(), 1);
    EXPECT_EQ(window.lstResources->item(0)->text(), QStringLiteral("Sound/Music: Door Creak"));
    EXPECT_EQ(window.txtWasted->text(), QStringLiteral("Total Space Wasted: 1.25 MB"));
    // A second scan replaces the first.
    Maps[-1].ChangeMusic = 0;
    // With the music flag off, "Theme" is unused too. Appending to the old list would give three
    // rows, not two; the total stays because no file was written for the second sound.
    window.CheckResources();
    EXPECT_EQ(window.lstResources->count(), 2);
    EXPECT_EQ(window.txtWasted->text(), QStringLiteral("Total Space Wasted: 1.25 MB"));
}

TEST_F(UnusedResourcesWindow, AProjectWithNothingUnusedWastesNothing) {
    frmResourcesUnused window;
    EXPECT_EQ(window.lstResources->count(), 0);
    EXPECT_EQ(window.txtWasted->text(), QStringLiteral("Total Space Wasted: 0 MB"));
}

}  // namespace
}  // namespace tk
