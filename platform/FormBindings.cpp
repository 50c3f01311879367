/*
 * Loads a picture that a definition names: the path is resolved against the bound folder, the file
 * is read whole under a size cap, and the bytes in memory are turned into a bitmap.
 */
#include "platform/FormBindings.h"

#include "platform/FileRead.h"
#include "platform/PictureData.h"
#include "raster/Bitmap.h"

namespace {

// Far beyond the program's own pictures, and small enough to read whole.
constexpr qint64 MaxPictureFileBytes = 32 * 1024 * 1024;

} // namespace

std::unique_ptr<TBitmap> TFormBindings::Picture(const std::string& relativePath) const {
    const QString path = folder_.filePath(QString::fromStdString(relativePath));
    const QByteArray bytes =
        ReadCappedFile(path, MaxPictureFileBytes, "the picture \"" + relativePath + "\"");
    // The span only borrows the bytes, so the array must stay alive until the call returns.
    return ReadPictureData(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                     static_cast<std::size_t>(bytes.size())));
}
