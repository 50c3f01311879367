#include "platform/ApplicationIcon.h"

#include <QDir>
#include <QImageReader>
#include <QPixmap>
#include <QStringList>

QIcon ApplicationIcon() {
    // Read by Qt's own PNG reader with the format named: an .ico, or a file left to Qt to
    // recognise, makes it load every image-format plugin and the MIME database at start-up.
    QIcon icon;
    const QDir icons(QStringLiteral(":/MAINICON"));
    for (const QString& file : icons.entryList(QDir::Files)) {
        QImageReader reader(icons.filePath(file), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}
