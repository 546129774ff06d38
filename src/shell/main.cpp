// Tavrix: a labelled 7 x 10 grid over one monitor, for pointing at places on a shared screen.
#include <windows.h>

#include "shell/dpi_awareness.hpp"
#include "shell/screen_grid_overlay.hpp"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    tavrix::enable_dpi_awareness();
    tavrix::ScreenGridOverlay app;
    app.run();
    return 0;
}
