// Painting one card against the floor: a bare row-by-row copy of one 36 x 49 cell between two
// sheet-sized buffers. Prints nanoseconds per operation and each figure as a ratio to the floor.
#include "board/CardBoard.h"
#include "board/ViewWindow.h"
#include "raster/AreaScale.h"
#include "raster/Bitmap.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Scene {
    Scene() : sheet(468, 245), board(468, 196) {
        for (int y = 0; y < sheet.Height(); ++y) {
            for (int x = 0; x < sheet.Width(); ++x) {
                sheet.SetPixel(x, y, MakePixel(x, y, x ^ y));
            }
        }
        board.Canvas().Draw(0, 0, sheet);
        cards.SetDefaults();
    }
    TBitmap sheet;
    TBitmap board;
    TCardBoard cards;
};

void RawCellCopy(benchmark::State& state) {
    std::vector<TPixel> from(468 * 245, 0x00123456);
    std::vector<TPixel> to(468 * 245);
    int column = 0;
    for (auto _ : state) {
        const int left = column * 36;
        for (int y = 0; y < 49; ++y) {
            std::memcpy(&to[y * 468 + left], &from[(y + 49) * 468 + left], 36 * sizeof(TPixel));
        }
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        column = (column + 1) % 13;
    }
}
BENCHMARK(RawCellCopy);

void PaintCellWith(benchmark::State& state, TCardMark mark, bool compact) {
    Scene scene;
    if (compact) {
        scene.cards.Expanded = 0;
        scene.cards.CellHeight = scene.cards.CompactCellHeight;
    }
    scene.cards.MarkMode = mark;
    int card = 0;
    for (auto _ : state) {
        scene.cards.PaintCell(scene.board.Canvas(), scene.sheet.Canvas(), card % 13, card % 4);
        benchmark::DoNotOptimize(scene.board.Pixels().data());
        benchmark::ClobberMemory();
        card = (card + 1) % 52;
    }
}
BENCHMARK_CAPTURE(PaintCellWith, Turn_full, mkTurn, false);
BENCHMARK_CAPTURE(PaintCellWith, Invert_full, mkInvert, false);
BENCHMARK_CAPTURE(PaintCellWith, Show_full, mkShow, false);
BENCHMARK_CAPTURE(PaintCellWith, Turn_compact, mkTurn, true);
BENCHMARK_CAPTURE(PaintCellWith, Invert_compact, mkInvert, true);
BENCHMARK_CAPTURE(PaintCellWith, Show_compact, mkShow, true);

void Again(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        scene.cards.ShowAllFaces(scene.board.Canvas(), scene.sheet);
        benchmark::DoNotOptimize(scene.board.Pixels().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Again);

// The floor of a view switch: the 52 cells of the board copied row by row.
void RawBoardCopy(benchmark::State& state) {
    std::vector<TPixel> from(468 * 245, 0x00123456);
    std::vector<TPixel> to(468 * 245);
    for (auto _ : state) {
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 13; ++column) {
                const int left = column * 36;
                for (int y = row * 49; y < row * 49 + 49; ++y) {
                    std::memcpy(&to[y * 468 + left], &from[y * 468 + left], 36 * sizeof(TPixel));
                }
            }
        }
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RawBoardCopy);

// A window that lays nothing out: what is timed is the switch's own work on the images.
class ImagesOnly : public TBoardWindow {
public:
    explicit ImagesOnly(Scene& scene) : scene_(scene), master_(468, 245) {
        master_.Canvas().Draw(0, 0, scene.sheet);
    }
    TCanvas& BoardCanvas() override { return scene_.board.Canvas(); }
    TCanvas& WorkingCanvas() override { return scene_.sheet.Canvas(); }
    const TBitmap& MasterSheet() override { return master_; }
    void SetExpandCaption(const std::string&) override {}
    TRect BoardBounds() const override { return TRect{70, 1, 538, 1 + height_}; }
    void SetBoardHeight(int height) override { height_ = height; }
    void SetWorkingSheetHeight(int) override {}
    void SetButtonHeight(TBoardButton, int) override {}
    void SetButtonTop(TBoardButton, int) override {}
    void SetSizeableFrame(bool) override {}
    int ClientWidth() const override { return 558; }
    void SetClientWidth(int) override {}
    int ClientHeight() const override { return 198; }
    void SetClientHeight(int) override {}
    void SetBackdropWidth(int) override {}
    void SetBackdropHeight(int) override {}

private:
    Scene& scene_;
    TBitmap master_;
    int height_ = 196;
};

