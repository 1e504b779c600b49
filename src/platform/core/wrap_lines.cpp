#include "platform/core/wrap_lines.h"

#include "platform/core/utf8.h"

#include <vector>

namespace {

// One line (no line feed) broken into lines of at most width code points.
void WrapLine(const std::string& line, std::size_t width, std::string& out) {
  // The byte at which each code point starts, and one past the end.
  std::vector<std::size_t> starts;
  for (std::size_t at = 0, length = 0; at < line.size(); at += length) {
    starts.push_back(at);
    DecodeCodePoint(line, at, length);
  }
  const std::size_t count = starts.size();
  starts.push_back(line.size());
  std::size_t from = 0; // the code point the current line starts at
  while (count - from > width) {
    // The last break that fits: after a separator, or at a space (which goes).
    std::size_t end = 0, next = 0;
    for (std::size_t i = from + 1; i <= from + width; ++i) {
      const char c = line[starts[i - 1]];
      if (c == '/' || c == '\\') end = next = i;
      if (line[starts[i]] == ' ') end = i, next = i + 1;
    }
    if (end == 0) end = next = from + width;
    while (end > from + 1 && line[starts[end - 1]] == ' ')
      --end; // the spaces before a break go with it
    out.append(line, starts[from], starts[end] - starts[from]);
    out += '\n';
    from = next;
    while (from < count && line[starts[from]] == ' ')
      ++from; // a run of spaces at a break goes too
  }
  out.append(line, starts[from], line.size() - starts[from]);
}

} // namespace

std::string WrapLines(const std::string& text, std::size_t width) {
  if (width == 0) return text;
  std::string out;
  out.reserve(text.size() + text.size() / width + 1);
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find('\n', at);
    WrapLine(text.substr(at, end == std::string::npos ? std::string::npos : end - at), width, out);
    if (end == std::string::npos) break;
    out += '\n';
    at = end + 1;
  }
  return out;
}

std::string WrapLines(const std::string& text, std::size_t width, std::size_t maxLines) {
  const std::string wrapped = WrapLines(text, width);
  std::vector<std::size_t> starts{0}; // where each line starts
  for (std::size_t at = wrapped.find('\n'); at != std::string::npos; at = wrapped.find('\n', at + 1))
    starts.push_back(at + 1);
  if (maxLines < 3 || starts.size() <= maxLines) return wrapped;
  const std::size_t head = (maxLines - 1) / 2, tail = maxLines - 1 - head;
  return wrapped.substr(0, starts[head]) + "\u2026\n" + wrapped.substr(starts[starts.size() - tail]);
}
