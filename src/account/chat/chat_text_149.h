#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuarnHalvane::Account {

class ChatWordPatterns;

// Walks UTF-16 text one user-perceived character at a time, by the chat's own joining rules
// (not the standard grapheme rules: these are what every phone counts the same way).
class ChatElementWalker {
 public:
  explicit ChatElementWalker(std::u16string_view text) : text(text) {}
  // The next element (lone surrogates as U+FFFD), or none at the end.
  std::optional<std::u16string> Next();

  // How many elements the text has, counting no further than `stopAfter`.
  static size_t Count(std::u16string_view text, size_t stopAfter);

 private:
  std::u16string_view text;
  size_t pos = 0;
};

// Chat text rules: whether a typed message may be sent, the insult mask applied whenever a
// message is shown, and the one-line previews. Texts arrive as UTF-8; the rules count UTF-16
// units, as every client of the chat does. A missing text is none.
class ChatText149 {
 public:
  static constexpr int MaxElements = 240;
  // Longest text looked at before its elements are counted.
  static constexpr size_t MaxUnits = 8192;

  static bool Valid(std::optional<std::string_view> text);

  // The text with every listed insult masked by asterisks, one per UTF-16 unit, so that its
  // length in units stays as it was; "***" when the filter cannot be trusted on it.
  static std::string Filter(std::optional<std::string_view> text);
  // The same with a given word list (tests, tools).
  static std::string Filter(std::optional<std::string_view> text, const ChatWordPatterns& patterns);

  // The first `max` elements, with "…" when more follow.
  static std::string Preview(std::optional<std::string_view> text, int max);

  static std::vector<std::string> Elements(std::string_view text);
};

}  // namespace QuarnHalvane::Account
