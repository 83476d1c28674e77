#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A compiled regular expression over UTF-16 text (ICU syntax: Unicode properties, look-behind
// and look-ahead). Compiled once, it may be matched from any thread.
class Regex {
 public:
  struct Options {
    bool caseInsensitive = false;
    // Bound on one match operation in the engine's steps (about a millisecond each); 0: none.
    int32_t timeLimitSteps = 0;
  };

  // [start, end) in UTF-16 units of the searched text.
  struct Match {
    size_t start = 0;
    size_t end = 0;
  };

  enum class Outcome { Ok, TimedOut, Failed };

  struct FindResult {
    Outcome outcome = Outcome::Failed;
    std::vector<Match> matches;
  };

  // A pattern that does not compile gives an unusable expression (Valid false, Error set).
  Regex(std::string_view pattern, Options options);
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  bool Valid() const { return impl != nullptr; }
  const std::string& Error() const { return error; }

  // Every non-overlapping match, left to right; empty matches are skipped past.
  FindResult FindAll(std::u16string_view text) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
  Options options;
  std::string error;
};

}  // namespace Engine
