// What Windows and its users see of the executable and the process: the manifest, the version
// information, where DLLs come from, and one running program per settings file.
#include <gtest/gtest.h>
#include <windows.h>
// after windows.h, which it needs
#include <sddl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "panel/core/control_window_place.hpp"
#include "shell/dll_search.hpp"
#include "shell/single_instance.hpp"
#include "test_support.hpp"

namespace tavrix {
namespace {

// Checks the built executable from the outside, then the rule of one running program per settings
// file. The resource and import tests read the file named by TAVRIX_EXE without running it, while
// the DLL search test changes and probes the test process itself. The SingleInstance tests stand
// in for several starts of the program with several objects in one process, so how long each
// object lives decides who holds the lock. Where a window must come to the front, another window
// takes the foreground first, so that the call has something to change.
std::filesystem::path test_program_folder() {
    wchar_t module[MAX_PATH];
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    return std::filesystem::path(module).parent_path();
}

// Looks in the 040904B0 string table alone, so a string stored under another table reads as
// missing. A missing or empty value gives an empty string, which makes the comparison fail instead
// of reading through a null pointer. The value points into info; the returned string is a copy of
// it.
std::wstring version_string(const std::vector<BYTE>& info, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0) return L"";
    return static_cast<const wchar_t*>(value);
}

TEST(Executable, VersionInformationNamesTheProgram) {
    const std::wstring exe = TAVRIX_EXE;
    DWORD ignored = 0;
    // A size of 0 means that there is no version information or that it could not be read, so the
    // test stops before it asks for a block of that size.
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));
    EXPECT_EQ(version_string(info, L"FileDescription"), L"Tavrix");
    EXPECT_EQ(version_string(info, L"ProductName"), L"Tavrix");
    EXPECT_EQ(version_string(info, L"FileVersion"), L"2.0.0");
    EXPECT_EQ(version_string(info, L"ProductVersion"), L"2.0.0");
    EXPECT_EQ(version_string(info, L"LegalCopyright"),
              L"Copyright (c) 2026 Tavrix developers. MIT License");
    // The root block holds the version as numbers, apart from the strings above, and the two could
    // drift apart. Each DWORD packs two parts: 0x00020000 is major 2 and minor 0, and the 0 in the
    // low half is build 0 and revision 0.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00020000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
}

// The DLLs the executable's import table names, lower case, as Windows loads them at start.
std::vector<std::string> imported_libraries(const wchar_t* path) {
    std::vector<std::string> names;
    // Mapped as an image, the sections lie at their virtual addresses, so an address from the
    // headers can simply be added to the base. Neither the program's entry point nor its own
    // imports are loaded.
    const HMODULE image = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (image == nullptr) return names;
    // The low bits of such a handle only mark it as a resource image.
    const auto* base =
        reinterpret_cast<const BYTE*>(reinterpret_cast<ULONG_PTR>(image) & ~ULONG_PTR{3});
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // IMAGE_NT_HEADERS has the layout of the test's own build, 32-bit or 64-bit, so the executable
    // must be built for the same one for the data directory to be found.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // The table ends with a descriptor whose Name is 0. The size is tested first because without
    // an import table the address is 0 as well, and entry would point at the file's own header.
    for (const auto* entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         imports.Size != 0 && entry->Name != 0; ++entry) {
        std::string name = reinterpret_cast<const char*>(base + entry->Name);
        // The cast to unsigned char matters: tolower is undefined for a negative char.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.push_back(name);
    }
    // The names were copied into strings, since the mapped text they came from goes away here.
    FreeLibrary(image);
    return names;
}

TEST(Executable, LoadsTheColourDialogsLibraryOnlyWhenTheDialogOpens) {
    // comdlg32 brings the printing support with it (some 5 MB under Wine).
    const std::vector<std::string> names = imported_libraries(TAVRIX_EXE);
    // This shows that the table was really read. A file that could not be opened gives an empty
    // list, which would pass the next check without proving anything.
    ASSERT_NE(std::find(names.begin(), names.end(), "user32.dll"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "comdlg32.dll"), names.end());
}

