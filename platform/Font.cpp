#include "platform/Font.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <string>

namespace {

QString LookUpFamily(const std::string& name) {
    const QString wanted = QString::fromStdString(name);
    if (QFontDatabase::hasFamily(wanted)) {
        return wanted;
    }
    const QString fallback = QStringLiteral("DejaVu Sans");
    if (QFontDatabase::hasFamily(fallback)) {
        return fallback;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// A family the system lacks costs fontconfig a full alias search on every look-up, and the form
// asks for its font more than once while it is built: the answer is kept for the last name asked.
QString AvailableFamily(const std::string& name) {
    static std::string lastName;
    static QString lastFamily;
    if (lastFamily.isEmpty() || name != lastName) {
        lastFamily = LookUpFamily(name);
        lastName = name;
    }
    return lastFamily;
}

} // namespace

QFont ToQFont(const TFont& font) {
    QFont result = QApplication::font();
    if (!font.Name.empty()) {
        result.setFamilies({AvailableFamily(font.Name)});
    }
    if (font.Height < 0) {
        result.setPixelSize(-font.Height);
    }
    result.setBold((font.Style & fsBold) != 0);
    result.setItalic((font.Style & fsItalic) != 0);
    result.setUnderline((font.Style & fsUnderline) != 0);
    result.setStrikeOut((font.Style & fsStrikeOut) != 0);
    return result;
}
