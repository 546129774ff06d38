#include "overlay/grid_canvas.hpp"

#include <utility>

#include "shell/core/hex_color.hpp"
#include "shell/dpi_awareness.hpp"

namespace tavrix {

namespace {

// Lists a region's rectangles as boxes. The first call only asks for the size in bytes, the second
// fills the buffer; the header is read only after both have succeeded, and a failure gives an
// empty list.
std::vector<Box> boxes_of(HRGN region) {
    const DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<BYTE> bytes(size);
    auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
    if (size == 0 || GetRegionData(region, size, data) == 0) return {};
    const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
    std::vector<Box> boxes;
    for (DWORD i = 0; i < data->rdh.nCount; ++i) {
        const RECT& r = rects[i];
        boxes.push_back(Box{r.left, r.top, r.right - r.left, r.bottom - r.top});
    }
    return boxes;
}

}  // namespace

grid::StippleForm stipple_form_for_this_system() {
    // Wine's ntdll names its version; Windows' has no such function.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const bool wine = ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    return wine ? grid::StippleForm::rows : grid::StippleForm::tile;
}

GridCanvas::GridCanvas(HWND window, Rgb background, grid::StippleForm stipple_form)
    : window_(window), background_(background), stipple_form_(stipple_form) {}

int GridCanvas::width() const {
    RECT client{};
    GetClientRect(window_, &client);
    return client.right - client.left;
}

int GridCanvas::height() const {
    RECT client{};
    GetClientRect(window_, &client);
    return client.bottom - client.top;
}

void GridCanvas::delete_all() { set_items({}); }

void GridCanvas::set_items(std::vector<grid::DrawItem> items) {
    // The old items are kept until the end, since the areas to repaint come from comparing them
    // with the new ones.
    const std::vector<grid::DrawItem> before = std::exchange(items_, std::move(items));
    if (prepare_if_changed()) {
        invalidate();
        return;
    }
    // Only the highlight moved: its old and its new place (between ninths of one cell, the two
    // ninths), with whatever lies over them, are painted at once, as they follow the pointer (a
    // WM_PAINT costs more than the painting).
    const WindowDc dc(window_);
    const grid::RectangleItem* highlight = grid::highlight_of(items_);
    const grid::KeypadItem* keypad = grid::keypad_of(items_);
    for (const Box& area : grid::repaint_areas(before, items_, width(), height())) {
        painter_.paint(dc.get(), area, highlight, stipple_form_, keypad);
    }
}

bool GridCanvas::prepare_if_changed() {
    const int w = width();
    const int h = height();
    const UINT dpi = window_dpi(window_);
    // Highlight and keypad are left out of this comparison, so moving them does not cost a new
    // preparation.
    if (w == prepared_width_ && h == prepared_height_ && dpi == prepared_dpi_ &&
        grid::same_fixed_items(items_, prepared_items_)) {
        return false;
    }
    painter_.prepare(w, h, background_, items_, dpi);
    prepared_items_ = items_;
    prepared_width_ = w;
    prepared_height_ = h;
    prepared_dpi_ = dpi;
    return true;
}

// FALSE leaves the background unerased.
void GridCanvas::invalidate() { InvalidateRect(window_, nullptr, FALSE); }

grid::TextMeasure GridCanvas::text_measure() { return painter_.text_measure(window_dpi(window_)); }

void GridCanvas::paint() {
    // The region is copied before the paint scope opens, because BeginPaint validates the window
    // and would leave nothing to copy. Its separate boxes spare the painter the larger rectangle
    // that encloses them all.
    const RegionHandle update(CreateRectRgn(0, 0, 0, 0));
    const int kind = GetUpdateRgn(window_, update.get(), FALSE);
    const PaintScope paint(window_);
    // The window may be painted before the first drawing, or resized before the next one.
    if (paint.area().right > prepared_width_ || paint.area().bottom > prepared_height_) {
        prepare_if_changed();
    }
    const grid::RectangleItem* highlight = grid::highlight_of(items_);
    const grid::KeypadItem* keypad = grid::keypad_of(items_);
    if (kind != NULLREGION && kind != ERROR) {
        for (const Box& box : boxes_of(update.get())) {
            painter_.paint(paint.dc(), box, highlight, stipple_form_, keypad);
        }
    }
}

}  // namespace tavrix