// The manifest's text is what is checked: Wine reports per-monitor awareness for every process,
// so the awareness in effect would show nothing here.
TEST(Executable, ManifestDeclaresDpiAwarenessLongPathsCommonControlsAndAsInvoker) {
    const HMODULE exe = LoadLibraryExW(TAVRIX_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr);
    // Type 24 is RT_MANIFEST, and id 1 is the manifest Windows uses when it creates a process from
    // an executable.
    const HRSRC found = FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr);
    const auto* text = static_cast<const char*>(LockResource(LoadResource(exe, found)));
    // A resource has no terminating zero, so its length comes from SizeofResource. The text is
    // copied before FreeLibrary unmaps it.
    const std::string manifest(text, SizeofResource(exe, found));
    FreeLibrary(exe);
    for (const char* part : {"PerMonitorV2, PerMonitor", "true/pm", ">true</longPathAware>",
                             "Microsoft.Windows.Common-Controls",
                             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", "asInvoker"}) {
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
}

TEST(Executable, DllsComeOnlyFromTheSystemFolder) {
    // The probe must be there, or the load below would fail merely because no such file exists.
    ASSERT_TRUE(std::filesystem::exists(test_program_folder() / "dll_search_probe.dll"));
    ASSERT_TRUE(load_dlls_from_system_folder_only());
    EXPECT_EQ(LoadLibraryW(L"dll_search_probe.dll"), nullptr);  // beside the executable
    // A library from the system folder still loads by its bare name, so the refusal above is not a
    // search that finds nothing at all.
    const HMODULE system = LoadLibraryW(L"msimg32.dll");
    EXPECT_NE(system, nullptr);
    if (system != nullptr) FreeLibrary(system);
}

TEST(SingleInstance, OneProgramPerSettingsFile) {
    testing::AppFolder folder;
    testing::AppFolder other_folder;
    const std::filesystem::path config = folder.paths().config_path;
    // Named, so that it keeps its lock to the end of the test; the unnamed objects below end with
    // their own statements.
    const SingleInstance first(config);
    EXPECT_TRUE(first.is_first());
    EXPECT_TRUE(first.holds_lock());
    EXPECT_FALSE(SingleInstance(config).is_first());
    EXPECT_FALSE(SingleInstance(config).holds_lock());
    std::wstring shouted = config.wstring();
    CharUpperBuffW(shouted.data(), static_cast<DWORD>(shouted.size()));
    EXPECT_FALSE(SingleInstance(shouted).is_first());  // Windows paths ignore case
    EXPECT_TRUE(SingleInstance(other_folder.paths().config_path).is_first());
}

TEST(SingleInstance, ALaterStartIsFreeOnceTheFirstHasEnded) {
    testing::AppFolder folder;
    { const SingleInstance first(folder.paths().config_path); }
    // The inner block has ended the first object, and with it the claim on this settings file.
    EXPECT_TRUE(SingleInstance(folder.paths().config_path).is_first());
}

// The first copy, on a thread of its own as in a program of its own, until `end()`.
class CopyOnAThread {
public:
    explicit CopyOnAThread(const std::filesystem::path& config, HWND window = nullptr)
        : thread_([this, config, window] {
              const SingleInstance first(config);
              first.publish(window);
              SetEvent(started_.get());
              WaitForSingleObject(may_end_.get(), INFINITE);
          }) {
        WaitForSingleObject(started_.get(), INFINITE);
    }
    ~CopyOnAThread() { end(); }
    CopyOnAThread(const CopyOnAThread&) = delete;
    CopyOnAThread& operator=(const CopyOnAThread&) = delete;

    void end() {
        SetEvent(may_end_.get());
        if (thread_.joinable()) thread_.join();
    }

private:
    KernelHandle started_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    KernelHandle may_end_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::thread thread_;
};

// A copy whose windows are gone may still be finishing a save, right after Exit: a start then
// waits for it to end, and runs as the first.
TEST(SingleInstance, ALaterStartTakesOverFromACopyThatIsEnding) {
    testing::AppFolder folder;
    const std::filesystem::path config = folder.paths().config_path;
    CopyOnAThread ending(config);
    SingleInstance later(config);
    EXPECT_FALSE(later.is_first());
    std::thread ends_soon([&ending] { ending.end(); });
    EXPECT_TRUE(later.take_over_from_ending_copy(kEndingCopyWaitMs));
    ends_soon.join();
    EXPECT_TRUE(later.is_first());
    EXPECT_TRUE(later.holds_lock());
}

// A copy that shows its window is running, and one still starting (no window yet) is waited for
// only as long as asked: neither lets the later start run.
TEST(SingleInstance, ALaterStartDoesNotTakeOverFromARunningCopy) {
    const WindowHandle window(CreateWindowExW(0, L"STATIC", L"Control window", WS_OVERLAPPED, 0, 0,
                                              100, 100, nullptr, nullptr, GetModuleHandleW(nullptr),
                                              nullptr));
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "its window shown" : "still starting");
        testing::AppFolder folder;
        const std::filesystem::path config = folder.paths().config_path;
        CopyOnAThread running(config, shown ? window.get() : nullptr);
        SingleInstance later(config);
        EXPECT_FALSE(later.take_over_from_ending_copy(shown ? kEndingCopyWaitMs : 100));
        EXPECT_FALSE(later.is_first());
        EXPECT_FALSE(later.holds_lock());
    }
}

