// Long lines broken for a box that sizes itself to its text (a message with a long path would be
// wider than the screen).
#pragma once

#include <cstddef>
#include <string>

// text with every line longer than width characters (code points) broken into lines of at most
// width: after the last space or path separator that fits, else (a word longer than width) at width.
// A space where a line is broken is dropped; a separator stays at the end of its line. Lines already
// short enough, and the line breaks the text has, stay as they are.
std::string WrapLines(const std::string& text, std::size_t width);
// The same, held to at most maxLines lines (3 or more): past them the middle lines give way to one
// line of an ellipsis, so that the beginning and the end of a long message stay (a box without a
// scroll bar must keep its button on the screen).
std::string WrapLines(const std::string& text, std::size_t width, std::size_t maxLines);
