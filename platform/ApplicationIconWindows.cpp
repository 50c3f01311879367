#include "platform/ApplicationIcon.h"

#include <QImage>
#include <QPixmap>
#include <windows.h>

QIcon ApplicationIcon() {
    // Each size the group holds, as Windows picks it from the group: the small icon of the
    // caption and the large one of the taskbar and the task switcher.
    QIcon icon;
    const HINSTANCE program = GetModuleHandleW(nullptr);
    for (const int size : {16, 32}) {
        const HANDLE handle = LoadImageW(program, L"MAINICON", IMAGE_ICON, size, size, 0);
        if (handle == nullptr) {
            continue;
        }
        const auto iconHandle = static_cast<HICON>(handle);
        icon.addPixmap(QPixmap::fromImage(QImage::fromHICON(iconHandle)));
        DestroyIcon(iconHandle);
    }
    return icon;
}