TEST(SingleInstance, ALaterStartBringsTheFirstOnesWindowToTheFront) {
    testing::AppFolder folder;
    const auto window_of = [](const wchar_t* title) {
        return WindowHandle(CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                            100, 100, 300, 200, nullptr, nullptr,
                                            GetModuleHandleW(nullptr), nullptr));
    };
    const WindowHandle controls = window_of(L"Control window");
    const WindowHandle elsewhere = window_of(L"Another program");
    const SingleInstance first(folder.paths().config_path);
    // The later start has only the settings path to go by, so the first one must publish its
    // window before it can be found. Minimizing it and giving the foreground to the other window
    // set up the two states that the call has to undo.
    first.publish(controls.get());
    ShowWindow(controls.get(), SW_MINIMIZE);
    SetForegroundWindow(elsewhere.get());

    SingleInstance(folder.paths().config_path).bring_first_to_front();
    EXPECT_EQ(GetForegroundWindow(), controls.get());
    EXPECT_FALSE(IsIconic(controls.get()));
}

// A security descriptor from its text form, for objects made as another program would.
class SecurityFromText {
public:
    // The attributes only point to the descriptor, so this object must last until the create call
    // that uses them has returned.
    explicit SecurityFromText(const wchar_t* text) {
        ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, &descriptor_,
                                                             nullptr);
        attributes_.lpSecurityDescriptor = descriptor_;
    }
    // The conversion allocates the descriptor with LocalAlloc, hence LocalFree. A copy would free
    // the same memory twice, so copying is ruled out.
    ~SecurityFromText() { LocalFree(descriptor_); }
    SecurityFromText(const SecurityFromText&) = delete;
    SecurityFromText& operator=(const SecurityFromText&) = delete;

    SECURITY_ATTRIBUTES* attributes() { return &attributes_; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
};

