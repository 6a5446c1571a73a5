// The window's repaint: RefreshView at the smallest and the largest board, flat and textured,
// and the recut of the sprites when the cell size changes. Headless (Qt's offscreen platform),
// in a temporary folder with the game's pictures linked in from the source tree.

#include "support/recording_toolkit.h"
#include "ui/form1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

QApplication& Application() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "pelmo_bench";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

// A working folder holding obr/ (linked to the source tree's) and the settings to start with.
class BenchFolder {
  public:
    explicit BenchFolder(bool textures) : previous_(QDir::currentPath()) {
        const auto source = std::filesystem::path(__FILE__).parent_path().parent_path() / "obr";
        QDir::setCurrent(folder_.path());
        QFile::link(QString::fromStdString(source.string()), "obr");
        std::ofstream settings("nastavenia.kpr", std::ios::binary);
        settings << "1\r\n"
                 << (textures ? "TRUE" : "FALSE") << "\r\nTRUE\r\nTRUE\r\nTRUE\r\n"
                 << "560 420\r\n10 10\r\n";
    }
    ~BenchFolder() { QDir::setCurrent(previous_); }

  private:
    QString previous_;
    QTemporaryDir folder_;
};

void BM_RefreshView(benchmark::State& state) {
    Application();
    const int boardSize = static_cast<int>(state.range(0));
    const bool textures = state.range(1) != 0;
    BenchFolder folder(textures);
    pelmo::ToolkitHooks hooks;
    hooks.ShowMessage = [&state](const std::string& text) { state.SkipWithError(text.c_str()); };
    pelmo::TForm1 form(hooks);
    // The board as large as the bitmap allows, whatever the screen: Image1 alone is sized.
    form.Image1->resize(boardSize, boardSize);
    // A selected piece, so that a mark is drawn as well.
    form.Controller().MouseClick({1, 6});
    form.RefreshView();
    for (auto _ : state) {
        form.RefreshView();
        benchmark::DoNotOptimize(form.Bitmap().constBits());
    }
    state.SetLabel(textures ? "textured" : "flat");
}
BENCHMARK(BM_RefreshView)
    ->ArgsProduct({{400, pelmo::kBitmapSize}, {0, 1}})
    ->ArgNames({"board", "textured"})
    ->Unit(benchmark::kMicrosecond);

void BM_RescaleSprites(benchmark::State& state) {
    Application();
    BenchFolder folder(false);
    pelmo::testing::RecordingToolkit ui;
    QWidget image1;
    QImage canvas(pelmo::kBitmapSize, pelmo::kBitmapSize, QImage::Format_RGB32);
    std::mt19937 random(1);
    pelmo::TPlocha board(ui, image1, canvas, random);
    pelmo::PieceSprites sprites;
    sprites.Load(ui);
    // Two sizes a cell apart at the largest board, so that every call cuts all four sprites.
    const int sizes[] = {pelmo::kBitmapSize, pelmo::kBitmapSize - 8};
    int next = 0;
    for (auto _ : state) {
        image1.resize(sizes[next], sizes[next]);
        next = 1 - next;
        sprites.RescaleSprites(board);
        benchmark::DoNotOptimize(sprites.Sprites[4].constBits());
    }
    if (!ui.messages.empty()) {
        state.SkipWithError(ui.messages.front().c_str());
    }
}
BENCHMARK(BM_RescaleSprites)->Unit(benchmark::kMicrosecond);

// The repaint on a high-density screen: board, a selection mark and the pieces drawn in
// device pixels at twice the ratio, flat and textured, as RefreshView does for a 2× window.
void BM_PaintHighDensity(benchmark::State& state) {
    Application();
    const bool textures = state.range(0) != 0;
    BenchFolder folder(textures);
    pelmo::testing::RecordingToolkit ui;
    QWidget image1;
    image1.resize(400, 400);
    QImage canvas(2 * pelmo::kBitmapSize, 2 * pelmo::kBitmapSize, QImage::Format_RGB32);
    std::mt19937 random(1);
    pelmo::TPlocha board(ui, image1, canvas, random);
    board.PixelRatio = 2.0;
    pelmo::TNastavenia settings;
    settings.ApplyScheme(1, ui);
    settings.UseTextures = textures;
    board.TilesDirty = true;
    board.CutTiles(settings);
    pelmo::PieceSprites sprites;
    sprites.Load(ui);
    pelmo::TFigurky pieces; // the opening position
    pieces.Select(1, 6);
    const pelmo::TRozhodca referee;
    for (auto _ : state) {
        board.Paint(settings);
        sprites.RescaleSprites(board);
        sprites.Draw(canvas, pieces, referee, settings, board);
        benchmark::DoNotOptimize(canvas.constBits());
    }
    if (!ui.messages.empty()) {
        state.SkipWithError(ui.messages.front().c_str());
    }
    state.SetLabel(textures ? "textured" : "flat");
}
BENCHMARK(BM_PaintHighDensity)->Arg(0)->Arg(1)->ArgName("textured")->Unit(benchmark::kMicrosecond);

} // namespace
