#pragma once

#include <string>
#include <string_view>

namespace sumora::base {

// UTF-8 to UTF-16. A byte that does not start a well-formed UTF-8 sequence is
// taken as a single-byte (Latin-1) character, so any byte string converts.
std::u16string Utf8ToUtf16(std::string_view text);
// Appends the UTF-8 bytes of one code point.
void AppendUtf8(std::string& out, char32_t codePoint);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace sumora::base
