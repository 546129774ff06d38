// Times the reading of settings files far larger than any the program writes and measures the
// memory their parsed form takes. One case a run, so that the peak is that case's alone:
//   settings_reader_benchmark defaults|keys|array
// defaults: the first-start file (twelve keys); keys: an object of 200,000 keys; array: one
// array of 25 million one-digit numbers, 50 MB. Prints "case metric value" lines; script/bench
// runs every case several times and prints the medians. Native Linux only: it reads the
// allocator's and the kernel's figures.
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "shell/core/json.hpp"
#include "shell/core/settings.hpp"
#include "shell/core/settings_file.hpp"
#include "standard_file_calls.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tavrix::json::Value;

std::string first_start_file() {
    return tavrix::json::write(tavrix::default_settings(), tavrix::kSettingsLineEnding);
}

std::string object_of_keys(int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        text += i == 0 ? "\r\n  \"key" : ",\r\n  \"key";
        text += std::to_string(i) + "\": " + std::to_string(i);
    }
    return text + "\r\n}";
}

std::string array_of_digits(std::size_t count) {
    std::string text;
    text.reserve(2 * count + 1);
    for (std::size_t i = 0; i < count; ++i) {
        text += i == 0 ? '[' : ',';
        text += static_cast<char>('0' + i % 10);
    }
    return text + "]";
}

// Bytes the allocator hands out at present.
double heap_in_use() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// The process's resident memory ("VmRSS") or its peak so far ("VmHWM"), in bytes.
double resident(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1)) * 1024;
    }
    return 0;
}

double milliseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(std::string_view name, std::string_view metric, double value) {
    std::printf("%.*s %.*s %.3f\n", static_cast<int>(name.size()), name.data(),
                static_cast<int>(metric.size()), metric.data(), value);
}

// The whole start-up read: the file from disk, parsed and merged over the defaults.
void time_load_config(std::string_view name, const std::string& text) {
    const fs::path folder =
        fs::temp_directory_path() / ("tavrix-settings-benchmark-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "config.json", std::ios::binary) << text;
    tavrix::SettingsFile file(folder / "config.json", tavrix::testing::standard_file_calls());
    const auto start = Clock::now();
    const Value config = file.load_config();
    report(name, "load_config_ms", milliseconds_since(start));
    report(name, "loaded_members", static_cast<double>(config.members().size()));
    fs::remove_all(folder);
}

// The parse and the merge alone, with the memory the parsed form keeps and the peak on the way.
void measure_parse(std::string_view name, const std::string& text) {
    report(name, "file_mb", static_cast<double>(text.size()) / 1e6);
    const double heap_before = heap_in_use();
    const double resident_before = resident("VmRSS");
    auto start = Clock::now();
    std::optional<Value> parsed = tavrix::json::parse(text);
    report(name, "parse_ms", milliseconds_since(start));
    if (!parsed) {
        std::fprintf(stderr, "%.*s: not valid JSON\n", static_cast<int>(name.size()), name.data());
        std::exit(1);
    }
    report(name, "parsed_mb", (heap_in_use() - heap_before) / 1e6);
    if (parsed->is_object()) {
        start = Clock::now();
        const Value merged = tavrix::merge_over_defaults(std::move(*parsed));
        report(name, "merge_ms", milliseconds_since(start));
    }
    report(name, "peak_above_text_mb", (resident("VmHWM") - resident_before) / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view name = argc == 2 ? argv[1] : "";
    if (name == "defaults") {
        time_load_config(name, first_start_file());
    } else if (name == "keys") {
        const std::string text = object_of_keys(200'000);
        time_load_config(name, text);
        measure_parse(name, text);
    } else if (name == "array") {
        const std::string text = array_of_digits(25'000'000);
        measure_parse(name, text);
        time_load_config(name, text);
    } else {
        std::fprintf(stderr, "usage: %s defaults|keys|array\n", argv[0]);
        return 2;
    }
    return 0;
}
