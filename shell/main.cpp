/*
 * Prepares the application, creates the main form and runs it, showing an Exception from any of
 * these steps.
 */
#include "platform/Application.h"
#include "raster/Exception.h"
#include "shell/Unit1.h"

int main(int argc, char* argv[]) {
    TApplication application(argc, argv);
    try {
        Application->Initialize();
        Application->SetTitle("Velmora");
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const Exception& error) {
        Application->ShowException(error);
    }
    return 0;
}
