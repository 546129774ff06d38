/*
 * Creates, draws, measures and places the child controls of the panel windows. Controls start with
 * zero size and get their place later through place_child. As they are owner-drawn, the parent
 * answers WM_DRAWITEM with the paint functions, which ask the control itself for its font and, for
 * a button, its text. WM_SETFONT hands over no ownership, so a font must outlive the controls that
 * use it.
 */
#include "panel/panel_widgets.hpp"

#include <algorithm>
#include <string>

#include "shell/wide_text.hpp"

namespace tavrix {

namespace {

// The class name comes back in the system's own spelling, "Button", so case is ignored. A null
// window leaves the buffer empty, which gives false.
bool is_button(HWND window) {
    wchar_t class_name[16] = {};
    GetClassNameW(window, class_name, 16);
    return lstrcmpiW(class_name, L"Button") == 0;
}

}  // namespace

std::wstring window_text(HWND window) {
    // One place more for the terminating null that GetWindowTextW writes. The reported length may
    // exceed the real one, so the text is cut to what was copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

HWND create_flat_button(HWND parent, int id, std::string_view text, HFONT font) {
    // For a child window the menu argument carries the control's id.
    const HWND button = CreateWindowExW(
        0, L"BUTTON", wide(text).c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, 0,
        0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
        nullptr);
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return button;
}

HWND create_text_label(HWND parent, int id, std::string_view text, HFONT font) {
    const HWND label = CreateWindowExW(
        0, L"STATIC", wide(text).c_str(), WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 0, 0, 0, 0, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return label;
}

void paint_flat_button(const DRAWITEMSTRUCT& item, const FlatButtonColors& colors, UINT dpi) {
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    const BrushHandle face(
        CreateSolidBrush(to_colorref(pressed ? colors.pressed_face : colors.face)));
    FillRect(dc, &area, face.get());

    const auto font = reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
    const SelectionScope selected(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, to_colorref(pressed ? colors.pressed_text : colors.text));
    const std::wstring text = window_text(item.hwndItem);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    // The system sets ODS_NOFOCUSRECT while keyboard cues are hidden, so the cue is left out then
    // even with the focus.
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        const int inset = scale_to_dpi(kFocusCueInset, dpi);
        InflateRect(&area, -inset, -inset);
        DrawFocusRect(dc, &area);
    }
}

void paint_text_lines(const DRAWITEMSTRUCT& item, std::wstring_view lines, Rgb text,
                      Rgb background) {
    HDC dc = item.hDC;
    RECT area = item.rcItem;
    const BrushHandle fill(CreateSolidBrush(to_colorref(background)));
    FillRect(dc, &area, fill.get());
    const auto font = reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
    const SelectionScope selected(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, to_colorref(text));
    DrawTextW(dc, lines.data(), static_cast<int>(lines.size()), &area, DT_LEFT | DT_NOPREFIX);
}

void paint_panel_border(HDC dc, HWND window, int width) {
    RECT frame{};
    GetClientRect(window, &frame);
    const BrushHandle border(CreateSolidBrush(to_colorref(kPanelBorderColor)));
    // FrameRect draws a border one unit thick, so a wider one is made of nested rings, each one
    // pixel further in.
    for (int ring = 0; ring < width; ++ring) {
        FrameRect(dc, &frame, border.get());
        InflateRect(&frame, -1, -1);
    }
}

bool set_pointing_hand_over_button(WPARAM cursor_window, LPARAM hit_test) {
    // WM_SETCURSOR carries the hit-test code in the low word of its LPARAM.
    if (LOWORD(hit_test) != HTCLIENT || !is_button(reinterpret_cast<HWND>(cursor_window))) {
        return false;
    }
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
}

Size measure_text(HWND window, HFONT font, std::wstring_view text) {
    const std::wstring wide_text(text);
    const WindowDc dc(window);
    const SelectionScope selected(dc.get(), font);
    RECT bounds{0, 0, 0, 0};
    // DT_CALCRECT only computes the rectangle and draws nothing. Without DT_WORDBREAK lines break
    // only where the text does, as in paint_text_lines.
    DrawTextW(dc.get(), wide_text.c_str(), static_cast<int>(wide_text.size()), &bounds,
              DT_CALCRECT | DT_NOPREFIX);
    return Size{bounds.right - bounds.left, bounds.bottom - bounds.top};
}

void place_child(HWND child, const Box& box) {
    // Keeping the Z order also keeps the order in which Tab visits the controls.
    SetWindowPos(child, nullptr, box.left, box.top, box.width, box.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tavrix
