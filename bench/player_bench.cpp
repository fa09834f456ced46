// The player from "New game" to the first frame the game loop presents,
// with the player's own start-up (its host, media platform over SDL, the
// session's providers) and the media devices the start menu opens, on the
// offscreen video driver and the null audio output.
//
// BM_NewGameToFirstFrame: the test game with items whose pictures bring the
// package to 64 MB, timed beside the load of that package alone
// (LoadDataPackage) in the same run: "ratio" is ours / the load; resource
// creation should add no more than the load itself (a ratio of at most 1).
// Every item's picture must have its texture at the first frame.
//
// BM_PlayerLoadsGeneratedProject: the project of bench/load_bench.cpp (1x,
// 2x, 4x, 8x) inside the test game, from "New game" to the first frame;
// "growth" is the time per map against the size half as large, which stays
// near 1 when the load grows linearly with every service installed.

#include "bench/generated_project.h"
#include "bench/qt_benchmark_main.h"

#include "engine/base/settings.h"
#include "engine/hooks/ports.h"
#include "engine/io/data_package.h"
#include "engine/model/resources.h"
#include "engine/model/script_state.h"
#include "engine/render/direct3d.h"
#include "engine/session/audio_backend.h"
#include "engine/session/globals.h"
#include "engine/session/user_settings.h"
#include "engine/world/loop_port.h"
#include "player/frm_main.h"
#include "player/player_host.h"
#include "player/player_start.h"
#include "support/player_package.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QColor>
#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace tk;
using Clock = std::chrono::steady_clock;

// The session's loop port with a clock on it: the first frame the game loop
// draws (and presents) outside the loading screen is timed, checked and
// ends the session.
class FirstFrameClock final : public NullLoopPort {
public:
    // Wraps the loop port in force and puts itself in its place.
    void Install() {
        inner_ = &Loop();
        EnginePorts ports = InstalledPorts();
        ports.loop = this;
        InstallPorts(ports);
    }
    // Times the next session; check answers what is wrong at its first frame.
    void Arm(std::function<std::string()> check) {
        check_ = std::move(check);
        drawn_ = false;
        problem_.clear();
    }
    bool Drawn() const { return drawn_; }
    Clock::time_point DrawnAt() const { return drawnAt_; }
    const std::string& Problem() const { return problem_; }

    void Sleep(int32_t milliseconds) override { inner_->Sleep(milliseconds); }
    bool DeviceExists() override { return inner_->DeviceExists(); }
    int32_t TestCooperativeLevel() override { return inner_->TestCooperativeLevel(); }
    bool ResetDevice() override { return inner_->ResetDevice(); }
    bool Windowed() override { return inner_->Windowed(); }
    int32_t DisplayWidth() override { return inner_->DisplayWidth(); }
    int32_t DisplayHeight() override { return inner_->DisplayHeight(); }
    void SetDisplaySize(int32_t width, int32_t height) override { inner_->SetDisplaySize(width, height); }
    int32_t DesktopWidth() override { return inner_->DesktopWidth(); }
    int32_t DesktopHeight() override { return inner_->DesktopHeight(); }
    bool ClientArea(int32_t& width, int32_t& height, bool& minimised) override {
        return inner_->ClientArea(width, height, minimised);
    }
    bool OtherWindowInForeground() override { return inner_->OtherWindowInForeground(); }
    bool FullscreenChangeAllowed() override { return inner_->FullscreenChangeAllowed(); }
    void PrepareDisplayMode(bool fullScreen) override { inner_->PrepareDisplayMode(fullScreen); }
    void ApplyWindowMode() override { inner_->ApplyWindowMode(); }
    int32_t PacingRate() override { return inner_->PacingRate(); }
    void UpdateFrameRate() override { inner_->UpdateFrameRate(); }
    void RefreshActiveMaps(int32_t scope) override { inner_->RefreshActiveMaps(scope); }
    bool MeasureWhileNotPlaying() override { return inner_->MeasureWhileNotPlaying(); }
    void StartAudio() override { inner_->StartAudio(); }
    void UpdateAudio(int32_t milliseconds) override { inner_->UpdateAudio(milliseconds); }
    void PauseAudio() override { inner_->PauseAudio(); }
    bool MusicOver() override { return inner_->MusicOver(); }

