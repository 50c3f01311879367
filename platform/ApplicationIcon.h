#pragma once

#include <QIcon>

// The program's icon, the icon group MAINICON the program carries: on Windows the group in the
// executable's resources, which the shell also shows for the file; elsewhere PNG files in the
// Qt resource folder ":/MAINICON", one a size. Null when the program carries none.
QIcon ApplicationIcon();
