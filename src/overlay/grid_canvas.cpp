#include "overlay/grid_canvas.hpp"

#include "shell/dpi_awareness.hpp"

namespace tavrix {

GridCanvas::GridCanvas(HWND window, Rgb background) : window_(window), background_(background) {}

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

void GridCanvas::delete_all() {
    items_.clear();
    InvalidateRect(window_, nullptr, FALSE);
}

void GridCanvas::set_items(std::vector<grid::DrawItem> items) {
    items_ = std::move(items);
    InvalidateRect(window_, nullptr, FALSE);
}

double GridCanvas::text_width(const grid::FontSpec& font, std::string_view text) {
    return painter_.text_width(font, text, window_dpi(window_));
}

void GridCanvas::paint(HDC target) {
    painter_.paint(target, width(), height(), background_, items_, window_dpi(window_));
}

}  // namespace tavrix
