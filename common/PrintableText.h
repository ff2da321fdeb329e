#pragma once
// Texts from files and command lines put into messages: a NUL byte would
// cut a message, a line feed would forge a line of its own, and bytes that
// are not UTF-8 would garble a terminal or a JSON document.
#include <string>
#include <string_view>

namespace rv {

// The text with control characters as \n, \t, \r, \\ stays \, other
// control bytes and bytes that are not part of valid UTF-8 as \xNN.
std::string PrintableText(std::string_view text);

// A path in a message of our own: "the/path" with PrintableText's escapes.
std::string QuotedPath(std::string_view path);

} // namespace rv
