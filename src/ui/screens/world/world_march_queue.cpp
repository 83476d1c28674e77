/*
 * Lists the player's own marches as a few rows of caption, time or state, and progress, and moves
 * the map to a march when its row is tapped. Refresh ranks the map's markers, creates a row when a
 * place has none with a live button, fills the rows in order and hides the rest. A row remembers
 * its marker, and that is what Tap and ShownRects go by, so both reflect the last Refresh. Hidden
 * rows are kept and used again.
 */
#include "ui/screens/world/world_march_queue.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_format.h"
#include "ui/kit/ui_placement.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Engine::Vector2;
using Engine::UI::RectTransform;
using March = WorldMarchPresentation;

namespace {

// The first row hangs 179 below the queue's top, 8 in from its left; the next 41 lower.
constexpr Vector2 TopLeft{0, 1};
// The y is the lower edge: -216 + 37 = -179 is the top. With a height of 37 and a step of 41, a
// gap of 4 stays between rows.
constexpr UiPlacement FirstRow = UiPlacement::Box(TopLeft, {8, -216}, {136, 37});
constexpr Vector2 RowStep{0, -41};
constexpr UiPlacement CaptionPlace = UiPlacement::Top({6, 0, 5, 1}, 16);
constexpr UiPlacement TimePlace = UiPlacement::Bottom({6, 5, 5, 0}, 16);
constexpr UiPlacement TrackPlace = UiPlacement::Bottom({6, 3, 6, 0}, 2);
constexpr UiPlacement Stretched = UiPlacement::Fill();
// A long caption from the shared world shrinks this far before a word is left off.
constexpr int SmallestCaption = 7;

// Travelling marches first, then the sooner done; the list order breaks a tie.
struct Rank {
  // A march that travels with 500 seconds left ranks before one that gathers with 20. The index is
  // unique within a pass, so two ranks are never equal and rows do not swap places on a tie.
  bool travelling = false;
  int64_t remaining = 0;
  size_t index = 0;
  bool operator<(const Rank& other) const {
    if (travelling != other.travelling) return travelling;
    if (remaining != other.remaining) return remaining < other.remaining;
    return index < other.index;
  }
};

}  // namespace

WorldMarchQueue::Row& WorldMarchQueue::Create(int index) {
  RectTransform& queue = RectTransform::Require(GetGameObject());
  RectTransform& rect = UiBuilder::Create("WorldJourney_" + std::to_string(index), queue);
  // The pivot first: a pivot set later would move the placed rectangle.
  rect.SetPivot(TopLeft);
  // Row 1 moves down by 41 and so spans -220 to -257.
  FirstRow.Moved(RowStep * static_cast<float>(index)).ApplyTo(rect);
  auto* background = rect.GetGameObject().AddComponent<Engine::UI::Image>();
  background->SetSprite(UiBuilder::Rounded());
  background->SetType(Engine::UI::ImageType::Sliced);
  background->SetColor(Background);
  // The background takes the tap for the button; the track and its fill, which lie over it, are
  // set not to.
  background->SetRaycastTarget(true);
  auto* button = rect.GetGameObject().AddComponent<Engine::UI::Button>();
  button->SetTargetGraphic(background);
  // The queue is the view's child: once the view is gone, so is the queue, and a tap still on
  // its way finds no queue.
  button->AddListener([queue = Engine::Handle<WorldMarchQueue>(this), index] {
    if (WorldMarchQueue* self = queue.Get()) self->Tap(index);
  });

  Engine::UI::Text& caption = Placed(UiBuilder::Label("Mission", rect, CaptionSize, CaptionColour,
                                                      Engine::FontStyle::Normal, Engine::UI::TextAnchor::MiddleLeft),
                                     Engine::UI::TextAnchor::MiddleLeft, CaptionPlace);
  Engine::UI::Text& time = Placed(UiBuilder::Label("Remaining", rect, TimeSize, Engine::Color::White(),
                                                   Engine::FontStyle::Bold, Engine::UI::TextAnchor::MiddleLeft),
                                  Engine::UI::TextAnchor::MiddleLeft, TimePlace);
  // Captions come from the shared world: shown as written, never read as markup, on one line.
  for (Engine::UI::Text* text : {&caption, &time}) {
    text->SetSupportRichText(false);
    text->SetVerticalOverflow(Engine::VerticalWrapMode::Truncate);
  }
  // The text may shrink to 7 but not grow past the size the label already has.
  BestFit(caption, SmallestCaption, caption.FontSize());

  RectTransform& track = UiBuilder::Create("Progress", rect);
  TrackPlace.ApplyTo(track);
  auto* trackImage = track.GetGameObject().AddComponent<Engine::UI::Image>();
  trackImage->SetColor(TrackColour);
  trackImage->SetRaycastTarget(false);
  RectTransform& fillRect = UiBuilder::Create("Fill", track);
  Stretched.ApplyTo(fillRect);
  auto* fill = fillRect.GetGameObject().AddComponent<Engine::UI::Image>();
  fill->SetColor(OnwardFill);
  fill->SetRaycastTarget(false);

  // The reference is taken after the resize, because growing a vector can move its rows and leave
  // an earlier reference dangling.
  if (rows.size() <= static_cast<size_t>(index)) rows.resize(static_cast<size_t>(index) + 1);
  Row& row = rows[static_cast<size_t>(index)];
  row.Button = button;
  row.Caption = &caption;
  row.Time = &time;
  row.Fill = fill;
  return row;
}

