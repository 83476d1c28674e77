#pragma once

// The mini-game records live with the save records, below the server view that carries them;
// the rules here name them as their own.
#include "core/save/mini_account.h"
#include "core/save/mini_cosmetics.h"
#include "core/save/mini_run.h"
#include "core/save/mini_state.h"

namespace QuarnHalvane::Live {

using Core::MiniAccount;
using Core::MiniBody;
using Core::MiniBodyKind;
using Core::MiniCosmetics;
using Core::MiniEnd;
using Core::MiniInput;
using Core::MiniKind;
using Core::MiniKindName;
using Core::MiniRun;
using Core::MiniState;

}  // namespace QuarnHalvane::Live
