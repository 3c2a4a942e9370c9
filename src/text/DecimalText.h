// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace orbitex {

// A number as the decimal text the screen shows, built on the stack so that
// queuing numbers every tick never allocates.
class DecimalText {
public:
    explicit DecimalText(int32_t value) {
        const auto r = std::to_chars(buf_.data(), buf_.data() + buf_.size(), value);
        length_ = static_cast<size_t>(r.ptr - buf_.data());
    }
    std::string_view View() const { return {buf_.data(), length_}; }

private:
    std::array<char, 12> buf_{};
    size_t length_ = 0;
};

}  // namespace orbitex
