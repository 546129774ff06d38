/*
 * Scales the magnitude in 64 bits, then restores the sign: -3 at 144 DPI gives -5.
 */
#include "shell/core/dpi_scale.hpp"

#include <cstdlib>

namespace tavrix {

int scale_to_dpi(int length, unsigned dpi) {
    const long long product = static_cast<long long>(std::abs(length)) * dpi;
    const auto scaled = static_cast<int>((product + kBaseDpi / 2) / kBaseDpi);
    return length < 0 ? -scaled : scaled;
}

}  // namespace tavrix