    void DrawFrame() override {
        inner_->DrawFrame();
        if (drawn_ || IsLoadingFrame) return;
        drawn_ = true;
        drawnAt_ = Clock::now();
        if (check_) problem_ = check_();
        QuitRequest = true;
    }

private:
    LoopPort* inner_ = nullptr;
    std::function<std::string()> check_;
    bool drawn_ = false;
    Clock::time_point drawnAt_;
    std::string problem_;
};

// The player started once for the run, as its program starts it; the media
// devices opened as the start menu opens them.
FirstFrameClock& StartPlayer() {
    static FirstFrameClock* clock = [] {
        QString error;
        if (!StartSdl(error)) {
            std::fprintf(stderr, "SDL did not start: %s\n", qPrintable(error));
            std::exit(1);
        }
        if (!StartPlayerEngine().empty()) {
            std::fprintf(stderr, "the player's start-up left ports missing\n");
            std::exit(1);
        }
        if (CreateDirectX() != 0 || CreateDirectInput() != 0 || CreateDirect3D() != 0) {
            std::fprintf(stderr, "the root objects could not be made\n");
            std::exit(1);
        }
        StartAudio();
        // No box may wait for a user.
        ThePlayerHost().display = [](const PlayerMessageBox& box) {
            std::fprintf(stderr, "message box: %s: %s\n", qPrintable(box.caption), qPrintable(box.text));
        };
        auto* made = new FirstFrameClock;
        made->Install();
        return made;
    }();
    return *clock;
}

// The game of one benchmark: the package and the folders the start menu
// sets before a session.
struct Game {
    std::unique_ptr<testing::PlayerPackage> package;
    int32_t maps = 0;
    int32_t items = 0;
    double megabytes = 0;
};

void OpenGame(const Game& game) {
    GameFolder = game.package->folder;
    GameName = QFileInfo(game.package->folder).fileName();
    GameUserFolder = QDir(game.package->root.path()).filePath(QStringLiteral("user"));
    Windowed = true;
    ScreenWidth = DesignWidth = 640;
    ScreenHeight = DesignHeight = 480;
}

// A session long enough to be ended by the clock: system script 0 waits.
testing::PlayerPackageOptions WaitingGame() {
    testing::PlayerPackageOptions options;
    options.quitAfterMilliseconds = 600000;
    return options;
}

// One session from "New game"; the seconds to its first frame, or -1 with
// the reason in problem.
double NewGameToFirstFrame(FirstFrameClock& clock, std::function<std::string()> check, std::string& problem) {
    clock.Arm(std::move(check));
    QString save;
    frmMain window;
    const Clock::time_point start = Clock::now();
    window.start(save);
    if (!clock.Drawn()) {
        problem = "the session ended before it presented a frame";
        return -1;
    }
    if (!clock.Problem().empty()) {
        problem = clock.Problem();
        return -1;
    }
    return std::chrono::duration<double>(clock.DrawnAt() - start).count();
}

// ---------------------------------------------------------------- 64 MB

constexpr int64_t PackageTarget = 64ll << 20;
constexpr int PictureSide = 256;

