// Painting one card against the floor: a bare row-by-row copy of one 36 x 49 cell between two
// sheet-sized buffers. Prints nanoseconds per operation and each figure as a ratio to the floor.
#include "board/CardBoard.h"
#include "raster/Bitmap.h"

#include <benchmark/benchmark.h>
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

// Collects each run's time per iteration beside the usual console output.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                nanoseconds[run.benchmark_name()] =
                    run.GetAdjustedRealTime() *
                    benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
    }
    std::map<std::string, double> nanoseconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto floor = reporter.nanoseconds.find("RawCellCopy");
    if (floor == reporter.nanoseconds.end() || floor->second <= 0) {
        return 0;
    }
    // A painted card makes one transfer (Turn, Show) or two (Invert); "Again" copies the
    // whole 468 x 196 board, 52 cells' worth.
    std::printf("\n%-32s %12s %14s %18s\n", "operation", "ns/op", "x floor", "x floor/transfer");
    for (const auto& [name, ns] : reporter.nanoseconds) {
        const double transfers =
            name.find("Invert") != std::string::npos ? 2.0 : (name == "Again" ? 52.0 : 1.0);
        std::printf("%-32s %12.1f %14.2f %18.2f\n", name.c_str(), ns, ns / floor->second,
                    ns / floor->second / transfers);
    }
    return 0;
}
