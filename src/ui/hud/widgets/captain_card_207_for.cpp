/*
 * Fills in the card of one captain from the session's roster, the game's presentation catalogue
 * and the flags the caller passes.
 */
#include "ui/hud/widgets/captain_card_207_for.h"

#include <algorithm>

#include "captains/captain_names.h"
#include "core/captain_presentation_catalog.h"
#include "core/game_database.h"
#include "core/save/captain_roster_save_data.h"
#include "session/game_session.h"
#include "ui/hud/host/hud_context.h"

namespace QuarnHalvane::UI {

// Works without a session, roster, database or catalogue: what can't be looked up stays empty,
// while the id, the name and the caller's flags are still set.
CaptainCard207 CaptainCard207For(const HudContext& context, std::string_view id, bool available,
                                 std::optional<std::string> state, bool selected,
                                 const Core::CaptainSaveData* ownedOverride) {
  const Session::GameSession* session = context.Session();
  const Core::CaptainSaveData* owned = ownedOverride;
  if (!owned && session && session->Captains()) {
    const auto& roster = session->Captains()->Owned;
    const auto found = std::find_if(roster.begin(), roster.end(), [&](const Core::CaptainSaveData& captain) {
      // The saved id is optional; an entry without one never matches, and the test guards the
      // dereference.
      return captain.CaptainId && *captain.CaptainId == id;
    });
    // Points into the roster without copying. That holds because the roster isn't changed before
    // the card is filled.
    if (found != roster.end()) owned = &*found;
  }
  CaptainCard207 card;
  card.Id = std::string(id);
  card.Name = Captains::CaptainNames::Full(id, id);
  const Core::GameDatabase* database = session ? session->Database() : nullptr;
  const Core::CaptainPresentationCatalog* catalog = database ? database->CaptainPresentation() : nullptr;
  // Without a catalogue entry the portrait keeps its default.
  if (const Core::CaptainPresentationCatalog::Entry* entry = catalog ? catalog->Get(id) : nullptr)
    card.Portrait = entry->portrait;
  // Level 12 and rank 3 give "Lv. 12 · R. 3"; a captain the colony doesn't own gets an empty
  // string.
  card.Detail =
      owned ? context.L("Sv. ", "Lv. ") + std::to_string(owned->Level) + " · " + "R. " + std::to_string(owned->Rank)
            : std::string();
  card.State = std::move(state);
  card.Available = available;
  card.Selected = selected;
  return card;
}

}  // namespace QuarnHalvane::UI
