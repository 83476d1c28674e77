#pragma once

#include "core/item_economy_refusal.h"

namespace QuarnHalvane::Economy {

// The item economy's refusal; the alliance fund's rules below the economy throw it too.
using ItemEconomyRefusal = Core::ItemEconomyRefusal;

}  // namespace QuarnHalvane::Economy
