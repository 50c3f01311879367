// Feeds arbitrary text to the form definition reader, and builds a form from every definition
// it accepts, as the program would: the properties applied in order, the handlers bound by
// name from the main window's table, the pictures read from the definition's folder (which
// holds the card sheet and a small run-length picture). Refusing the text with our Exception,
// while reading or while building, is the only allowed failure. What the reader alone must
// hold of what it accepts, FormReaderFuzz.cpp checks without a window.
#include "platform/Form.h"
#include "platform/FormReader.h"
#include "platform/FormResources.h"
#include "raster/Exception.h"
#include "shell/Unit1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// The folder a definition is read from, with the pictures it may name.
struct TFolder {
    TFolder() {
        Check(folder.isValid());
        Check(QDir(folder.path()).mkpath(QStringLiteral("assets")));
        Check(QFile::copy(QStringLiteral(":/assets/cards.picture"),
                          folder.filePath(QStringLiteral("assets/cards.picture"))));
        // 2 x 1 pixels, run-length coded: the fuzzer can reach a second picture cheaply.
        static const char small[] =
            "\x07TBitmap\x48\x00\x00\x00"
            "BM\x48\x00\x00\x00\x00\x00\x00\x00\x3e\x00\x00\x00"
            "\x28\x00\x00\x00\x02\x00\x00\x00\x01\x00\x00\x00\x01\x00\x08\x00\x01\x00\x00\x00"
            "\x0a\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00"
            "\x00\x00\x00\x00\xff\xff\xff\x00"
            "\x01\x00\x01\x01\x00\x00\x00\x01\x00\x00";
        QFile file(folder.filePath(QStringLiteral("assets/small.picture")));
        Check(file.open(QIODevice::WriteOnly));
        file.write(small, sizeof small - 1);
        definition = folder.filePath(QStringLiteral("fuzz.form"));
    }
    QTemporaryDir folder;
    QString definition;
};

TFolder* folder = nullptr;

// Builds the form the way the program does: the form's class is what the definition names.
void Build(std::string_view text, const std::string& className) {
    QFile file(folder->definition);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
    file.close();
    RegisterFormDefinition(className, folder->definition);
    try {
        TForm form(className, BindHandlers<TForm1>(nullptr, TForm1::Handlers()));
    } catch (const Exception&) {
    }
    UnregisterFormDefinition(className);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    static QApplication application(qtArgc, qtArgv);
    static TFolder created;
    folder = &created;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string className;
    try {
        className = ReadFormDefinition(text, "fuzz.form").Form.ClassName;
    } catch (const Exception&) {
        return 0;
    }
    Build(text, className);
    return 0;
}
