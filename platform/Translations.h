#pragma once

#include <memory>

class QLocale;
class QTranslator;

// The texts of one language, installed into the Qt application while this object lives: Qt's
// own (the names of accessible actions, the buttons of its boxes) from Qt's translations folder,
// and the program's from its resource folder ":/i18n", one file a language named after it
// (":/i18n/pt_BR.qm"). Each is looked for by the locale's languages in order of preference;
// where none has a translation nothing is installed and the source texts, English, stand.
class TTranslations {
public:
    explicit TTranslations(const QLocale& locale);
    ~TTranslations();
    TTranslations(const TTranslations&) = delete;
    TTranslations& operator=(const TTranslations&) = delete;

    bool HasQtTexts() const { return qt_ != nullptr; }
    bool HasProgramTexts() const { return program_ != nullptr; }

private:
    std::unique_ptr<QTranslator> qt_;
    std::unique_ptr<QTranslator> program_;
};
