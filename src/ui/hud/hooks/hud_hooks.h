#pragma once

#include "ui/hud/hooks/alliance_economy_hooks.h"
#include "ui/hud/hooks/build_hooks.h"
#include "ui/hud/hooks/building_hooks.h"
#include "ui/hud/hooks/building_route_hooks.h"
#include "ui/hud/hooks/drawer_hooks.h"
#include "ui/hud/hooks/frame_hooks.h"
#include "ui/hud/hooks/frontier_hooks.h"
#include "ui/hud/hooks/guide_hooks.h"
#include "ui/hud/hooks/hub_hooks.h"
#include "ui/hud/hooks/item_hooks.h"
#include "ui/hud/hooks/legacy_panel_hooks.h"
#include "ui/hud/hooks/mail_hooks.h"
#include "ui/hud/hooks/menu_hooks.h"
#include "ui/hud/hooks/poll_hooks.h"
#include "ui/hud/hooks/quest_hooks.h"
#include "ui/hud/hooks/refresh_hooks.h"
#include "ui/hud/hooks/reopen_hooks.h"
#include "ui/hud/hooks/shared_world_hooks.h"
#include "ui/hud/hooks/sheet_host_hooks.h"

namespace QuarnHalvane::UI {

// The calls the HUD makes into features that are built elsewhere (guidance, chat, the world
// screens, the drawer, mini-games, the committee screens, the screens of other families). Each
// is a named slot that the feature fills when it joins the HUD; an empty slot does nothing (a
// query answers false, none or empty). The callers run every one through HudContext::Call, so
// one that throws is logged and the frame goes on. The slots are grouped by who calls them, one
// struct of its own header each, so that a feature includes the groups it fills or calls.
struct HudHooks : FrameHooks,
                  BuildHooks,
                  RefreshHooks,
                  SheetHostHooks,
                  ReopenHooks,
                  PollHooks,
                  AllianceEconomyHooks,
                  BuildingHooks,
                  BuildingRouteHooks,
                  LegacyPanelHooks,
                  GuideHooks,
                  MenuHooks,
                  HubHooks,
                  DrawerHooks,
                  QuestHooks,
                  SharedWorldHooks,
                  MailHooks,
                  ItemHooks,
                  FrontierHooks {};

}  // namespace QuarnHalvane::UI
