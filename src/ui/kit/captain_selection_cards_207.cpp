/*
 * Builds captain cards, formation rows and a picker out of toolkit widgets and repaints them in
 * place instead of rebuilding them. Each builder creates its children once, keeps weak handles to
 * what changes, and returns a closure that asks the caller's callbacks again and writes the
 * answers into those children. The picker is a formation preview and a roster wired to one shared
 * state: a tap on a card changes the choice in progress, a refresh spreads it to every part, and
 * the result leaves only through confirm. Presses on roster cards and on confirm look the captain
 * up again, because what is painted may be older than the data.
 */
#include "ui/kit/captain_selection_cards_207.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "captains/captain_formation_207.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/render/font.h"
#include "engine/render/sprite_mesh.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/kit/arena_captain_stage_art.h"
#include "ui/kit/lumora_skin.h"
#include "ui/kit/ui_builder.h"
#include "ui/kit/ui_widget_parts.h"

namespace QuarnHalvane::UI {

using Engine::GameObject;
using Engine::Handle;
using Engine::UI::Button;
using Engine::UI::RectTransform;
using Engine::UI::Text;

namespace {

using Self = CaptainSelectionCards207;

// A handle can still resolve while its object is inactive or waiting to be destroyed, so all three
// conditions are tested before a refresh or a click goes on.
bool Live(const Handle<GameObject>& host) {
  const GameObject* object = host.Get();
  return object && object->ActiveInHierarchy() && !object->IsDestroyPendingInHierarchy();
}

// Listeners ask this at the moment of the press, so a press that reaches a button disabled since
// the last paint has no effect.
bool Acts(const Button& button) { return button.IsActiveAndEnabled() && button.Interactable(); }

// Gives null both when no child has the name and when the child has no Text, so callers test the
// result before writing.
Text* TextOf(const Button& button, std::string_view name) {
  GameObject* child = button.GetGameObject().FindChild(name);
  return child ? child->GetComponent<Text>() : nullptr;
}

// Gives the object a share of its row equal to its neighbours': with flexible width 1 and no
// minimum or preferred width, five cells each get a fifth of what the spacing leaves.
void Flexible(GameObject& object) {
  auto* element = object.GetComponent<Engine::UI::LayoutElement>();
  // An element already on the object is reused, so that a single one decides its width.
  if (!element) element = object.AddComponent<Engine::UI::LayoutElement>();
  // No preferred width of its own, so that cards and empty cells share a row equally.
  element->SetFlexibleWidth(1);
  element->SetMinWidth(0);
  element->SetPreferredWidth(0);
}

// The result points into the given vector, so the vector must stay alive and unchanged while the
// record is read. Callers therefore keep the list in a local first.
const CaptainCard207* FirstWith(const std::vector<CaptainCard207>& cards, const std::string& id) {
  const auto found = std::find_if(cards.begin(), cards.end(), [&](const CaptainCard207& c) { return c.Id == id; });
  return found != cards.end() ? &*found : nullptr;
}

// The options without missing records or empty ids, the first of each id kept, in order.
std::vector<CaptainCard207> Distinct(const Self::Options& options) {
  // A handful of captains: a linear look-back costs less than a set.
  std::vector<CaptainCard207> kept;
  // The option count is an upper bound, so the pushes below do not reallocate.
  kept.reserve(options.size());
  // Options A, nullopt, an empty id, B and a second A leave A, B, with the record of the first A.
  for (const std::optional<CaptainCard207>& option : options)
    if (option && !option->Id.empty() && !FirstWith(kept, option->Id)) kept.push_back(*option);
  return kept;
}

// The text button brings a caption of its own; it is blanked because cards and formation faces add
// their own labels.
Button& FaceButton(RectTransform& parent, const std::string& name, float scale) {
  Text* caption = nullptr;
  Button& button =
      UiBuilder::TextButton(name, parent, Self::Surface, Self::Ink, static_cast<int>(12 * scale), &caption);
  if (caption) caption->SetText("");
  return button;
}

}  // namespace

// Walks from the parent up to the root, so a null parent ends at once. Nothing in these widgets
// shows the brand again afterwards.
void CaptainSelectionCards207::HideBrand(RectTransform* parent) {
  for (GameObject* node = parent ? &parent->GetGameObject() : nullptr; node; node = node->Parent()) {
    GameObject* header = node->FindChild("Header");
    GameObject* brand = header ? header->FindChild("Brand") : nullptr;
    // A header without a brand does not end the walk; the search goes on to the next ancestor.
    if (!brand) continue;
    brand->SetActive(false);
    return;
  }
}

// The first four numbers are anchors as fractions of the parent, the last four are offsets from
// those anchors, so insets on the right and top are negative. Anchors 0, 0, 1, 0 with bottom 50
// and top 78 give a full-width band from 50 to 78 above the parent's lower edge.
void CaptainSelectionCards207::Place(RectTransform& rect, float x0, float y0, float x1, float y1, float left,
                                     float bottom, float right, float top) {
  rect.SetAnchorMin({x0, y0});
  rect.SetAnchorMax({x1, y1});
  rect.SetOffsetMin({left, bottom});
  rect.SetOffsetMax({right, top});
}

// Sizes are truncated to whole numbers: size 11 at scale 1.5 is 16.5 and becomes 16, with a
// best-fit floor of 13. A size below 9 would put the floor above the ceiling.
Text& CaptainSelectionCards207::Copy(RectTransform& parent, std::string name, float size, float scale) {
  Text& text = UiBuilder::Label(std::move(name), parent, static_cast<int>(size * scale), Ink, Engine::FontStyle::Normal,
                                Engine::UI::TextAnchor::MiddleCenter);
  text.SetFontSize(static_cast<int>(size * scale));
  // Names and details come from the caller's data, so markup characters in them are shown as
  // typed.
  text.SetSupportRichText(false);
  text.SetRaycastTarget(false);
  BestFit(text, static_cast<int>(9 * scale), static_cast<int>(size * scale));
  return text;
}

// --- Formation

namespace {

// One position of a formation: its face and what its refresh fills in.
struct FormationPosition {
  Handle<Button> button;
  Handle<Engine::UI::RawImage> art;
  Handle<Engine::UI::AspectRatioFitter> fitter;
  Handle<Engine::UI::Image> portrait;
  Handle<Text> label;
  // Index into the ids given to the refresh; it can differ from the column the face stands in.
  int slot = 0;
};

// The face of the position in `column`: the front row stands higher in a combat formation.
FormationPosition FormationFace(RectTransform& host, const std::string& key, int column, int count, bool combat,
                                float scale, const std::function<void(int)>& select) {
  // The column only decides where the face stands. Its name, its callback and its id lookup use
  // the slot, so the display order can change without changing what a tap reports.
  const int slot = Captains::CaptainFormation207::SlotAtColumn(column, count, combat);
  Button& button = FaceButton(host, key + ":" + std::to_string(slot), scale);
  RectTransform& rect = *button.GetRectTransform();
  // Each column takes an equal fraction of the width: column 2 of 5 spans 0.4 to 0.6, less 2 ×
  // scale on either side.
  const float x0 = static_cast<float>(column) / static_cast<float>(count);
  const float x1 = static_cast<float>(column + 1) / static_cast<float>(count);
  float bottom = 0, top = 0;
  // Both rows lose 28 × scale of height, at opposite ends: a front face has its top edge lowered,
  // a back face has its bottom edge raised. At the full height of 230 each is 202 high, and the
  // back row is the one that stands higher.
  if (combat) {
    if (Captains::CaptainFormation207::IsFront(slot, count, combat))
      top = -28 * scale;
    else
      bottom = 28 * scale;
  }
  Self::Place(rect, x0, 0, x1, 1, 2 * scale, bottom, -2 * scale, top);
  RectTransform& area = UiBuilder::Create("ArtArea", rect);
  // The art begins 46 × scale above the lower edge and the label below ends at 44 × scale, so the
  // two do not overlap. The fallback portrait uses the same offsets, and only one of the two
  // pictures is shown at a time.
  Self::Place(area, 0, 0, 1, 1, 1 * scale, 46 * scale, -1 * scale, -3 * scale);
  RectTransform& full = UiBuilder::Create("FullBody", area);
  auto* art = full.GetGameObject().AddComponent<Engine::UI::RawImage>();
  art->SetRaycastTarget(false);
  // The aspect ratio is not known yet; it is set when a captain's art is found.
  auto* fitter = full.GetGameObject().AddComponent<Engine::UI::AspectRatioFitter>();
  fitter->SetAspectMode(Engine::UI::AspectRatioFitter::Mode::FitInParent);
  RectTransform& fallback = UiBuilder::Create("PortraitFallback", rect);
  Self::Place(fallback, 0, 0, 1, 1, 1 * scale, 46 * scale, -1 * scale, -3 * scale);
  auto* portrait = fallback.GetGameObject().AddComponent<Engine::UI::Image>();
  portrait->SetPreserveAspect(true);
  portrait->SetRaycastTarget(false);
  Text& label = Self::Copy(rect, "Position", 11, scale);
  Self::Place(*label.GetRectTransform(), 0, 0, 1, 0, 2 * scale, 1 * scale, -2 * scale, 44 * scale);
  // The listener keeps a handle instead of the reference, so a button that is gone reads as null.
  Handle<Button> handle{&button};
  button.AddListener([handle, slot, select] {
    Button* pressed = handle.Get();
    if (select && pressed && Acts(*pressed)) select(slot);
  });
  return {&button, art, fitter, portrait, &label, slot};
}

// The captain's full-body art where the stage has it, else the portrait; nothing without a card.
void ShowFormationCaptain(const FormationPosition& position, const std::optional<CaptainCard207>& card) {
  // Both are filled in by the lookup and are read only when it succeeds.
  std::shared_ptr<const Engine::Sprite> atlas;
  Engine::Rect uv;
  const bool hasArt = card && ArenaCaptainStageArt::TryGet(card->Id, atlas, uv);
  if (Engine::UI::RawImage* art = position.art.Get()) {
    art->GetGameObject().SetActive(hasArt);
    if (hasArt) {
      art->SetTexture(atlas->texture, atlas->textureSize);
      art->SetUvRect(uv);
      // The ratio is taken in texels, since uv fractions alone ignore the shape of the texture: a
      // uv of 0.25 × 0.5 in a 2048 × 1024 atlas is 512 × 512, a ratio of 1. A height of zero would
      // divide by zero, so the previous ratio is kept then.
      const float high = uv.height * atlas->textureSize.y;
      if (Engine::UI::AspectRatioFitter* fitter = position.fitter.Get(); fitter && high > 0)
        fitter->SetAspectRatio(uv.width * atlas->textureSize.x / high);
    }
  }
  if (Engine::UI::Image* portrait = position.portrait.Get()) {
    const bool show = card && !hasArt && card->Portrait;
    // The sprite is cleared as well as hidden, so the last captain's portrait is not kept by an
    // empty position.
    portrait->SetSprite(show ? card->Portrait : nullptr);
    portrait->GetGameObject().SetActive(show);
  }
}

// "FRONT 1" / "BACK 1" in a combat formation, else the position's number; then the captain's name.
std::string FormationCaption(int slot, int count, bool combat, bool english,
                             const std::optional<CaptainCard207>& card) {
  std::string caption;
  if (combat) {
    // Numbers restart in the back row: slot 0 reads FRONT 1 when it is in front, slot 2 reads BACK
    // 1 when it is behind. L returns a reference to one of its arguments, here a temporary string,
    // so its result must be used or copied within the same expression.
    caption = Captains::CaptainFormation207::IsFront(slot, count, combat)
                  ? Self::L(english, "ÖN ", "FRONT ") + std::to_string(slot + 1)
                  : Self::L(english, "ARKA ", "BACK ") + std::to_string(slot - 1);
  } else {
    caption = std::to_string(slot + 1);
  }
  // An empty slot, an id that did not resolve and a card without a name all read as empty.
  const bool named = card && card->Name && !card->Name->empty();
  return caption + "\n" + (named ? *card->Name : Self::L(english, "Boş", "Empty"));
}

}  // namespace

CaptainSelectionCards207::FormationRefresh CaptainSelectionCards207::Formation(
    RectTransform& parent, const std::string& key, int count, Resolve resolve, std::function<void(int)> select,
    bool english, bool combat, float scale, std::function<void(Button&, int, const std::string&)> decorate,
    bool compactEmpty) {
  HideBrand(&parent);
  RectTransform& host = UiBuilder::Create(key, parent);
  UiBuilder::FixedHeight(host.GetGameObject(), FormationHeight * scale);
  // Shared because copying a std::function copies its captures; every copy of the refresh then
  // works on one list of faces.
  auto positions = std::make_shared<std::vector<FormationPosition>>();
  // A negative count becomes zero before the loop and the capture read it; the host is then built
  // without faces.
  count = std::max(0, count);
  for (int column = 0; column < count; ++column)
    positions->push_back(FormationFace(host, key, column, count, combat, scale, select));
  Handle<GameObject> hostHandle{&host.GetGameObject()};
  FormationRefresh refresh = [hostHandle, positions, resolve = std::move(resolve), select, english, combat, count,
                              scale, decorate = std::move(decorate),
                              compactEmpty](const std::vector<std::string>& ids, int selected) {
    // Nothing is queued for a hidden host, so the caller has to refresh again once it is shown.
    if (!Live(hostHandle)) return;
    // Only the first id is looked at, which is enough because the compact height applies to a
    // single position.
    const bool empty = ids.empty() || ids.front().empty();
    const float height = compactEmpty && count == 1 && empty ? CompactHeight : FormationHeight;
    UiBuilder::FixedHeight(*hostHandle.Get(), height * scale);
    for (const FormationPosition& position : *positions) {
      Button* button = position.button.Get();
      if (!button) continue;
      const int slot = position.slot;
      // The list may be shorter than the formation; slots past its end count as empty.
      const std::string id = slot < static_cast<int>(ids.size()) ? ids[slot] : std::string();
      const std::optional<CaptainCard207> card = resolve && !id.empty() ? resolve(id) : std::nullopt;
      ShowFormationCaptain(position, card);
      if (Text* label = position.label.Get()) label->SetText(FormationCaption(slot, count, combat, english, card));
      SetBackground(*button, slot == selected ? SelectedFace : Surface);
      // Without a select callback the faces are display only, which is how the picker's preview
      // uses them.
      button->SetInteractable(static_cast<bool>(select));
      // Runs last, so what the callback changes on the button is not overwritten in the same pass.
      if (decorate) decorate(*button, slot, id);
    }
  };
  // Gives the faces their empty look before the caller has ids. Under an inactive parent it
  // returns early, and the faces stay unfilled until a later refresh.
  refresh({}, -1);
  return refresh;
}

// --- One card

Button& CaptainSelectionCards207::Card(RectTransform& parent, const std::string& key, const CaptainCard207* data,
                                       std::function<void()> click, float scale) {
  // The record is read only while the card is built and may be gone afterwards. The child names
  // given here are the ones Paint searches for, so they must change together.
  Button& button = FaceButton(parent, key, scale);
  RectTransform& rect = *button.GetRectTransform();
  LumoraSkin::Frame(rect);
  Flexible(button.GetGameObject());
  RectTransform& portraitRect = UiBuilder::Create("Portrait", rect);
  Place(portraitRect, 0, 0, 1, 1, 3 * scale, 78 * scale, -3 * scale, -5 * scale);
  auto* portrait = portraitRect.GetGameObject().AddComponent<Engine::UI::Image>();
  portrait->SetPreserveAspect(true);
  portrait->SetRaycastTarget(false);
  const struct {
    // Bands as heights above the lower edge, before scaling. They meet without gaps (2–28, 28–50,
    // 50–78), and the portrait starts at 78.
    const char* name;
    float size, from, to;
  } bands[] = {{"Name", 12, 50, 78}, {"Stats", 11, 28, 50}, {"Availability", 11, 2, 28}};
  for (const auto& band : bands) {
    Text& text = Copy(rect, band.name, band.size, scale);
    Place(*text.GetRectTransform(), 0, 0, 1, 0, 2 * scale, band.from * scale, -2 * scale, band.to * scale);
  }
  Handle<Button> handle{&button};
  button.AddListener([handle, click = std::move(click)] {
    Button* pressed = handle.Get();
    if (click && pressed && Acts(*pressed)) click();
  });
  // Has to follow the creation of the children, because Paint skips those it cannot find.
  Paint(button, data);
  return button;
}

// Writes the whole look from one record, so nothing of the previous captain remains. Without a
// record the card is disabled, has no portrait and shows dashes for name and state.
void CaptainSelectionCards207::Paint(Button& button, const CaptainCard207* data) {
  button.SetInteractable(data && data->Available);
  SetBackground(button, data && data->Selected ? SelectedFace : Surface);
  if (GameObject* child = button.GetGameObject().FindChild("Portrait"))
    if (auto* portrait = child->GetComponent<Engine::UI::Image>()) {
      const bool shown = data && data->Portrait;
      portrait->SetSprite(shown ? data->Portrait : nullptr);
      portrait->SetEnabled(shown);
      // A captain who is not available keeps the portrait, darkened to 45 %.
      portrait->SetColor(data && data->Available ? Engine::Color::White() : Engine::Color{0.45f, 0.45f, 0.45f, 1});
    }
  if (Text* name = TextOf(button, "Name")) name->SetText(data && data->Name ? *data->Name : "—");
  if (Text* stats = TextOf(button, "Stats")) stats->SetText(data && data->Detail ? *data->Detail : "");
  if (Text* state = TextOf(button, "Availability")) {
    state->SetText(std::string(data && data->Selected ? "✓ " : "") + (data && data->State ? *data->State : "—"));
    state->SetColor(Gold);
  }
}

// --- Grid

CaptainSelectionCards207::Refresh CaptainSelectionCards207::Roster(
    RectTransform& parent, const std::string& key, std::function<Options()> options, std::function<bool()> current,
    std::function<void(const std::string&)> select, bool english, float scale,
    std::function<void(Button&, const std::string&)> decorate) {
  HideBrand(&parent);
  RectTransform& host = UiBuilder::Create(key, parent);
  UiBuilder::VerticalGroup(host.GetGameObject(), 6 * scale, {});
  // State held by each card's listener and by the returned refresh. It refers to the widgets
  // through handles only, so it does not keep them alive.
  struct Shared {
    Handle<GameObject> host;
    std::vector<std::pair<std::string, Handle<Button>>> cards;
    std::function<Options()> options;
    std::function<bool()> current;
    std::function<void(const std::string&)> select;
    Options Ask() const { return options ? options() : Options{}; }
    // A missing test counts as current.
    bool Current() const { return !current || current(); }
  };
  auto shared = std::make_shared<Shared>();
  shared->host = &host.GetGameObject();
  shared->options = std::move(options);
  shared->current = std::move(current);
  shared->select = std::move(select);
  const std::vector<CaptainCard207> cards = Distinct(shared->Ask());
  RectTransform* row = nullptr;
  for (size_t i = 0; i < cards.size(); ++i) {
    // A row starts at cards 0, 5, 10 and so on, and is named after the index of its first card.
    if (i % Columns == 0) {
      row = &UiBuilder::Create("Row" + std::to_string(i), host);
      UiBuilder::FixedHeight(row->GetGameObject(), RowHeight * scale);
      UiBuilder::HorizontalGroup(row->GetGameObject(), 3 * scale, {});
    }
    // Copied for the listener, since the list of cards ends with this function.
    const std::string id = cards[i].Id;
    Button& card = Card(
        *row, key + ":" + id, &cards[i],
        [shared, id] {
          const Shared* live = shared.get();
          if (!Live(live->host) || !live->Current()) return;
          // Asks again at the press: the captain may have become unavailable or left the list
          // since the card was painted.
          const std::vector<CaptainCard207> now = Distinct(live->Ask());
          const CaptainCard207* record = FirstWith(now, id);
          if (record && record->Available && live->select) live->select(id);
        },
        scale);
    shared->cards.emplace_back(id, &card);
    // Runs once per card, when it is built. Later repaints do not call it again, so whatever Paint
    // also sets will be overwritten by the next refresh.
    if (decorate) decorate(card, id);
  }
  // Pads the last row so that its cards stay as wide as the others: 7 cards leave 2 in the second
  // row, so 3 empty cells follow. A full last row has remainder 0 and gets none.
  if (row)
    for (size_t filled = cards.size() % Columns; filled != 0 && filled < static_cast<size_t>(Columns); ++filled)
      Flexible(UiBuilder::Create("EmptyCell", *row).GetGameObject());
  if (cards.empty()) {
    Text& empty = Copy(host, "Empty", 13, scale);
    empty.SetText(L(english, "Kaptan bulunmuyor.", "No captains available."));
    UiBuilder::FixedHeight(empty.GetGameObject(), 44 * scale);
  }
  // The cards and the refresh share the state: the grid works whether or not its caller keeps the refresh.
  return [shared] {
    if (!Live(shared->host)) return;
    const std::vector<CaptainCard207> now = Distinct(shared->Ask());
    const bool current = shared->Current();
    for (const auto& [id, handle] : shared->cards) {
      Button* button = handle.Get();
      if (!button) continue;
      // A captain no longer in the options is painted as a card without a record. One that is new
      // gets no card until the roster is built again.
      Paint(*button, FirstWith(now, id));
      // Paint sets the button from availability alone, so this has to come after it; it can only
      // take the permission away.
      button->SetInteractable(button->Interactable() && current);
    }
  };
}

// --- Picker

namespace {

// What one picker keeps: its choice in progress and its parts.
struct PickerState {
  Self::Picker picker;
  Handle<GameObject> host;
  // The choice not yet confirmed; nullopt means no captain.
  std::optional<std::string> working;
  // Set once and not reset, which is what keeps a finished picker closed.
  bool closed = false;
  Self::FormationRefresh preview;
  Handle<Text> message;
  Handle<Button> confirm;
  Handle<Button> cancel;
  Handle<Button> none;
  Self::Refresh grid;
  std::function<void()> refresh;

