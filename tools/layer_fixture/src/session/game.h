/*
 * Brings in economy/bank.h, through which game.cpp reaches Balance().
 */
#pragma once

#include "economy/bank.h"

namespace QuarnHalvane::Session {
int Score();
}
