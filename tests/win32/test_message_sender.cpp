// "Another program" that sends one message to a window of the program and waits for the answer,
// as any program on the same desktop can. The numbers are hexadecimal; LPARAM may be an address
// in the receiver's memory, which the sender cannot read.
//   test_message_sender.exe WINDOW MESSAGE WPARAM LPARAM
#include <windows.h>

#include <cwchar>

namespace {

unsigned long long hexadecimal(const wchar_t* text) { return std::wcstoull(text, nullptr, 16); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) return 2;
    const auto window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(hexadecimal(argv[1])));
    DWORD_PTR answer = 0;
    const LRESULT delivered = SendMessageTimeoutW(
        window, static_cast<UINT>(hexadecimal(argv[2])), static_cast<WPARAM>(hexadecimal(argv[3])),
        static_cast<LPARAM>(hexadecimal(argv[4])), SMTO_ABORTIFHUNG, 10000, &answer);
    return delivered != 0 ? 0 : 1;
}
