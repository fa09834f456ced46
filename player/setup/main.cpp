// The setup program at the head of a game's installer bundle: it finds the
// bundle in its own file and installs the game into a folder, by default
// the game's title below the current folder:
//   "<Game> Setup" [folder]

#include "installer_bundle.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using namespace tk::setup;

namespace {

bool ReadWhole(const fs::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Through a temporary name, so that a failed write leaves no partial file.
bool WriteWhole(const fs::path& path, ByteView bytes, fs::perms perms) {
    const fs::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::permissions(temporary, perms, error);
    if (!error) fs::rename(temporary, path, error);
    if (error) fs::remove(temporary, error);
    return !error;
}

int Fail(const char* text) {
    std::fprintf(stderr, "Setup: %s\n", text);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<uint8_t> self;
    if (!ReadWhole("/proc/self/exe", self)) return Fail("could not read the setup program.");
    const auto bundle = FindInstallerBundle(self);
    if (!bundle) return Fail("this program holds no game.");
    const auto title = BundleTitle(bundle->closingText);
    const auto files = ParsePlayerFiles(bundle->playerFiles);
    if (!title || !IsPlainName(*title) || !files || files->empty()) return Fail("the game's files are damaged.");

    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::current_path() / *title;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return Fail("could not create the game's folder.");
    constexpr fs::perms program = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec;
    constexpr fs::perms data = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read;
    // The first player file is the program, installed under the game's title.
    bool written = WriteWhole(folder / *title, files->front().bytes, program);
    for (size_t i = 1; written && i < files->size(); ++i)
        written = WriteWhole(folder / (*files)[i].name, (*files)[i].bytes, program);
    written = written && WriteWhole(folder / "DATA.qRC", bundle->package, data);
    if (written && !bundle->icon.empty()) written = WriteWhole(folder / "icon.ico", bundle->icon, data);
    if (!written) return Fail("could not write the game's files.");
    std::printf("Installed %s in %s\n", title->c_str(), folder.c_str());
    return 0;
}
