#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/regex.h"

namespace QuarnHalvane::Account {

// A place in a masked text: [start, end) in UTF-16 units of the search text.
struct ChatWordMatch {
  size_t start = 0;
  size_t end = 0;
};

// The compiled word list of the chat filter: one expression per listed word, in list order,
// and the explicit Turkish word that is masked only when written with its cedilla.
class ChatWordPatterns {
 public:
  // The bound on one match, in the regex engine's steps of about a millisecond.
  static constexpr int32_t TimeLimitSteps = 50;

  struct Search {
    bool ok = false;  // false: a pattern did not compile or a match ran out of time
    std::vector<ChatWordMatch> listed;
    std::vector<ChatWordMatch> explicitWord;
  };

  // Builds one expression per word; a word empty once its spaces are removed is skipped with a
  // warning. An empty explicit word builds no explicit expression.
  ChatWordPatterns(const std::vector<std::string>& words, std::string_view explicitTurkishWord,
                   int32_t timeLimitSteps = TimeLimitSteps);
  // From ready expressions (for checking what a broken one does).
  static ChatWordPatterns FromExpressions(const std::vector<std::string>& expressions,
                                          std::string_view explicitExpression, int32_t timeLimitSteps);

  // The expression for one word: every character escaped and repeatable, runs of non-word
  // characters or underscores allowed between them, no letter or digit on either side.
  // Empty for a word without letters once spaces are removed.
  static std::string Expression(std::string_view word);

  // All matches of every expression on the folded search text.
  Search Find(std::u16string_view searchText) const;

  size_t Count() const { return patterns.size(); }

  // The shipped list (data "Chat/ChatWords"), built once on first use; null, logged, when the
  // file cannot be read.
  static std::shared_ptr<const ChatWordPatterns> Shared();

 private:
  ChatWordPatterns() = default;

  std::vector<Engine::Regex> patterns;
  std::unique_ptr<Engine::Regex> explicitTurkishWord;
};

}  // namespace QuarnHalvane::Account
