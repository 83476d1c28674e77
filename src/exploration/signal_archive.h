#pragma once

#include <array>
#include <string_view>

namespace QuarnHalvane::Core {
class IArenaCosmetics;
struct SignalNetworkSave;
}  // namespace QuarnHalvane::Core

namespace QuarnHalvane::Exploration {

// The exploration archive: 24 lore records in four pages of six, earned by solar signals. A
// whole page gives a profile background piece, the whole archive a title.
class SignalArchive {
 public:
  static constexpr std::string_view TitleId = "exploration:cartographer-of-silence";
  static constexpr std::string_view TitleName = "Sessizliğin Haritacısı";
  // Record i belongs to page i / 6; each is its title, " — " and its text.
  static const std::array<std::string_view, 24> Records;

  // Adds what the held records have earned; delivering again changes nothing.
  static void Deliver(const Core::SignalNetworkSave& network, Core::IArenaCosmetics& cosmetics);
};

}  // namespace QuarnHalvane::Exploration
