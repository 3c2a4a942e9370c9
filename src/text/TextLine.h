// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A line of text put together on the stack, for pages that build their lines
// in every tick and must not allocate: words, whole numbers, numbers with a
// fixed count of decimals, and patterns whose "%d" take numbers in turn. What
// does not fit is cut off.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace orbitex {

template <size_t N = 112>
class TextLine {
public:
    TextLine& operator<<(std::string_view s) {
        const size_t n = std::min(s.size(), buf_.size() - length_);
        std::memcpy(buf_.data() + length_, s.data(), n);
        length_ += n;
        return *this;
    }
    TextLine& operator<<(char c) { return *this << std::string_view(&c, 1); }
    TextLine& operator<<(uint64_t v) { return Put(v); }
    TextLine& operator<<(int64_t v) { return Put(v); }
    TextLine& operator<<(int32_t v) { return Put(v); }
    // `v` with `decimals` digits after the point.
    TextLine& Fixed(double v, int decimals) {
        const auto r =
            std::to_chars(buf_.data() + length_, buf_.data() + buf_.size(), v, std::chars_format::fixed, decimals);
        if (r.ec == std::errc{}) length_ = static_cast<size_t>(r.ptr - buf_.data());
        return *this;
    }
    // `pattern` with each "%d" in turn replaced by the next of `values`.
    TextLine& Format(std::string_view pattern, std::initializer_list<int64_t> values) {
        auto next = values.begin();
        for (size_t at = 0; at < pattern.size(); ++at) {
            if (pattern.compare(at, 2, "%d") == 0 && next != values.end()) {
                *this << *next++;
                ++at;
            } else {
                *this << pattern[at];
            }
        }
        return *this;
    }
    std::string_view View() const { return {buf_.data(), length_}; }
    size_t Size() const { return length_; }

private:
    template <typename T>
    TextLine& Put(T v) {
        const auto r = std::to_chars(buf_.data() + length_, buf_.data() + buf_.size(), v);
        if (r.ec == std::errc{}) length_ = static_cast<size_t>(r.ptr - buf_.data());
        return *this;
    }
    std::array<char, N> buf_{};
    size_t length_ = 0;
};

}  // namespace orbitex