void WorldMarchQueue::Refresh() {
  const WorldAtlasGraphic* map = view.Get();
  // Without a map the rows stay as they were.
  if (!map) return;
  // Reserved once, so that creating rows up to RowCount does not move those already there.
  if (rows.capacity() < RowCount) rows.reserve(RowCount);
  // The two best by rank, found in one pass: no list is sorted, so nothing is allocated.
  std::array<const WorldAtlasGraphic::MarkerRef*, RowCount> best{};
  std::array<Rank, RowCount> ranks{};
  int found = 0;
  for (size_t i = 0; i < map->Markers.size(); ++i) {
    const WorldAtlasGraphic::MarkerRef& marker = map->Markers[i];
    if (!marker || !marker->March || !marker->March->Own) continue;
    // The time left is read once for each marker and kept in the rank, so later comparisons use
    // the same number even as the clock runs on.
    const Rank rank{marker->March->Travelling(), marker->March->Remaining(), i};
    // Starts behind the last place found and climbs while the new rank is better.
    int at = found;
    while (at > 0 && rank < ranks[static_cast<size_t>(at - 1)]) --at;
    // No place left: the march ranks behind all those held.
    if (at >= RowCount) continue;
    // Shifts from the back so that no entry is overwritten before it is copied. With two places
    // taken and a new best, the old first moves to the second place and the old second drops out.
    for (int k = std::min(found, RowCount - 1); k > at; --k) {
      ranks[static_cast<size_t>(k)] = ranks[static_cast<size_t>(k - 1)];
      best[static_cast<size_t>(k)] = best[static_cast<size_t>(k - 1)];
    }
    ranks[static_cast<size_t>(at)] = rank;
    best[static_cast<size_t>(at)] = &marker;
    found = std::min(found + 1, RowCount);
  }
  for (int i = 0; i < found; ++i) {
    // A row whose button is gone is built anew in the same slot.
    Row& row = static_cast<size_t>(i) < rows.size() && rows[static_cast<size_t>(i)].Button
                   ? rows[static_cast<size_t>(i)]
                   : Create(i);
    Fill(row, *best[static_cast<size_t>(i)]);
  }
  for (size_t i = static_cast<size_t>(found); i < rows.size(); ++i) {
    Row& row = rows[i];
    if (Engine::UI::Button* button = row.Button.Get()) Show(&button->GetGameObject(), false);
    // Cleared so that a hidden row takes no tap and reports no rectangle. With shownFor empty, the
    // next Fill writes the time text again.
    row.Marker = nullptr;
    row.shownFor = nullptr;
  }
}

