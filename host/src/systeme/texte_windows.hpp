#pragma once

// UTF-8 ⇄ UTF-16 and the system's error texts, for the Windows backends only. Every path and
// text crosses into the Windows API as UTF-16, so a user's accented folder names survive.

#include <string>
#include <string_view>

namespace zobrix {

[[nodiscard]] std::wstring largeDepuisUtf8(std::string_view texte);
[[nodiscard]] std::string utf8DepuisLarge(std::wstring_view texte);
// FormatMessageW's text for a Windows error code, in UTF-8, without the trailing line break.
[[nodiscard]] std::string texteErreurWindows(unsigned long code);

}  // namespace zobrix
