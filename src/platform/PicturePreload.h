// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's pictures read and converted on a thread of their own while the
// ten black start-up ticks run, so that the start-up tick finds them ready
// instead of spending its time on them. What the start-up tick is given is
// exactly what loading the file then would have given: the same pixels, or
// the same failure.

#include <array>
#include <string>
#include <thread>

#include "scene/Surface.h"
#include "sheets/PictureSheets.h"

namespace orbitex {

class PicturePreload {
public:
    PicturePreload() = default;
    ~PicturePreload();
    PicturePreload(const PicturePreload&) = delete;
    PicturePreload& operator=(const PicturePreload&) = delete;

    // Starts loading every picture of sheets::kPictures, from `files[i]` for
    // the i-th.
    void Start(const std::array<std::string, sheets::kPictureCount>& files);

    // Hands over the picture preloaded for `path` (a path of sheets::kPictures)
    // into `out`, once, waiting for the thread if it is not done: true with
    // the load's result in `loaded` (and its reason in `error`). False when
    // none is waiting for `path`: the caller loads it itself.
    bool Take(const std::string& path, Surface& out, bool& loaded, std::string& error);

private:
    struct Entry {
        Surface picture;
        std::string error;
        bool loaded = false;
        bool waiting = false;
    };
    std::array<Entry, sheets::kPictureCount> entries_;
    std::thread worker_;
};

}  // namespace orbitex
