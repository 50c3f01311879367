#pragma once

#include <QByteArray>
#include <QString>
#include <string>

// Reads the whole of a file the program was given, refusing it unless it is a regular file
// (not a symbolic link, a FIFO, a device or a folder) of at most `limit` bytes. The checks are
// made on the opened file and the read stops past the limit, so nothing that changes the path
// in between can make it read more. Qt resources (":/...") are read through Qt. Throws
// Exception whose message starts with `what` and names the path.
QByteArray ReadCappedFile(const QString& path, qint64 limit, const std::string& what);
