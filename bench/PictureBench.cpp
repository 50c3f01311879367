// Loading the committed card sheet (468 x 245, 4 bits per pixel) from its picture-data record:
// our decoder against the way it was read before, Qt's BMP reader and a copy into a TBitmap.
// Prints the time per load of each and the ratio of ours to Qt's.
#include "platform/PictureData.h"
#include "raster/Bitmap.h"

#include <QFile>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::vector<std::uint8_t> SheetRecord() {
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/assets/cards.picture"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the card sheet\n");
        std::exit(1);
    }
    const QByteArray bytes = file.readAll();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

const std::vector<std::uint8_t>& Record() {
    static const std::vector<std::uint8_t> record = SheetRecord();
    return record;
}

void OurDecoder(benchmark::State& state) {
    const auto& record = Record();
    for (auto _ : state) {
        auto bitmap = ReadPictureData(std::span(record.data(), record.size()));
        benchmark::DoNotOptimize(bitmap->ScanLine(0));
    }
}
BENCHMARK(OurDecoder);

// The former path: Qt decodes the BMP file, converts to 32 bits, and the rows are copied.
void QtReader(benchmark::State& state) {
    const auto& record = Record();
    const QByteArrayView file(reinterpret_cast<const char*>(record.data()) + 12,
                              static_cast<qsizetype>(record.size() - 12));
    for (auto _ : state) {
        const QImage rgb = QImage::fromData(file, "BMP").convertToFormat(QImage::Format_RGB32);
        auto bitmap = std::make_unique<TBitmap>(rgb.width(), rgb.height());
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            TPixel* to = bitmap->ScanLine(y);
            for (int x = 0; x < rgb.width(); ++x) {
                to[x] = from[x] & 0x00FFFFFF;
            }
        }
        benchmark::DoNotOptimize(bitmap->ScanLine(0));
    }
}
BENCHMARK(QtReader);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            (run.benchmark_name() == "OurDecoder" ? ours_ : qt_) = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (ours_ > 0 && qt_ > 0) {
            std::printf("card sheet load: ours %.1f us, Qt %.1f us, ours / Qt = %.2f\n",
                        ours_ / 1000, qt_ / 1000, ours_ / qt_);
        }
    }

private:
    double ours_ = 0;
    double qt_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
