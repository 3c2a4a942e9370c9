#include "platform/HeadlessMachine.h"

#include "platform/Bmp.h"

namespace orbitex {

bool HeadlessMachine::LoadPicture(const std::string& path, Surface& out, std::string& error) {
    return LoadBmpFile(folder_ + "/" + path, out, error);
}

void HeadlessMachine::StartWave(const char* name, int32_t volume, int32_t pan) { waves_.push_back({name, volume, pan}); }

void HeadlessMachine::Present(const Surface& backBuffer) {
    lastFrame_.Width = backBuffer.Width;
    lastFrame_.Height = backBuffer.Height;
    lastFrame_.Pixels = backBuffer.Pixels;  // same size every tick: no new allocation after the first
    ++presentCount_;
}

}  // namespace orbitex
