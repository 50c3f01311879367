#pragma once

#include "platform/Dispatch.h"
#include "platform/Form.h"

#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

class QApplication;
class TTranslations;

// The application: the Qt application object, the title, the forms it owns and the exception
// box, where the failures of event handlers are shown. One exists at a time, reachable as
// `Application` while it lives.
class TApplication final : private TFailureSink {
public:
    // Only the program's own path is taken from the command line; nothing else is read.
    TApplication(int argc, char* argv[]);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Creates the Qt application object unless one exists already, with the Fusion style, and
    // gives it the program's icon (ApplicationIcon) when the program carries one.
    // On a Wayland session the X11 platform is asked for (through XWayland), since windows
    // are placed by position, unless the user chose a platform in QT_QPA_PLATFORM.
    // Installs the translations of the user's language as Qt reads it from the environment
    // (LANGUAGE, LC_ALL, LC_MESSAGES, LANG): Qt's own and the program's (TTranslations).
    void Initialize();

    // The text of the taskbar entry and the caption of the exception box.
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);

    // The program's version, as Qt reports it (QCoreApplication::applicationVersion).
    const std::string& Version() const { return version_; }
    void SetVersion(const std::string& version);

    // Creates a form of class TFormClass: stores the zero-filled object in `reference` before
    // its construction begins (its constructor reads the form definition), runs its create
    // event, then shows it if its definition says Visible. The first form created becomes the
    // main window. When construction throws, `reference` is set back to null and the
    // exception passes on; nothing has been shown.
    template <class TFormClass> void CreateForm(TFormClass*& reference);

    TForm* MainForm() const { return mainForm_; }

    // Shows the main window if it is not shown yet and handles events until Terminate, which
    // closing the main window calls.
    void Run();
    void Terminate();

    // The exception box: a critical message box, application-modal, captioned with the
    // title, showing the error's message with one OK button. Returns once it is closed.
    void ShowException(const std::exception& error);

private:
    // A form and the raw storage it was constructed in.
    struct TOwnedForm {
        TForm* Form = nullptr;
        void* Storage = nullptr;
        std::size_t Alignment = 0;
        std::function<void()> Forget; // sets the caller's reference back to null
    };

    void HandlerFailed(const std::exception& error) noexcept override;
    static void* AllocateForm(std::size_t size, std::size_t alignment);
    static void FreeForm(void* storage, std::size_t alignment) noexcept;
    void FinishCreation(TOwnedForm owned);
    void DestroyForms() noexcept;

    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> ownQApplication_;
    std::unique_ptr<TTranslations> translations_;
    std::string title_;
    std::string version_;
    std::vector<TOwnedForm> forms_;
    TForm* mainForm_ = nullptr;
};

// The application while one exists, else null.
extern TApplication* Application;

template <class TFormClass> void TApplication::CreateForm(TFormClass*& reference) {
    static_assert(std::is_base_of_v<TForm, TFormClass>, "CreateForm makes forms");
    void* storage = AllocateForm(sizeof(TFormClass), alignof(TFormClass));
    reference = static_cast<TFormClass*>(storage);
    TFormClass* form = nullptr;
    try {
        form = ::new (storage) TFormClass();
    } catch (...) {
        reference = nullptr;
        FreeForm(storage, alignof(TFormClass));
        throw;
    }
    FinishCreation(
        TOwnedForm{form, storage, alignof(TFormClass), [&reference] { reference = nullptr; }});
}
