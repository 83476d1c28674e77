#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace QuarnHalvane::UI {

// The two English research tables the HUD reads when it runs in English: research id →
// (title, effect text), and a Turkish research text → its English wording. Authored data
// (data/research_english_208.json), read once and never changed.
class ResearchEnglishTables {
 public:
  static constexpr std::string_view AssetPath = "research_english_208";

  struct Entry {
    std::string title;
    std::string effect;
  };
  struct ReadResult {
    bool ok = false;
    std::string error;
  };

  // The tables of the data folder, read on first use; empty (and logged) when the file cannot
  // be read.
  static const ResearchEnglishTables& Shared();
  // Reads the file's text; a row without its texts, or an id or key given twice, refuses the
  // whole file, so no screen shows a half table.
  static ReadResult FromJsonText(std::string_view text, ResearchEnglishTables& into);

  const Entry* Find(std::string_view researchId) const;
  const std::string* FindUi(std::string_view turkish) const;
  // In the order of the file.
  const std::vector<std::pair<std::string, Entry>>& ResearchEnglish208() const { return research; }
  const std::vector<std::pair<std::string, std::string>>& ResearchUiEnglish208() const { return ui; }
  // Whether the text is one of the English titles.
  bool IsEnglishTitle(std::string_view text) const;

 private:
  std::vector<std::pair<std::string, Entry>> research;
  std::vector<std::pair<std::string, std::string>> ui;
  std::map<std::string, size_t, std::less<>> researchIndex;
  std::map<std::string, size_t, std::less<>> uiIndex;
  std::map<std::string, bool, std::less<>> titles;
};

}  // namespace QuarnHalvane::UI
