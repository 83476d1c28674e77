#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace QuarnHalvane::UI {

// How the exploration panel takes a server reply: the outcome it shows and what it does next.
class ExplorationReply {
 public:
  // The server's refusals that mean its world record moved on: the panel fetches the world
  // instead of showing them. The server has no codes for them yet; they are matched here only,
  // so codes can replace them in this one place.
  static constexpr std::array<std::string_view, 3> WorldRecordErrors{"Dünya kaydı değişti", "Yeni dünya kaydını",
                                                                     "Keşif filosu sunucuda çalışıyor"};

  enum class Step {
    Draw,
    FetchWorld,
    StageWorld,
  };

  static bool WorldRecordChanged(const std::optional<std::string>& error);
  // A world error fetches the world, another error draws; a success stages a world it carries.
  static Step Decide(const std::optional<std::string>& error, bool carriesWorld);
  // The status line's outcome: the server's error, or that the record was updated.
  static std::string Message(const std::optional<std::string>& error, bool english);
};

}  // namespace QuarnHalvane::UI