// A copy run as administrator leaves a copy started normally a lock it may not open, and its
// window's handle to read at most: the later copy does not run, and brings that window to the
// front where it can read it.
TEST(SingleInstance, ACopyRunAsAdministratorCountsAsRunning) {
    for (const bool window_readable : {true, false}) {
        SCOPED_TRACE(window_readable ? "its window readable" : "nothing readable");
        testing::AppFolder folder;
        const std::filesystem::path config = folder.paths().config_path;
        const std::wstring name = SingleInstance::mutex_name(config);
        // An access list that is present but empty grants nobody anything, whereas an object
        // without a list would be open to everyone. The second text grants generic read (GR) to
        // everyone (WD).
        SecurityFromText no_access(L"D:P");
        SecurityFromText read_only(L"D:P(A;;GR;;;WD)");
        const KernelHandle lock(CreateMutexW(no_access.attributes(), FALSE, name.c_str()));
        ASSERT_TRUE(lock);
        // The creator's handle has full use of the object whatever the descriptor says, because
        // the access list is checked when someone opens the object by name. That is how the test
        // can still write the window's handle below.
        const KernelHandle published(CreateFileMappingW(
            INVALID_HANDLE_VALUE, window_readable ? read_only.attributes() : no_access.attributes(),
            PAGE_READWRITE, 0, sizeof(std::uint64_t), (name + L"-window").c_str()));
        ASSERT_TRUE(published);
        const WindowHandle controls(
            CreateWindowExW(0, L"STATIC", L"Control window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                            100, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
        const WindowHandle elsewhere(
            CreateWindowExW(0, L"STATIC", L"Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                            100, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
        {
            const MappedView view(MapViewOfFile(published.get(), FILE_MAP_WRITE, 0, 0, 0));
            ASSERT_TRUE(view);
            *static_cast<std::uint64_t*>(view.get()) =
                reinterpret_cast<std::uintptr_t>(controls.get());
        }
        SetForegroundWindow(elsewhere.get());

        const SingleInstance later(config);
        EXPECT_FALSE(later.is_first());
        EXPECT_FALSE(later.holds_lock());
        later.bring_first_to_front();
        // Both cases in one comparison: the control window is in front exactly when its handle
        // could be read.
        EXPECT_EQ(GetForegroundWindow() == controls.get(), window_readable);
    }
}

// The About window (or the colour dialog) open over the disabled control window is the one
// the user can act on; a window lost off every monitor comes back onto one.
TEST(SingleInstance, ALaterStartBringsForwardTheWindowTheUserCanActOn) {
    for (const bool off_every_monitor : {false, true}) {
        SCOPED_TRACE(off_every_monitor ? "off every monitor" : "on a monitor");
        testing::AppFolder folder;
        ScreenGridOverlay app(folder.paths());
        const SingleInstance first(folder.paths().config_path);
        first.publish(app.controls.get());
        if (off_every_monitor) {
            // The two zeros are ignored because of SWP_NOSIZE: the window moves off every monitor
            // but keeps its size, its place in the stacking order and its activation state.
            SetWindowPos(app.controls.get(), nullptr, -30000, -30000, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        app.show_about();
        const HWND about = app.about_window();
        testing::pump_for(app, 100);
        // Without this the test would not be about a disabled control window, and the choice
        // between the two windows would go untested.
        ASSERT_FALSE(IsWindowEnabled(app.controls.get()));
        const WindowHandle elsewhere(
            CreateWindowExW(0, L"STATIC", L"Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                            100, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
        SetForegroundWindow(elsewhere.get());
        ASSERT_NE(GetForegroundWindow(), about);

        SingleInstance(folder.paths().config_path).bring_first_to_front();
        EXPECT_EQ(GetForegroundWindow(), about);
        // With MONITOR_DEFAULTTONULL the answer is null for a window that touches no monitor,
        // instead of the nearest one.
        for (const HWND window : {app.controls.get(), about}) {
            EXPECT_NE(MonitorFromWindow(window, MONITOR_DEFAULTTONULL), nullptr);
        }
        if (off_every_monitor) {
            EXPECT_EQ(testing::window_rect(app.controls.get()).left, kControlWindowInset);
        }
    }
}

}  // namespace
}  // namespace tavrix
