/*
 * Measures SHA-256 on one megabyte, hashed in one call and again in 4 KiB pieces, and the cost of
 * a hex digest of a short text. The two large runs report bytes processed, so their rates can be
 * compared directly.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/crypto/sha256.h"

namespace {

// A world document is hashed whole on every verified reply; 1 MB is a large world.
void BM_Sha256OneMegabyte(benchmark::State& state) {
  const std::string input(1 << 20, 'q');
  for (auto _ : state) {
    Engine::Sha256Digest digest = Engine::Sha256::Hash(input);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
}
BENCHMARK(BM_Sha256OneMegabyte);

// 256 updates of 4,096 bytes make 1,048,576, the same length as the one-call input. One hasher
// serves all iterations, with no reset between Finish and the next Update.
void BM_Sha256IncrementalOneMegabyte(benchmark::State& state) {
  const std::string chunk(4096, 'q');
  Engine::Sha256Hasher hasher;
  for (auto _ : state) {
    for (int i = 0; i < 256; ++i) hasher.Update(chunk);
    Engine::Sha256Digest digest = hasher.Finish();
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 256 * 4096);
}
BENCHMARK(BM_Sha256IncrementalOneMegabyte);

// The text is 38 bytes long, so with its padding it fits a single 64-byte block.
void BM_Sha256HexUpperSmall(benchmark::State& state) {
  const std::string input = "{\"a\":{\"y\":2.50,\"x\":\"q\"},\"b\":1,\"c\":3.0}";
  for (auto _ : state) benchmark::DoNotOptimize(Engine::Sha256::HexUpper(input));
}
BENCHMARK(BM_Sha256HexUpperSmall);

}  // namespace
