// The setting `hide_from_share`: the control window and the About window are left out of
// screen captures (sharing and recording programs alike) where the system can do that, and
// shown in them where it is off. The grid's overlay is never left out.
#include "panel/core/share_exclusion.hpp"

#include "shell/core/settings.hpp"
#include "shell/screen_grid_overlay.hpp"

namespace tavrix {

void ScreenGridOverlay::apply_share_exclusion(HWND window) {
    if (window == nullptr || !desktop_.set_display_affinity) return;
    desktop_.set_display_affinity(
        window, share_affinity(optional_setting_truth(config, kHideFromShareKey)));
}

void ScreenGridOverlay::toggle_hide_from_share() {
    if (!desktop_.set_display_affinity) return;  // its menu item is greyed
    config.set(kHideFromShareKey,
               json::Value::from_bool(!optional_setting_truth(config, kHideFromShareKey)));
    save_settings(kHideFromShareKey);
    for (const HWND window : {controls.get(), about_window_.get()}) apply_share_exclusion(window);
}

}  // namespace tavrix
