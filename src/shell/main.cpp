// Tavrix: a labelled 7 x 10 grid over one monitor, for pointing at places on a shared screen.
#include <windows.h>

#include "shell/core/settings_file.hpp"
#include "shell/dll_search.hpp"
#include "shell/dpi_awareness.hpp"
#include "shell/screen_grid_overlay.hpp"
#include "shell/settings_file_calls.hpp"
#include "shell/single_instance.hpp"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    tavrix::load_dlls_from_system_folder_only();
    tavrix::enable_dpi_awareness();
    const tavrix::AppPaths paths = tavrix::running_app_paths();
    tavrix::SingleInstance instance(
        tavrix::settings_identity(paths.config_path, tavrix::final_path));
    if (!instance.is_first() && !instance.take_over_from_ending_copy(tavrix::kEndingCopyWaitMs)) {
        instance.bring_first_to_front();
        return 0;
    }
    // No other program saves to this settings file: its temporary files are what saves cut
    // short left behind.
    if (instance.holds_lock()) {
        tavrix::recover_interrupted_saves(paths.config_path, tavrix::system_file_calls());
    }
    tavrix::ScreenGridOverlay app(paths);
    instance.publish(app.controls.get());
    app.run();
    return 0;
}
