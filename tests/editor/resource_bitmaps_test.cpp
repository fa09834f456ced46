// The pictures built into the program, read as bitmaps by their resource
// name and type.

#include "editor/resources/module/picture_helpers.h"

#include "editor/imaging/picture_decoding.h"
#include "editor/resources/module/graphic_previews.h"
#include "editor/shell/program_pictures.h"

#include <gtest/gtest.h>

namespace tk {
namespace {

// Checks that LoadResourceBitmap finds a built-in picture by resource name and type, and gives
// nothing for a pair it does not know. The expected pixels come from the same picture, fetched by
// its program name and decoded separately.
TEST(LoadResourceBitmap, ReadsTheFolderAndTheGenrePictures) {
    struct Case {
        const char* name;
        const char* type;
        const char* picture;  // as the program's pictures know it
    };
    // The resource name can differ from the program's own name for the picture: RPGINDIE is "RPG
    // Indie" there.
    const Case cases[] = {
        {"FOLDER", "CUSTOM", "FOLDER"},         {"BLANK", "GENRE", "Blank"},
        {"PLATFORMER", "GENRE", "Platformer"}, {"RPGINDIE", "GENRE", "RPG Indie"},
        {"RPGPRO", "GENRE", "RPG Pro"},         {"TICK", "BITMAP", "TICK"},
    };
    for (const Case& c : cases) {
        const Bitmap bitmap = LoadResourceBitmap(QLatin1String(c.name), QLatin1String(c.type));
        ASSERT_TRUE(bitmap) << c.name;
        const Bytes bytes = ProgramPicture(QLatin1String(c.picture));
        const Bitmap expected = DecodePicture(bytes.data(), bytes.size());
        ASSERT_TRUE(expected) << c.name;
        // Both bitmaps become images first, so their contents are compared and not their handles.
        EXPECT_EQ(BitmapToImage(bitmap.get()), BitmapToImage(expected.get())) << c.name;
    }
}

TEST(LoadResourceBitmap, AnswersNothingForANameOrTypeTheProgramDoesNotHold) {
    // Each pair misses in one way: a known name under another type, other case, the program's name
    // instead of the resource's, or an added file extension.
    const std::pair<const char*, const char*> cases[] = {
        {"FOLDER", "GENRE"}, {"folder", "CUSTOM"}, {"RPG Pro", "GENRE"}, {"MISSING", "CUSTOM"}, {"", ""},
        {"FOLDER.png", "CUSTOM"},
    };
    for (const auto& [name, type] : cases)
        EXPECT_FALSE(LoadResourceBitmap(QLatin1String(name), QLatin1String(type))) << name << " " << type;
}

}  // namespace
}  // namespace tk
