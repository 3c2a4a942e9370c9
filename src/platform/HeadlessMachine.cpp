#include "platform/HeadlessMachine.h"

#include <cstdio>

#include "platform/Bmp.h"
#include "platform/Files.h"

namespace orbitex {

bool HeadlessMachine::LoadPicture(const std::string& path, Surface& out, std::string& error) {
    return LoadBmpFile(PathOf(path), out, error);
}

bool HeadlessMachine::ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    return ReadWholeFile(PathOf(path), bytes, error);
}

bool HeadlessMachine::ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    return ReplaceFileAtomically(PathOf(path), bytes, error);
}

bool HeadlessMachine::CheckWritable(const std::string& path, std::string& error) {
    return CheckReadWrite(PathOf(path), error);
}

void HeadlessMachine::Report(const std::string& message) {
    reports_.push_back(message);
    std::fprintf(stderr, "orbitex: %s\n", message.c_str());
}

void HeadlessMachine::StartWave(const char* name, int32_t volume, int32_t pan) { waves_.push_back({name, volume, pan}); }

void HeadlessMachine::Present(const Surface& backBuffer) {
    lastFrame_.Width = backBuffer.Width;
    lastFrame_.Height = backBuffer.Height;
    lastFrame_.Pixels = backBuffer.Pixels;  // same size every tick: no new allocation after the first
    ++presentCount_;
}

}  // namespace orbitex
