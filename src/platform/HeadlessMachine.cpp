// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HeadlessMachine.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>

#include "platform/Bmp.h"
#include "platform/Files.h"
#include "platform/Printable.h"

namespace orbitex {

namespace {

// Serves the machine interface from one folder on disk and from memory. Each path handed in is
// joined to the absolute folder, then goes to the bitmap loader, the file helper or the
// writability check. Waves and reports are appended to lists in call order. Present carries state
// from one call to the next: a partial change can only be patched onto a kept frame that holds
// every earlier present, so a flag tracks whether it does.
std::string Absolute(const std::string& folder) {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(folder, ec);
    if (ec) return folder;
    // Normalizing "game/." leaves "game/", so trailing slashes are stripped next; the length check
    // keeps a bare "/" from becoming empty.
    std::string absolute = path.lexically_normal().string();
    while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
    return absolute;
}

}  // namespace

HeadlessMachine::HeadlessMachine(std::string folder, FileCalls& calls) : folder_(Absolute(folder)), files_(calls) {
    // Room for the waves of many ticks, so recording one never allocates inside a tick.
    waves_.reserve(256);
}

bool HeadlessMachine::LoadPicture(const std::string& path, Surface& out, std::string& error) {
    return LoadBmpFile(PathOf(path), out, error);
}

bool HeadlessMachine::ReadFile(const std::string& path, size_t most, std::vector<uint8_t>& bytes, std::string& error) {
    return files_.Read(PathOf(path), most, bytes, error);
}

bool HeadlessMachine::ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    // Only Done counts as success here; CreateFile hands its outcome on, so its caller can tell
    // the others apart.
    return files_.Write(PathOf(path), path, bytes, WriteMode::Replace, error, *this) == FileOutcome::Done;
}

FileOutcome HeadlessMachine::CreateFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    return files_.Write(PathOf(path), path, bytes, WriteMode::CreateNew, error, *this);
}

FileOutcome HeadlessMachine::LockFile(const std::string& path, std::string& error) {
    return files_.Lock(PathOf(path), error);
}

void HeadlessMachine::UnlockFile() { files_.Unlock(); }

bool HeadlessMachine::CheckWritable(const std::string& path, std::string& error) {
    return CheckReadWrite(PathOf(path), error);
}

void HeadlessMachine::Report(const std::string& message) {
    reports_.push_back(message);
    std::fprintf(stderr, "orbitex: %s\n", Printable(message).c_str());
}

// The name is copied into a std::string, so the pointer must be non-null but need not outlive the
// call.
void HeadlessMachine::StartWave(const char* name, int32_t volume, int32_t pan) { waves_.push_back({name, volume, pan}); }

void HeadlessMachine::Present(const Surface& backBuffer, const FrameChange& change) {
    ++presentCount_;
    // Patching needs a complete base of the same size, so the first present is copied whole even
    // if it lists only areas.
    const bool whole = change.Whole || !lastFrameCurrent_ || lastFrame_.Width != backBuffer.Width ||
                       lastFrame_.Height != backBuffer.Height || lastFrame_.Pixels.size() != backBuffer.Pixels.size();
    int64_t pixels = int64_t{backBuffer.Width} * backBuffer.Height;
    // Counts what the caller announced, not what is copied below: areas of 10 x 4 and 5 x 2 add
    // 50, even when the whole frame is copied.
    if (!change.Whole) {
        pixels = 0;
        for (int32_t i = 0; i < change.Count; ++i) {
            const Rect& r = change.Areas[i];
            pixels += int64_t{r.Right - r.Left} * (r.Bottom - r.Top);
        }
    }
    presentedPixels_ += pixels;
    if (!keepFrames_) {
        // This present is missing from the kept frame, so the next one kept must be copied whole.
        lastFrameCurrent_ = false;
        return;
    }
    if (whole) {
        lastFrame_.Width = backBuffer.Width;
        lastFrame_.Height = backBuffer.Height;
        lastFrame_.Pixels = backBuffer.Pixels;  // same size every tick: no new allocation after the first
        lastFrameCurrent_ = true;
        return;
    }
    // Only the changed areas, as a window system would be sent them: a
    // rectangle left out here stays wrong in the frame the tests look at.
    const auto width = static_cast<size_t>(backBuffer.Width);
    for (int32_t i = 0; i < change.Count; ++i) {
        const Rect& r = change.Areas[i];
        // Clipped to the frame: -5..20 becomes 0..20, and an area wholly to one side is skipped.
        const int32_t left = std::max(r.Left, 0), right = std::min(r.Right, backBuffer.Width);
        if (left >= right) continue;
        for (int32_t y = std::max(r.Top, 0); y < std::min(r.Bottom, backBuffer.Height); ++y) {
            // Rows lie end to end without padding: at width 800, row 2 and column 5 give index
            // 1605.
            const size_t at = static_cast<size_t>(y) * width + static_cast<size_t>(left);
            std::copy_n(backBuffer.Pixels.begin() + static_cast<std::ptrdiff_t>(at), right - left,
                        lastFrame_.Pixels.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
}

}  // namespace orbitex