// The marker and its march must not be null; Refresh has already passed over those that are.
void WorldMarchQueue::Fill(Row& row, const WorldAtlasGraphic::MarkerRef& marker) {
  const March& march = *marker->March;
  if (row.Marker != marker) row.Marker = marker;
  if (Engine::UI::Button* button = row.Button.Get()) Show(&button->GetGameObject(), true);
  if (Engine::UI::Text* caption = row.Caption.Get(); caption && caption->GetText() != march.Caption)
    caption->SetText(march.Caption);

  if (Engine::UI::Text* time = row.Time.Get()) {
    const int64_t remaining = march.Remaining();
    const March::State state = march.CurrentState();
    // The text is rewritten only when something it depends on has changed. The caption matters
    // only when the time line shows it, with no time left and no state text, so only then is it
    // compared.
    const bool same = row.shownFor == marker.get() && row.shownRemaining == remaining && row.shownState == state &&
                      (remaining >= 1 || state != March::State::Caption || time->GetText() == march.Caption);
    if (!same) {
      // While time is left the duration wins, even over a state: a march that prepares with 106
      // seconds to go shows the time here, not the word.
      time->SetText(remaining < 1 ? march.Status() : UiFormat::Duration(remaining));
      time->SetFontSize(UiBuilder::LabelFontSize(time->GetGameObject(), remaining < 1 ? StateSize : TimeSize));
      row.shownFor = marker.get();
      row.shownRemaining = remaining;
      row.shownState = state;
    }
  }
  if (Engine::UI::Image* fill = row.Fill.Get()) {
    // Updated at each refresh, as progress moves on between whole seconds. A march that does not
    // travel gets a full line.
    SetFillShare(*fill, march.Travelling() ? march.Progress() : 1.0);
    fill->SetColor(march.Phase == March::Returning ? HomewardFill : OnwardFill);
  }
}

// Adds the rectangle of each shown row, in the coordinates of the given space. The list is not
// cleared first, so what the caller put there stays.
void WorldMarchQueue::ShownRects(const RectTransform& space, std::vector<Engine::Rect>& into) const {
  for (const Row& row : rows) {
    const Engine::UI::Button* button = row.Button.Get();
    if (!row.Marker || !button) continue;
    const RectTransform* rect = button->GetRectTransform();
    if (!rect) continue;
    Vector2 low{0, 0}, high{0, 0};
    bool first = true;
    for (const Vector2 corner : rect->GetWorldCorners()) {
      const std::optional<Vector2> local = space.WorldToLocalPoint(corner);
      // A corner that cannot be converted ends the whole pass, not just this row; rectangles
      // already added stay in the list.
      if (!local) return;
      // The first corner sets both bounds. Measured against the initial (0, 0), a row away from
      // the origin would get a box stretched to reach it.
      low = first ? *local : Vector2{std::min(low.x, local->x), std::min(low.y, local->y)};
      high = first ? *local : Vector2{std::max(high.x, local->x), std::max(high.y, local->y)};
      first = false;
    }
    into.push_back(Engine::Rect::MinMaxRect(low.x, low.y, high.x, high.y));
  }
}

void WorldMarchQueue::Tap(int index) {
  WorldAtlasGraphic* map = view.Get();
  // A view on its way out takes no more focus, even in the frame it was destroyed in.
  if (!map || map->IsDestroyPendingInHierarchy() || IsDestroyPendingInHierarchy() || index < 0 ||
      static_cast<size_t>(index) >= rows.size())
    return;
  // A copy, so the steps below act on one marker even if the row is given another.
  const WorldAtlasGraphic::MarkerRef marker = rows[static_cast<size_t>(index)].Marker;
  if (!marker) return;
  const Vector2 at = marker->PresentedPosition();
  // The larger of the two zooms is used, so a tap can raise the zoom to FocusZoom but never lowers
  // it.
  map->Focus(at.x, at.y, std::max(map->Zoom(), FocusZoom));
  map->Highlighted = marker;
  map->MarkMeshDirty();
}

}  // namespace QuarnHalvane::UI