// One direction of the switch is timed, the way back is not. Every third card is turned and
// every third inverted, so that all three marks are painted on the way to the full view.
void SwitchView(benchmark::State& state, bool toCompact) {
    Scene scene;
    ImagesOnly window(scene);
    for (int card = 0; card < 52; ++card) {
        scene.cards.MarkMode = static_cast<TCardMark>(card % 3);
        scene.cards.PaintCell(scene.board.Canvas(), scene.sheet.Canvas(), card % 13, card / 13);
    }
    for (auto _ : state) {
        if (toCompact) {
            scene.cards.SwitchView(window);
        }
        state.PauseTiming();
        scene.cards.SwitchView(window);
        state.ResumeTiming();
        if (!toCompact) {
            scene.cards.SwitchView(window);
        }
        benchmark::DoNotOptimize(scene.board.Pixels().data());
        benchmark::ClobberMemory();
        state.PauseTiming();
        if (!toCompact) {
            scene.cards.SwitchView(window); // back to the compact view for the next round
        }
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(SwitchView, ToCompact, true);
BENCHMARK_CAPTURE(SwitchView, ToFull, false);

// A full repaint of the board on a screen of fractional scale: every device pixel worked out
// from the board by area, in bands of 16 Ki device pixels as the image control paints them, into
// the one band buffer it keeps. What Qt then copies to the window is not timed.
constexpr int ScaleBandPixels = 16 * 1024;

void ScaleBoard(benchmark::State& state, double scale) {
    Scene scene;
    const int width = static_cast<int>(std::ceil(scene.board.Width() * scale));
    const int height = static_cast<int>(std::ceil(scene.board.Height() * scale));
    const int bandRows = std::clamp(ScaleBandPixels / width, 1, height);
    std::vector<TPixel> band(static_cast<std::size_t>(width) * bandRows);
    // Where the board stands in the window, 70 x 1: its top edge falls inside a device pixel.
    const TAreaScale placement{scale, 70 * scale, 1 * scale};
    const int left = static_cast<int>(std::floor(placement.OriginX));
    const int top = static_cast<int>(std::floor(placement.OriginY));
    for (auto _ : state) {
        for (int row = 0; row < height; row += bandRows) {
            const TRect device{left, top + row, left + width,
                               top + std::min(row + bandRows, height)};
            ScaleByArea(scene.board, scene.board.Bounds(), placement, device, band.data(), width);
            benchmark::DoNotOptimize(band.data());
            benchmark::ClobberMemory();
        }
    }
    state.counters["device_px"] = static_cast<double>(width) * height;
    state.counters["band_KiB"] = static_cast<double>(band.size() * sizeof(TPixel)) / 1024;
}
BENCHMARK_CAPTURE(ScaleBoard, 125, 1.25);
BENCHMARK_CAPTURE(ScaleBoard, 150, 1.5);
BENCHMARK_CAPTURE(ScaleBoard, 175, 1.75);

// Collects each run's CPU time per iteration beside the usual console output: on a busy machine
// the wall-clock time measures the neighbours as much as the code.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                nanoseconds[run.benchmark_name()] =
                    run.GetAdjustedCPUTime() *
                    benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
    }
    std::map<std::string, double> nanoseconds;
};

// What a full repaint at a fractional scale holds beyond the board itself: the band alone,
// against a scaled copy of the whole board kept between paints, or the board drawn at the next
// whole scale first and taken down from there.
void PrintScaledMemory() {
    std::printf("\n%-8s %14s %16s %20s\n", "scale", "band KiB", "scaled copy KiB",
                "next whole copy KiB");
    for (const double scale : {1.25, 1.5, 1.75}) {
        const double width = std::ceil(468 * scale);
        const double height = std::ceil(196 * scale);
        const double band = width * std::clamp(std::floor(ScaleBandPixels / width), 1.0, height);
        const double whole = std::ceil(scale);
        std::printf("%-8.2f %14.1f %16.1f %20.1f\n", scale, band * 4 / 1024,
                    width * height * 4 / 1024, 468 * whole * 196 * whole * 4 / 1024);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintScaledMemory();
    const auto floor = reporter.nanoseconds.find("RawCellCopy");
    if (floor == reporter.nanoseconds.end() || floor->second <= 0) {
        return 0;
    }
    // A painted card makes one transfer (Turn, Show) or two (Invert); "Again" copies the
    // whole 468 x 196 board, and a view switch rebuilds it: 52 cells' worth each, as is a full
    // repaint at a fractional scale (ScaleBoard).
    std::printf("\n%-32s %12s %14s %18s\n", "operation", "ns/op", "x floor", "x floor/transfer");
    for (const auto& [name, ns] : reporter.nanoseconds) {
        const bool board = name == "Again" || name.starts_with("SwitchView") ||
                           name == "RawBoardCopy" || name.starts_with("ScaleBoard");
        const double transfers =
            name.find("Invert") != std::string::npos ? 2.0 : (board ? 52.0 : 1.0);
        std::printf("%-32s %12.1f %14.2f %18.2f\n", name.c_str(), ns, ns / floor->second,
                    ns / floor->second / transfers);
    }
    return 0;
}
