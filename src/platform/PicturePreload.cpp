// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PicturePreload.h"

#include <cstring>
#include <utility>

#include "platform/Bmp.h"

namespace orbitex {

// Destroying a joinable std::thread ends the program, and the worker still writes into entries_,
// so it must finish first.
PicturePreload::~PicturePreload() {
    if (worker_.joinable()) worker_.join();
}

void PicturePreload::Start(const std::array<std::string, sheets::kPictureCount>& files) {
    if (worker_.joinable()) return;
    // Set before the thread exists, so the worker never touches `waiting`. It captures `files` by
    // copy, since the caller's array may be gone before loading ends.
    for (Entry& e : entries_) e.waiting = true;
    worker_ = std::thread([this, files] {
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            e.loaded = LoadBmpFile(files[i], e.picture, e.error);
        }
    });
}

bool PicturePreload::Take(const std::string& path, Surface& out, bool& loaded, std::string& error) {
    if (worker_.joinable()) worker_.join();  // the entries are the main thread's from here on
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        // Each picture is handed out once, as its surface is moved away. True means only that an
        // entry was found; `loaded` tells whether reading it worked.
        if (!e.waiting || path != sheets::kPictures[i].Path) continue;
        e.waiting = false;
        out = std::move(e.picture);
        loaded = e.loaded;
        error = std::move(e.error);
        return true;
    }
    return false;
}

}  // namespace orbitex
