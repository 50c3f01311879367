#include "platform/Application.h"

#include "platform/ApplicationIcon.h"
#include "platform/Dispatch.h"
#include "platform/Translations.h"
#include "platform/windowsystem/WindowSystem.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QStyleFactory>
#include <cstdio>
#include <cstdlib>

TApplication* Application = nullptr;

namespace {

// Positions are ours to set only on X11; on a Wayland session ask for XWayland, and fall back
// to Wayland itself rather than not start at all. A platform the user chose stands.
void PreferX11OnWayland() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        return;
    }
    const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
                         qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (wayland) {
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    }
}

} // namespace

TApplication::TApplication(int argc, char* argv[]) {
    argv_[0] = argc > 0 && argv != nullptr ? argv[0] : nullptr;
    if (argv_[0] == nullptr) {
        static char name[] = "velmora";
        argv_[0] = name;
    }
    Application = this;
    SetFailureSink(this);
}

TApplication::~TApplication() {
    DestroyForms();
    if (ownQApplication_ && WindowSystem().Kind == TWindowSystemKind::Wayland) {
        // Taking down Qt's Wayland connection can deadlock (Qt 6.4: its event thread waits in
        // libwayland for a read that never comes, and the application waits for the thread).
        // The process is ending: the connection is left for the system to close.
        static QApplication* const leftToTheSystem = ownQApplication_.release();
        (void)leftToTheSystem;
    }
    translations_.reset();
    ownQApplication_.reset();
    if (Application == this) {
        SetFailureSink(nullptr);
        Application = nullptr;
    }
}

void TApplication::Initialize() {
    if (QApplication::instance() == nullptr) {
        PreferX11OnWayland();
        ownQApplication_ = std::make_unique<QApplication>(argc_, argv_);
    }
    WindowSystem(); // decided now, once, for every form

    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    translations_ = std::make_unique<TTranslations>(QLocale::system());
    // Closing the main window ends the program, and nothing else does.
    QApplication::setQuitOnLastWindowClosed(false);
    if (const QIcon icon = ApplicationIcon(); !icon.isNull()) {
        QApplication::setWindowIcon(icon);
    }
    if (!title_.empty()) {
        QGuiApplication::setApplicationDisplayName(QString::fromStdString(title_));
    }
    if (!version_.empty()) {
        QCoreApplication::setApplicationVersion(QString::fromStdString(version_));
    }
}

void TApplication::SetTitle(const std::string& title) {
    title_ = title;
    if (QApplication::instance() != nullptr) {
        QGuiApplication::setApplicationDisplayName(QString::fromStdString(title));
    }
}

void TApplication::SetVersion(const std::string& version) {
    version_ = version;
    if (QApplication::instance() != nullptr) {
        QCoreApplication::setApplicationVersion(QString::fromStdString(version));
    }
}

void* TApplication::AllocateForm(std::size_t size, std::size_t alignment) {
    void* storage = ::operator new(size, std::align_val_t(alignment));
    std::memset(storage, 0, size);
    return storage;
}

void TApplication::FreeForm(void* storage, std::size_t alignment) noexcept {
    ::operator delete(storage, std::align_val_t(alignment));
}

void TApplication::FinishCreation(TOwnedForm owned) {
    TForm& form = *owned.Form;
    forms_.push_back(std::move(owned));
    form.WhenClosed([this, &form] {
        if (mainForm_ == &form) {
            Terminate();
        }
    });
    form.DoCreate();
    if (form.Visible()) {
        form.Show();
    }
    if (mainForm_ == nullptr) {
        mainForm_ = &form;
    }
}

void TApplication::Run() {
    if (mainForm_ == nullptr) {
        return;
    }
    if (!mainForm_->Showing()) {
        mainForm_->Show();
    }
    QApplication::exec();
}

void TApplication::Terminate() {
    QCoreApplication::quit();
}

void TApplication::HandlerFailed(const std::exception& error) noexcept {
    ShowException(error);
}

void TApplication::ShowException(const std::exception& error) {
    if (QApplication::instance() == nullptr) {
        std::fprintf(stderr, "%s\n", error.what());
        return;
    }
    QWidget* parent = mainForm_ != nullptr && mainForm_->Showing() ? mainForm_->Handle() : nullptr;
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title_),
                    QString::fromUtf8(error.what()), QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void TApplication::DestroyForms() noexcept {
    mainForm_ = nullptr;
    // Newest first, as they were made.
    while (!forms_.empty()) {
        TOwnedForm owned = std::move(forms_.back());
        forms_.pop_back();
        owned.Form->~TForm();
        FreeForm(owned.Storage, owned.Alignment);
        if (owned.Forget) {
            owned.Forget();
        }
    }
}