  // While a refresh runs, the preview and the grid read the options it asked for once.
  const Self::Options* asked = nullptr;
  const std::vector<CaptainCard207>* distinct = nullptr;

  // Returns a copy in either case, so the grid can mark its records without touching the caller's.
  Self::Options Ask() const { return asked ? *asked : picker.options ? picker.options() : Self::Options{}; }
  // The caller's test is asked only while the host is live and the picker open.
  bool Current() const { return Live(host) && !closed && (!picker.current || picker.current()); }
};

// The formation the choice would make, read from the options the running refresh asked for.
Self::FormationRefresh PickerPreview(RectTransform& host, const std::weak_ptr<PickerState>& weak) {
  // The temporary pointer ends with this line, but the reference stays valid because Choose holds
  // the state while it builds.
  const Self::Picker& p = weak.lock()->picker;
  return Self::Formation(
      host, p.key + "Selected", p.formationSlots,
      [weak](const std::string& id) -> std::optional<CaptainCard207> {
        const std::shared_ptr<PickerState> live = weak.lock();
        if (!live) return std::nullopt;
        // Within a refresh the snapshot is used; outside one the options are asked anew.
        if (live->distinct) {
          const CaptainCard207* record = FirstWith(*live->distinct, id);
          return record ? std::optional<CaptainCard207>(*record) : std::nullopt;
        }
        const std::vector<CaptainCard207> now = Distinct(live->Ask());
        const CaptainCard207* record = FirstWith(now, id);
        return record ? std::optional<CaptainCard207>(*record) : std::nullopt;
      },
      nullptr, p.english, false, p.scale, nullptr, true);
}

// Cancel and confirm, side by side. The buttons own the state, so the picker works even when the
// caller drops its refresh.
void PickerActions(RectTransform& host, const std::shared_ptr<PickerState>& state) {
  const float scale = state->picker.scale;
  const bool english = state->picker.english;
  RectTransform& actions = UiBuilder::Create("Actions", host);
  UiBuilder::FixedHeight(actions.GetGameObject(), 46 * scale);
  UiBuilder::HorizontalGroup(actions.GetGameObject(), 6 * scale, {});
  const auto actionButton = [&](const std::string& name, const std::string& caption) -> Button& {
    Text* text = nullptr;
    Button& button =
        UiBuilder::TextButton(name, actions, Self::Surface, Self::Ink, static_cast<int>(13 * scale), &text);
    if (text) text->SetText(caption);
    Flexible(button.GetGameObject());
    return button;
  };
  Button& cancel = actionButton("Cancel", Self::L(english, "Vazgeç", "Cancel"));
  Button& confirm = actionButton("Confirm", Self::L(english, "Seçimi kullan", "Use selection"));
  // Both handles must be set before the first refresh, which skips a button whose handle is empty.
  state->cancel = &cancel;
  state->confirm = &confirm;
  cancel.AddListener([state] {
    PickerState* live = state.get();
    Button* button = live ? live->cancel.Get() : nullptr;
    // Being current is not required here, so a choice can be abandoned while data is stale or the
    // connection is down.
    if (!button || !Acts(*button) || live->closed) return;
    if (live->picker.cancel) {
      // Closing and repainting come before the callback, so it finds the picker closed and its
      // buttons disabled, and a second press does nothing.
      live->closed = true;
      live->refresh();
      live->picker.cancel();
      return;
    }
    // Without a callback the picker stays open and returns to the choice it started with.
    live->working = live->picker.initial;
    live->refresh();
  });
  confirm.AddListener([state] {
    PickerState* live = state.get();
    Button* button = live ? live->confirm.Get() : nullptr;
    if (!button || !Acts(*button) || live->closed) return;
    // Each failed check repaints instead of applying, so the message and the buttons show why the
    // press had no effect.
    if (!live->Current()) return live->refresh();
    if (live->working) {
      // The chosen captain must be present and available in the options of this moment, not those
      // of the last paint.
      const std::vector<CaptainCard207> now = Distinct(live->Ask());
      const CaptainCard207* chosen = FirstWith(now, *live->working);
      if (!chosen || !chosen->Available) return live->refresh();
    } else if (!live->picker.allowNone) {
      return live->refresh();
    }
    live->closed = true;
    live->refresh();
    // Receives nullopt when the picker allows no captain and none is chosen.
    if (live->picker.apply) live->picker.apply(live->working);
  });
}

// "Without captain", for pickers that allow none.
void PickerNone(RectTransform& host, const std::shared_ptr<PickerState>& state) {
  const float scale = state->picker.scale;
  Text* text = nullptr;
  Button& none = UiBuilder::TextButton("None", host, Self::Surface, Self::Ink, static_cast<int>(13 * scale), &text);
  if (text) text->SetText(Self::L(state->picker.english, "Kaptansız", "Without captain"));
  UiBuilder::FixedHeight(none.GetGameObject(), 40 * scale);
  state->none = &none;
  none.AddListener([state] {
    PickerState* live = state.get();
    Button* button = live ? live->none.Get() : nullptr;
    if (!button || !Acts(*button) || !live->Current()) return;
    // Only changes the choice in progress; it still has to be confirmed.
    live->working.reset();
    live->refresh();
  });
}

// The roster to choose from, marking the choice in progress.
Self::Refresh PickerGrid(RectTransform& host, const std::weak_ptr<PickerState>& weak) {
  const Self::Picker& p = weak.lock()->picker;
  return Self::Roster(
      host, p.key + "Roster",
      [weak]() -> Self::Options {
        const std::shared_ptr<PickerState> live = weak.lock();
        if (!live) return {};
        // Whatever selection the options carry is replaced by the choice in progress, so at most
        // one card is marked.
        Self::Options copies = live->Ask();
        for (std::optional<CaptainCard207>& copy : copies)
          if (copy) copy->Selected = live->working && copy->Id == *live->working;
        return copies;
      },
      [weak] {
        const std::shared_ptr<PickerState> live = weak.lock();
        return live && live->Current();
      },
      [weak](const std::string& id) {
        const std::shared_ptr<PickerState> live = weak.lock();
        if (!live) return;
        // No check for a closed picker is needed here: the roster tests Current first, and that
        // includes it.
        live->working = id;
        live->refresh();
      },
      p.english, p.scale, nullptr);
}

// The confirm button's caption for the choice in progress.
std::string PickerConfirmCaption(const PickerState& state) {
  const Self::Picker& picker = state.picker;
  const bool english = picker.english;
  if (state.working) {
    // An empty answer from the callback, like a missing callback, falls back to the general
    // caption.
    std::optional<std::string> custom;
    if (picker.actionTitle) custom = picker.actionTitle(*state.working);
    return custom ? *custom : Self::L(english, "Seçimi kullan", "Use selection");
  }
  return picker.allowNone ? Self::L(english, "Kaptansız kullan", "Use without captain")
                          : Self::L(english, "Kaptan seç", "Select captain");
}

// Asks the options once and lets the preview and the grid read that snapshot, so the parts agree
// within one pass.
void RefreshPicker(PickerState& live) {
  if (!Live(live.host)) return;
  const Self::Picker& picker = live.picker;
  const bool english = picker.english;
  const bool current = live.Current();
  const Self::Options asked = live.Ask();
  const std::vector<CaptainCard207> now = Distinct(asked);
  // These point at locals of this call. Forget is declared after the lists and is therefore
  // destroyed before them, so the pointers are cleared while the lists still exist.
  live.asked = &asked;
  live.distinct = &now;
  // Cleared however the refresh ends, so that no later call reads a list gone with it.
  struct Forget {
    PickerState& state;
    ~Forget() {
      state.asked = nullptr;
      state.distinct = nullptr;
    }
  } forget{live};
  // A choice that has vanished or become unavailable is not dropped; it disables confirm and
  // changes the message, and the user decides what follows.
  const CaptainCard207* chosen = live.working ? FirstWith(now, *live.working) : nullptr;
  const bool chosenOk = chosen && chosen->Available;
  if (Button* confirm = live.confirm.Get())
    confirm->SetInteractable(current && (chosenOk || (!live.working && picker.allowNone)));
  // Without a callback Cancel only undoes a choice in progress, so it waits for one.
  if (Button* cancel = live.cancel.Get())
    cancel->SetInteractable(!live.closed && (live.picker.cancel || live.working != live.picker.initial));
  if (Button* none = live.none.Get()) none->SetInteractable(current);
  std::vector<std::string> preview;
  if (live.working) {
    std::optional<std::vector<std::string>> formation;
    if (picker.previewFormation) formation = picker.previewFormation(*live.working);
    // Without a formation from the caller, the chosen captain alone stands in slot 0.
    preview = formation ? *formation : std::vector<std::string>{*live.working};
  }
  if (live.preview) live.preview(preview, -1);
  if (Text* message = live.message.Get()) {
    if (!current)
      message->SetText(Self::L(english, "Güncel kaydı veya bağlantıyı bekle.", "Wait for current data or connection."));
    else if (!live.working || chosenOk)
      message->SetText(Self::L(english, "Seçimini onayla veya vazgeç.", "Confirm or cancel your selection."));
    else
      message->SetText(Self::L(english, "Seçim değişti; tekrar kontrol et.", "Selection changed; check again."));
  }
  if (Button* confirm = live.confirm.Get())
    if (Text* text = CaptionOf(*confirm)) text->SetText(PickerConfirmCaption(live));
  // Has to run before this function returns, while the snapshot is still set; the roster then
  // takes its records from it.
  if (live.grid) live.grid();
}

}  // namespace

CaptainSelectionCards207::Refresh CaptainSelectionCards207::Choose(RectTransform& parent, Picker picker) {
  const float scale = picker.scale;
  // The key is read here because the picker is moved into the state below; from then on its fields
  // are read through the state.
  RectTransform& host = UiBuilder::Create(picker.key, parent);
  UiBuilder::VerticalGroup(host.GetGameObject(), 6 * scale, {});
  auto state = std::make_shared<PickerState>();
  state->picker = std::move(picker);
  state->host = &host.GetGameObject();
  state->working = state->picker.initial;
  std::weak_ptr<PickerState> weak = state;

  // The vertical group stacks children in the order they are created, so the order of these calls
  // is the layout from top to bottom.
  Text& title = Copy(host, "Title", 14, scale);
  title.SetText(state->picker.title);
  UiBuilder::FixedHeight(title.GetGameObject(), 30 * scale);
  state->preview = PickerPreview(host, weak);
  Text& message = Copy(host, "Message", 12, scale);
  UiBuilder::FixedHeight(message.GetGameObject(), 34 * scale);
  state->message = &message;
  PickerActions(host, state);
  if (state->picker.allowNone) PickerNone(host, state);
  state->grid = PickerGrid(host, weak);

  // Weak because the state stores this closure itself; a strong pointer would form a cycle and the
  // state would not be freed.
  state->refresh = [weak] {
    if (const std::shared_ptr<PickerState> live = weak.lock()) RefreshPicker(*live);
  };
  // Comes after every part exists: it writes the first message and confirm caption and sets which
  // buttons can be pressed.
  state->refresh();
  // The picker's buttons own its state (it must work even when the caller drops the refresh); what
  // the state itself holds refers back to it weakly, so the last button gone frees it.
  return [state] { state->refresh(); };
}

}  // namespace QuarnHalvane::UI