// A picture as game art is: smooth colour with grain, so that it packs
// about as pictures do rather than to nothing.
Bytes ItemPicture(std::mt19937& random) {
    QImage image(PictureSide, PictureSide, QImage::Format_RGB32);
    std::uniform_int_distribution<int> grain(0, 63);
    const int hue = int(random() % 360);
    for (int y = 0; y < PictureSide; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < PictureSide; ++x) {
            const QColor base = QColor::fromHsv((hue + x / 4) % 360, 160 + y / 4, 96 + (x + y) / 8);
            row[x] = qRgb(std::min(255, base.red() + grain(random)), std::min(255, base.green() + grain(random)),
                          std::min(255, base.blue() + grain(random)));
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(png.begin(), png.end());
}

Game& LargeGame() {
    static Game game = [] {
        Game made;
        std::mt19937 random(11);
        constexpr int Distinct = 24;
        std::vector<Bytes> pictures;
        size_t pictureBytes = 0;
        for (int i = 0; i < Distinct; ++i) {
            pictures.push_back(ItemPicture(random));
            pictureBytes += pictures.back().size();
        }
        const int32_t count = int32_t(PackageTarget / int64_t(pictureBytes / Distinct)) + 1;
        testing::PlayerPackageOptions options = WaitingGame();
        for (int32_t i = 0; i < count; ++i) {
            Item item;
            item.Name = QStringLiteral("Item%1").arg(i);
            item.Id = bench::IdOf(3, uint32_t(i));
            item.HoldingFrames.tgKind = calvix::GraphicPicture;
            item.HoldingFrames.tgPicture = pictures[size_t(i % Distinct)];
            options.extraEntries.emplace_back(QStringLiteral("%1.qit").arg(i), BuildItemFile(item));
        }
        made.package = testing::BuildPlayerPackage(options);
        made.items = count;
        made.megabytes = double(QFileInfo(made.package->package).size()) / double(1 << 20);
        return made;
    }();
    return game;
}

std::string EveryItemHasItsTexture(int32_t items) {
    if (int32_t(Items.size()) != items) return "the session holds " + std::to_string(Items.size()) + " items";
    for (const Item& item : Items) {
        if (item.HoldingFrames.tgTexture == 0) return "an item's picture has no texture";
    }
    return {};
}

void BM_NewGameToFirstFrame(benchmark::State& state) {
    FirstFrameClock& clock = StartPlayer();
    Game& game = LargeGame();
    OpenGame(game);
    if (LoadDataPackage(game.package->package) != 0) {
        state.SkipWithError("the package did not load");
        return;
    }
    double ours = 0, load = 0;
    for (auto _ : state) {
        std::string problem;
        const double seconds = NewGameToFirstFrame(
            clock, [&] { return EveryItemHasItsTexture(game.items); }, problem);
        if (seconds < 0) {
            state.SkipWithError(problem.c_str());
            break;
        }
        const auto loadStart = Clock::now();
        const int32_t status = LoadDataPackage(game.package->package);
        load += std::chrono::duration<double>(Clock::now() - loadStart).count();
        if (status != 0 || int32_t(PackageEntries.size()) != int32_t(game.package->entries.size())) {
            state.SkipWithError("the package alone did not load whole");
            break;
        }
        ours += seconds;
        state.SetIterationTime(seconds);
    }
    if (load > 0) state.counters["ratio"] = ours / load;
    state.counters["package_MB"] = game.megabytes;
    state.counters["items"] = double(game.items);
}

// ---------------------------------------------------------------- the generated project

Game& ProjectGame(int32_t size) {
    static std::map<int32_t, std::unique_ptr<Game>> games;
    std::unique_ptr<Game>& game = games[size];
    if (!game) {
        game = std::make_unique<Game>();
        bench::GeneratedProject project = bench::GenerateProject(size);
        testing::PlayerPackageOptions options = WaitingGame();
        options.extraEntries = std::move(project.files);
        game->package = testing::BuildPlayerPackage(options);
        game->maps = project.maps;
        game->items = bench::BaseItems * size;
        game->megabytes = double(QFileInfo(game->package->package).size()) / double(1 << 20);
    }
    return *game;
}

std::string ProjectLoaded(int32_t items, int32_t size) {
    if (int32_t(Items.size()) != items) return "the session holds " + std::to_string(Items.size()) + " items";
    int32_t spriteSets = 0;
    for (const auto& category : SpriteSets) spriteSets += int32_t(category.size());
    // The bodies and the shirts come with their partner categories.
    const int32_t expected = (bench::BaseSpriteSets - bench::Bodies) * size + 2 * bench::Bodies;
    if (spriteSets < expected) return "the session holds " + std::to_string(spriteSets) + " sprite sets";
    return {};
}

void BM_PlayerLoadsGeneratedProject(benchmark::State& state) {
    FirstFrameClock& clock = StartPlayer();
    const int32_t size = int32_t(state.range(0));
    Game& game = ProjectGame(size);
    OpenGame(game);
    if (LoadDataPackage(game.package->package) != 0) {
        state.SkipWithError("the package did not load");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        std::string problem;
        const double one = NewGameToFirstFrame(
            clock, [&] { return ProjectLoaded(game.items, size); }, problem);
        if (one < 0) {
            state.SkipWithError(problem.c_str());
            break;
        }
        seconds += one;
        state.SetIterationTime(one);
    }
    bench::ReportGrowth(state, "player load", seconds, game.maps);
    state.counters["items"] = double(game.items);
    state.counters["maps"] = double(game.maps);
    state.counters["package_MB"] = game.megabytes;
}

}  // namespace

BENCHMARK(BM_NewGameToFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseManualTime();
BENCHMARK(BM_PlayerLoadsGeneratedProject)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseManualTime();

TK_QT_BENCHMARK_MAIN()
