#pragma once
// Whole-file reads and crash-safe whole-file replaces, for small files the engine owns
// (the settings file, the gallery's photos). POSIX only.
//
// A replace writes `<path>.tmp` in the same folder, fsyncs it, renames it over `<path>` and
// fsyncs the folder: after a crash at any moment the file holds either the old bytes or the
// new ones, never a mix, and once the call returns true the new bytes survive a power loss.
// One writer per file at a time: the temp name is fixed, so a crash leaves no litter behind.
#include <functional>
#include <string>

namespace eng {

enum class ReadStatus { Ok, Missing, Failed };

/// Read the whole file into `out`. Missing when it does not exist; Failed (with `error`)
/// when it exists but cannot be read (a folder, no permission, an I/O error).
ReadStatus readWholeFile(const std::string& path, std::string& out, std::string& error);

/// Replace `path` with `bytes` durably (see above). False with `error` naming the step that
/// failed; the old file is then untouched and no temp file is left. `halfWritten`, when given,
/// is called once half the bytes are in the temp file (tests stop the process there).
bool replaceFileDurably(const std::string& path, const std::string& bytes, std::string& error,
                        const std::function<void()>& halfWritten = {});

/// Rename `path` to the first free name of `<path><suffix>`, `<path><suffix>.1`, `.2`, ...,
/// so an earlier file set aside is never overwritten. The new name, or "" on failure.
std::string moveAside(const std::string& path, const std::string& suffix);

/// The temp file name replaceFileDurably() uses for `path`.
std::string durableTempPath(const std::string& path);

}  // namespace eng
