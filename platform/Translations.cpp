#include "platform/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Installs the translation found in `directory` for the locale, null when there is none.
std::unique_ptr<QTranslator> Install(const QLocale& locale, const QString& file,
                                     const QString& prefix, const QString& directory) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, file, prefix, directory) ||
        !QCoreApplication::installTranslator(translator.get())) {
        return nullptr;
    }
    return translator;
}

} // namespace

TTranslations::TTranslations(const QLocale& locale)
    : qt_(Install(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))),
      // Installed last, so searched first.
      program_(Install(locale, QString(), QString(), QStringLiteral(":/i18n"))) {}

// A translator removes itself from the application as it goes.
TTranslations::~TTranslations() = default;
