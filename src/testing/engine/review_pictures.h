#pragma once

#include <functional>
#include <string>
#include <vector>

namespace QuarnHalvane::Testing {

// The pictures tests write for people to review hand what they show to one check as they are
// written, so that what every screen says is checked wherever a test draws it. The check is
// process state: a layer's test helpers install theirs in their reset, before every test.
class ReviewPictures {
 public:
  // The picture's file name and the texts it shows.
  using TextCheck = std::function<void(const std::string& picture, const std::vector<std::string>& texts)>;

  // Returns the check it replaces.
  static TextCheck SetTextCheck(TextCheck check);
  // The texts the live root canvases show now, markup left out, in hierarchy order: every
  // active and enabled text that is not empty.
  static std::vector<std::string> ShownTexts();
  // Hands the check the picture's file name (the last part of `path`) and the shown texts.
  static void Written(const std::string& path);
};

}  // namespace QuarnHalvane::Testing
