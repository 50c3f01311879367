#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <string>

// Makes the program read a changed copy of its own form definition, with a copy of its card
// sheet beside it, for as long as the object lives.
class TDefinitionOverride {
public:
    TDefinitionOverride();
    ~TDefinitionOverride();

    // Replaces the first line after line `after` that reads `line` (surrounding blanks
    // ignored); returns its number, counted from 1, or fails the test when there is none.
    int ReplaceLine(const std::string& line, const std::string& replacement, int after = 0);
    int LineOf(const std::string& line, int after = 0) const;
    // The picture record beside the definition, to be broken by the test.
    QByteArray& Picture() { return picture_; }
    // Writes both files and registers the definition for TForm1.
    void Install();
    // A path inside the folder the two files are written to.
    QString PathOf(const QString& relative) const { return folder_.filePath(relative); }

private:
    QTemporaryDir folder_;
    std::string text_;
    QByteArray picture_;
};
