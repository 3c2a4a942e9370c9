// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game core asks of the machine it runs on. The SDL front end and the
// headless front end (tests, replay tool) both implement it; nothing else in
// the core touches the outside world.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orbitex {

struct Surface;
struct Rect;

// Where a presented frame differs from the frame presented before it.
struct FrameChange {
    const Rect* Areas = nullptr;  // `Count` rectangles of the frame, right and bottom exclusive, none overlapping
    int32_t Count = 0;
    bool Whole = true;            // anything may have changed: the first frame, new pictures, most of the screen
};

// How a file operation that may find a file there, or none, ended.
enum class FileOutcome { Done, Missing, Exists, Failed, Busy };

class Machine {
public:
    virtual ~Machine() = default;

    // Loads the BMP file at `path` (relative to the game's folder) into `out`
    // as RGB565. On failure returns false and says why in `error`.
    virtual bool LoadPicture(const std::string& path, Surface& out, std::string& error) = 0;

    // Reads the regular file at `path` (relative to the game's folder): at most
    // its first `most` bytes, however long it is. On failure returns false and
    // says why in `error`.
    virtual bool ReadFile(const std::string& path, size_t most, std::vector<uint8_t>& bytes, std::string& error) = 0;

    // The one write of every file the game keeps between runs ("groar.dat",
    // and any other the game comes to keep): `path` is the file's name as the
    // core knows it, and the machine says where it really is. It replaces the
    // file with `bytes` so that:
    //  - at every instant the file holds either the old or the new contents,
    //    whole: a temporary file beside it, written, flushed and synced, renamed
    //    over the old one, then the folder synced;
    //  - the new file keeps the old one's mode, and its owner and group where
    //    the machine may set them (a new file gets the mode the umask leaves);
    //  - the path is followed folder by folder from open folders, and the file
    //    is made, renamed and checked (a regular file, its owner and mode)
    //    relative to its folder, never by a path looked up again;
    //  - a symbolic link at the name stays a link and its target gets the new
    //    contents, where the link lies in a folder no one but the player (or
    //    root) can change; in a folder others can write (group or world
    //    writable, or sticky) the write is refused, with one line saying so;
    //  - a folder that takes no new file, or a disk without room for a second
    //    copy, gets the file rewritten in place, which is said once a run as
    //    not crash-proof; a file that would need more room than there is, is
    //    not begun;
    //  - a signal never cuts it short, nor leaves its temporary file: the
    //    front ends take the signals that end the game on a thread of their
    //    own, and the game ends after the write, in its last tick;
    //  - on failure the old file is left as it was, the temporary file is
    //    removed, and `error` says why, naming nothing but the fault.
    // Whatever else the player should know of a write that succeeded is
    // reported (Report) once a run.
    virtual bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) = 0;

    // Writes a new file at `path` whole, as ReplaceFile does, but never over a
    // file: Exists when there is one (made meanwhile by another game), Done,
    // or Failed with the reason in `error`.
    virtual FileOutcome CreateFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) = 0;

    // Takes the lock on the existing file at `path` that every writer takes
    // around reading the file again and writing it, so that two games merge
    // their writes instead of undoing each other's:
    //  - only a process that may write the file can hold it (a lock file
    //    beside the file that only its writers can open, or where the folder
    //    takes no new file a write lock on the file open for writing), so a
    //    reader never keeps a writer out;
    //  - another holder is waited for as long as a real write takes and a
    //    little more, then the game gives up: Failed, with the reason in
    //    `error`;
    //  - Missing when no file is there (nothing is created).
    // One lock at a time, held until UnlockFile.
    virtual FileOutcome LockFile(const std::string& path, std::string& error) = 0;
    virtual void UnlockFile() = 0;

    // Whether the existing file at `path` can be opened for reading and
    // writing, reached as ReplaceFile reaches it (so a link it would refuse is
    // refused here, at the start, with the same reason): it is opened so and
    // closed at once, never created, emptied or changed. On failure returns
    // false and says why in `error`.
    virtual bool CheckWritable(const std::string& path, std::string& error) = 0;

    // What the files kept for the player (src/keep/: the settings, a game in
    // progress, the statistics) need besides the above. A front end that keeps
    // none of them leaves these as they are: each fails, saying so.

    // Reads the regular file at `path` as ReadFile does, for a file that may
    // not be there: Done, Missing (no file at all: nothing to say, `bytes`
    // empty) or Failed with the reason in `error` (a folder, a pipe,
    // unreadable).
    virtual FileOutcome ReadFileIfAny(const std::string& path, size_t most, std::vector<uint8_t>& bytes,
                                      std::string& error);

    // Replaces the file at `path` as ReplaceFile does, but the file is the
    // player's alone whatever the old one was: mode 0600 (it holds a secret
    // code).
    virtual bool ReplacePrivateFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

    // Removes the file at `path` and syncs its folder: Done, Missing (none
    // was there) or Failed with the reason in `error`.
    virtual FileOutcome RemoveFile(const std::string& path, std::string& error);

    // Gives the file at `from` the name `to` in the same folder, never over a
    // file: Done, Missing (no `from`), Exists (`to` is taken; nothing moved)
    // or Failed with the reason in `error`.
    virtual FileOutcome MoveFile(const std::string& from, const std::string& to, std::string& error);

    // Holds the name `path` for this run without waiting: Done (held from now
    // on until ReleaseFile, or until the run ends in any way, a crash
    // included), Busy (another run holds it) or Failed with the reason in
    // `error`. A hold is no lock on the contents, which may be replaced while
    // it is held; it only tells two runs apart that would take the same file.
    // Several names may be held at once, besides the lock of LockFile.
    virtual FileOutcome HoldFile(const std::string& path, std::string& error);
    virtual void ReleaseFile(const std::string& path);

    // Tells the player about a fault the game goes on after (a table that could
    // not be saved): one line on stderr, "orbitex: " and `message`, with every
    // byte a terminal would act on shown escaped (\xNN).
    virtual void Report(const std::string& message) = 0;

    // Starts one copy of a wave ("weiter.wav", ...), found without regard to case,
    // with volume and pan in hundredths of a decibel (0 = full, -10000 = silent).
    virtual void StartWave(const char* name, int32_t volume, int32_t pan) = 0;

    // Time of day in milliseconds since midnight; seeds the code generator.
    virtual int32_t TimeOfDayMs() = 0;

    // Shows the finished 800 x 600 back buffer (the page flip). Outside the
    // areas of `change` its pixels are those of the frame presented last, so a
    // front end may send only those areas to the screen. The areas are valid
    // during the call only.
    virtual void Present(const Surface& backBuffer, const FrameChange& change) = 0;
};

// What a front end that keeps no files for the player answers.
inline constexpr const char* kNotKept = "this front end keeps no files for the player";
inline FileOutcome Machine::ReadFileIfAny(const std::string&, size_t, std::vector<uint8_t>&, std::string& error) {
    error = kNotKept;
    return FileOutcome::Failed;
}
inline bool Machine::ReplacePrivateFile(const std::string&, const std::vector<uint8_t>&, std::string& error) {
    error = kNotKept;
    return false;
}
inline FileOutcome Machine::RemoveFile(const std::string&, std::string& error) {
    error = kNotKept;
    return FileOutcome::Failed;
}
inline FileOutcome Machine::MoveFile(const std::string&, const std::string&, std::string& error) {
    error = kNotKept;
    return FileOutcome::Failed;
}
inline FileOutcome Machine::HoldFile(const std::string&, std::string& error) {
    error = kNotKept;
    return FileOutcome::Failed;
}
inline void Machine::ReleaseFile(const std::string&) {}

}  // namespace orbitex
