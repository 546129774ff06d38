// Feeds arbitrary bytes to the settings reader, as a hand-edited config.json would. Whatever
// the bytes, reading must not crash or hang, and a file that reads must be written back in a
// form that reads as the same value and writes as the same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "overlay/core/grid_drawing.hpp"
#include "shell/core/json.hpp"
#include "shell/core/settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<tavrix::json::Value> parsed = tavrix::json::parse(text);
    if (!parsed) return 0;

    const std::string written = tavrix::json::write(*parsed, "\r\n");
    const std::optional<tavrix::json::Value> reread = tavrix::json::parse(written);
    if (!reread || !(*reread == *parsed)) std::abort();
    if (tavrix::json::write(*reread, "\r\n") != written) std::abort();

    if (parsed->is_object()) {
        const tavrix::json::Value config = tavrix::merge_over_defaults(*parsed);
        for (const tavrix::json::Member& member : config.members()) {
            (void)tavrix::is_truthy(member.value);
            (void)tavrix::to_whole_number(member.value);
        }
        const tavrix::grid::GridStyle style = tavrix::grid::grid_style_from_settings(config);
        const tavrix::grid::TextMeasure measure{
            96, [](const tavrix::grid::FontSpec& font, std::string_view drawn) {
                return tavrix::grid::TextExtent{static_cast<double>(drawn.size()) * font.points,
                                                static_cast<double>(font.points)};
            }};
        for (int ninth = 1; ninth <= 9; ninth += 4) {
            (void)tavrix::grid::grid_drawing(640, 480, style, tavrix::grid::Cell{1, 2}, measure,
                                             ninth);
        }
    }
    return 0;
}
