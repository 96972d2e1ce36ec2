#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace sumora::base {

// Reads a whole file; raises AppError kErrFileNotFound naming the path when it
// cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

// Replaces a file's contents all at once: the bytes go to a temporary file in
// the same folder, which is flushed and then renamed over the old file, so a
// crash or a full disk never leaves a half-written file behind. Raises
// AppError kErrPathFileAccess naming the path on failure; the old file stays.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace sumora::base
