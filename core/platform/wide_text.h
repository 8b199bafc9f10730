#pragma once

#include <string>
#include <string_view>

// UTF-8 to and from the UTF-16 of the Windows wide API.
namespace palvo {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace palvo
