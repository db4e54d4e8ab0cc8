/*
 * Does whole-file reads and replaces directly on POSIX descriptors, describing a failed step by
 * its name, the path and the errno text. A replace goes through a temp file beside the target, and
 * each step has to succeed before the next one starts. A file can also be renamed out of the way
 * under a free name. Nothing here takes a lock, so callers must keep to one writer per path.
 */
#include "engine/services/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {
namespace {

// More than this many files set aside means something keeps damaging the file; give up
// rather than fill the folder.
constexpr int kMaxAsideNames = 1000;

std::string errnoText(const char* step, const std::string& path) {
    return std::string(step) + " " + path + ": " + std::strerror(errno);
}

// "a.txt" gives ".", "/a.txt" gives "/" and "/data/a.txt" gives "/data". The root needs its own
// case because cutting at slash 0 would leave an empty name that cannot be opened.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // write() may take fewer bytes than asked, so the loop goes on from where it stopped; a
        // call interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// lstat() rather than stat(), so a dangling symbolic link counts as a taken name and moveAside()
// does not rename over it.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string durableTempPath(const std::string& path) {
    return path + ".tmp";
}

ReadStatus readWholeFile(const std::string& path, std::string& out, std::string& error) {
    // After a read error `out` can still hold the bytes read before it, so it is usable only when
    // the result is Ok.
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Missing is an ordinary outcome: `error` is left as it was.
        if (errno == ENOENT) return ReadStatus::Missing;
        error = errnoText("cannot open", path);
        return ReadStatus::Failed;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errnoText("cannot read", path);  // EISDIR lands here
            ::close(fd);
            return ReadStatus::Failed;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

bool replaceFileDurably(const std::string& path, const std::string& bytes, std::string& error,
                        const std::function<void()>& halfWritten) {
    const std::string temp = durableTempPath(path);
    // O_TRUNC discards what an earlier crash may have left under the fixed temp name.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errnoText("cannot create", temp);
        return false;
    }
    // Seven bytes are written as three, then four; empty input writes nothing twice and still
    // produces an empty file.
    const size_t half = bytes.size() / 2;
    bool written = writeAll(fd, bytes.data(), half);
    if (written && halfWritten) halfWritten();
    written = written && writeAll(fd, bytes.data() + half, bytes.size() - half);
    if (!written) {
        // The message is built before close() and unlink(), which could overwrite errno.
        error = errnoText("cannot write", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // Without this the rename can reach the disk before the data: a crash then leaves an
    // empty or partial file under the real name.
    if (::fsync(fd) != 0) {
        error = errnoText("cannot sync", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // close() can be the call that reports a delayed write error, so the rename waits for its
    // result.
    if (::close(fd) != 0) {
        error = errnoText("cannot close", temp);
        ::unlink(temp.c_str());
        return false;
    }
    // Both names are in one folder, hence on one file system, where rename() swaps the file in a
    // single step.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = errnoText("cannot rename over", path);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename lives in the folder: until the folder is synced, a power loss can bring
    // the old file back.
    const std::string folder = folderOf(path);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        error = errnoText("cannot open folder", folder);
        return false;
    }
    const bool synced = ::fsync(dirFd) == 0;
    if (!synced) error = errnoText("cannot sync folder", folder);
    ::close(dirFd);
    return synced;
}

std::string moveAside(const std::string& path, const std::string& suffix) {
    for (int n = 0; n < kMaxAsideNames; ++n) {
        std::string candidate = path + suffix;
        // For "a.json" and ".bad" the names tried are "a.json.bad", "a.json.bad.1" and so on up to
        // "a.json.bad.999".
        if (n > 0) candidate.append(1, '.').append(std::to_string(n));
        if (exists(candidate)) continue;
        // A failed rename ends the search at once instead of trying further names.
        if (::rename(path.c_str(), candidate.c_str()) != 0) return {};
        return candidate;
    }
    return {};
}

}  // namespace eng
