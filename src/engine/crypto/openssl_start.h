#pragma once

namespace Engine {

// Starts OpenSSL for the hashing and random bytes the game takes from it, once, before either
// is first used: without reading the system's OpenSSL configuration or loading its error texts,
// which the game never uses and which otherwise stay in memory for the whole run.
void StartOpenSsl();

}  // namespace Engine
