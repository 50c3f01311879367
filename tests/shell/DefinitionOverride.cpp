/*
 * Gives a test an altered TForm1 definition. The constructor loads the definition and picture from
 * Qt resources into memory, edits change only those copies, and Install writes them to the
 * temporary folder and registers the path. An edit made after Install reaches the file only
 * through another Install.
 */
#include "DefinitionOverride.h"

#include "platform/FormResources.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {

QByteArray ReadResource(const QString& path) {
    QFile file(path);
    // EXPECT, unlike ASSERT, is allowed in a function that returns a value; after a failed open
    // the result is empty.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t\r");
    // For "  a \r" both first and last are 2, so the length is 1 and "a" remains.
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace

TDefinitionOverride::TDefinitionOverride()
    : text_(ReadResource(QStringLiteral(":/TForm1.form")).toStdString()),
      picture_(ReadResource(QStringLiteral(":/assets/cards.picture"))) {}

TDefinitionOverride::~TDefinitionOverride() {
    // Runs before folder_ is destroyed, so the registration ends before the files are deleted.
    UnregisterFormDefinition("TForm1");
}

int TDefinitionOverride::LineOf(const std::string& line, int after) const {
    const std::vector<std::string> lines = Lines(text_);
    // A number counted from 1 is also the index of the following line: after = 5 starts at
    // lines[5], the sixth line. Passing a returned number thus continues behind that match.
    for (std::size_t i = static_cast<std::size_t>(after); i < lines.size(); ++i) {
        if (Trimmed(lines[i]) == Trimmed(line)) {
            return static_cast<int>(i) + 1;
        }
    }
    ADD_FAILURE() << "the definition has no line \"" << line << "\"";
    return 0;
}

int TDefinitionOverride::ReplaceLine(const std::string& line, const std::string& replacement,
                                     int after) {
    const int number = LineOf(line, after);
    std::vector<std::string> lines = Lines(text_);
    if (number > 0) {
        // The replacement goes in as given, so it must bring its own indentation.
        lines[static_cast<std::size_t>(number - 1)] = replacement;
    }
    text_.clear();
    for (const std::string& each : lines) {
        text_ += each + "\n";
    }
    return number;
}

void TDefinitionOverride::Install() {
    ASSERT_TRUE(folder_.isValid());
    QDir(folder_.path()).mkpath(QStringLiteral("assets"));
    QFile definition(folder_.filePath(QStringLiteral("TForm1.form")));
    ASSERT_TRUE(definition.open(QIODevice::WriteOnly));
    definition.write(text_.data(), static_cast<qint64>(text_.size()));
    QFile picture(folder_.filePath(QStringLiteral("assets/cards.picture")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(picture_);
    // Registering comes last because a failed ASSERT above returns early, leaving the path
    // unregistered.
    RegisterFormDefinition("TForm1", definition.fileName());
}
