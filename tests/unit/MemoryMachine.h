// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A machine whose files live in memory, shared by several runs on one "disk",
// for the stores of the kept files: each run is a MemoryMachine, its holds end
// when it is destroyed (as a crashed run's do), and any call can be made to
// fail. It keeps the promises of the machine interface that the stores rely
// on: whole replaces, CreateFile never over a file, MoveFile never over a
// file, one merge lock for all runs, holds that tell runs apart.

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "machine/Machine.h"

namespace orbitex::test {

struct MemoryFile {
    std::vector<uint8_t> bytes;
    bool privateMode = false;  // written by ReplacePrivateFile (mode 0600)
};

struct MemoryDisk {
    std::map<std::string, MemoryFile> files;
    // Names that are there but cannot be read as a file (a folder, a pipe,
    // unreadable), with the reason the machine gives.
    std::map<std::string, std::string> unreadable;
    std::map<std::string, const void*> holds;  // name -> the run holding it
    const void* lockHolder = nullptr;

    bool Has(const std::string& name) const { return files.count(name) != 0; }
    std::string Text(const std::string& name) const {
        const auto f = files.find(name);
        return f == files.end() ? std::string() : std::string(f->second.bytes.begin(), f->second.bytes.end());
    }
    void Put(const std::string& name, const std::string& text) {
        files[name] = MemoryFile{std::vector<uint8_t>(text.begin(), text.end()), false};
    }
};

class MemoryMachine : public Machine {
public:
    explicit MemoryMachine(MemoryDisk& disk) : disk_(disk) {}
    // The run ends: whatever it held is let go, as the system does for a run
    // that crashed.
    ~MemoryMachine() override {
        for (auto h = disk_.holds.begin(); h != disk_.holds.end();) h = h->second == this ? disk_.holds.erase(h) : ++h;
        if (disk_.lockHolder == this) disk_.lockHolder = nullptr;
    }

    // When set and true for a call ("read", "replace", "create", "lock",
    // "remove", "move", "hold") on a path, that call fails.
    std::function<bool(const std::string& call, const std::string& path)> fail;
    // Called once at the start of a call, before it acts, to let a test
    // change the disk as another run would in between.
    std::function<void(const std::string& call, const std::string& path)> before;
    std::vector<std::string> calls;  // "call path", in order

    bool LoadPicture(const std::string&, Surface&, std::string& error) override {
        error = "no pictures here";
        return false;
    }
    bool ReadFile(const std::string& path, size_t most, std::vector<uint8_t>& bytes, std::string& error) override {
        const FileOutcome o = ReadFileIfAny(path, most, bytes, error);
        if (o == FileOutcome::Missing) error = "No such file or directory";
        return o == FileOutcome::Done;
    }
    FileOutcome ReadFileIfAny(const std::string& path, size_t most, std::vector<uint8_t>& bytes,
                              std::string& error) override {
        if (Fails("read", path, error)) return FileOutcome::Failed;
        if (const auto u = disk_.unreadable.find(path); u != disk_.unreadable.end()) {
            error = u->second;
            return FileOutcome::Failed;
        }
        const auto f = disk_.files.find(path);
        if (f == disk_.files.end()) {
            bytes.clear();
            return FileOutcome::Missing;
        }
        bytes.assign(f->second.bytes.begin(), f->second.bytes.begin() + std::min(most, f->second.bytes.size()));
        return FileOutcome::Done;
    }
    bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) override {
        if (Fails("replace", path, error)) return false;
        const bool wasPrivate = disk_.Has(path) && disk_.files[path].privateMode;
        disk_.files[path] = MemoryFile{bytes, wasPrivate};
        return true;
    }
    bool ReplacePrivateFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) override {
        if (Fails("replace", path, error)) return false;
        disk_.files[path] = MemoryFile{bytes, true};
        return true;
    }
    FileOutcome CreateFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) override {
        if (Fails("create", path, error)) return FileOutcome::Failed;
        if (disk_.Has(path)) {
            error = "there is a file already";
            return FileOutcome::Exists;
        }
        disk_.files[path] = MemoryFile{bytes, false};
        return FileOutcome::Done;
    }
    FileOutcome LockFile(const std::string& path, std::string& error) override {
        if (Fails("lock", path, error)) return FileOutcome::Failed;
        if (!disk_.Has(path)) return FileOutcome::Missing;
        if (disk_.lockHolder != nullptr && disk_.lockHolder != this) {
            error = "cannot lock it: another game has held it for 500 ms";
            return FileOutcome::Failed;
        }
        disk_.lockHolder = this;
        return FileOutcome::Done;
    }
    void UnlockFile() override {
        if (disk_.lockHolder == this) disk_.lockHolder = nullptr;
    }
    bool CheckWritable(const std::string& path, std::string&) override { return disk_.Has(path); }
    FileOutcome RemoveFile(const std::string& path, std::string& error) override {
        if (Fails("remove", path, error)) return FileOutcome::Failed;
        return disk_.files.erase(path) ? FileOutcome::Done : FileOutcome::Missing;
    }
    FileOutcome MoveFile(const std::string& from, const std::string& to, std::string& error) override {
        if (Fails("move", from, error)) return FileOutcome::Failed;
        if (!disk_.Has(from)) return FileOutcome::Missing;
        if (disk_.Has(to)) return FileOutcome::Exists;
        disk_.files[to] = disk_.files[from];
        disk_.files.erase(from);
        return FileOutcome::Done;
    }
    FileOutcome HoldFile(const std::string& path, std::string& error) override {
        if (Fails("hold", path, error)) return FileOutcome::Failed;
        const auto h = disk_.holds.find(path);
        if (h != disk_.holds.end()) return h->second == this ? FileOutcome::Done : FileOutcome::Busy;
        disk_.holds[path] = this;
        return FileOutcome::Done;
    }
    void ReleaseFile(const std::string& path) override {
        const auto h = disk_.holds.find(path);
        if (h != disk_.holds.end() && h->second == this) disk_.holds.erase(h);
    }
    bool Holds(const std::string& path) const {
        const auto h = disk_.holds.find(path);
        return h != disk_.holds.end() && h->second == this;
    }
    void Report(const std::string& message) override { reports.push_back(message); }
    void StartWave(const char*, int32_t, int32_t) override {}
    int32_t TimeOfDayMs() override { return 0; }
    void Present(const Surface&, const FrameChange&) override {}

    std::vector<std::string> reports;

private:
    bool Fails(const std::string& call, const std::string& path, std::string& error) {
        calls.push_back(call + " " + path);
        if (before) before(call, path);
        if (fail && fail(call, path)) {
            error = "Input/output error";
            return true;
        }
        return false;
    }

    MemoryDisk& disk_;
};

}  // namespace orbitex::test
