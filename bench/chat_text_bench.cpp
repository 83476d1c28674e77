// The chat's text rules: the word filter runs for every shown message, preview and translation;
// the sending check for every typed message.
#include <benchmark/benchmark.h>

#include <string>

#include "account/chat/chat_text_149.h"
#include "account/chat/chat_word_patterns.h"

namespace {

using QuarnHalvane::Account::ChatText149;

// 240 characters of ordinary chat with Turkish letters, an emoji and two masked words.
std::string Message() {
  std::string text;
  const std::string piece = "Merhaba komutan, \u00FCss\u00FC g\u00FC\u00E7lendir! sh.1.t \U0001F680 ";
  while (ChatText149::Elements(text + piece).size() <= 240) text += piece;
  while (ChatText149::Elements(text).size() < 240) text += "a";
  return text;
}

void BM_ChatFilter240(benchmark::State& state) {
  const std::string text = Message();
  ChatText149::Filter(text);  // the expressions are built once, on first use
  for (auto _ : state) benchmark::DoNotOptimize(ChatText149::Filter(text));
}
BENCHMARK(BM_ChatFilter240)->Unit(benchmark::kMicrosecond);

// Every character decomposed: the filter's slowest folding.
void BM_ChatFilterAccented240(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "\u015F\u00E7\u00F6\u011F";
  ChatText149::Filter(text);
  for (auto _ : state) benchmark::DoNotOptimize(ChatText149::Filter(text));
}
BENCHMARK(BM_ChatFilterAccented240)->Unit(benchmark::kMicrosecond);

void BM_ChatValidLetters8192(benchmark::State& state) {
  const std::string text(8192, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(ChatText149::Valid(text));
}
BENCHMARK(BM_ChatValidLetters8192)->Unit(benchmark::kMicrosecond);

// One element of 8,192 units: nothing stops the scan or the walk early.
void BM_ChatValidJoined8192(benchmark::State& state) {
  std::string text;
  for (int units = 0; units + 3 <= 8192; units += 3) text += "\U0001F468\u200D";
  for (auto _ : state) benchmark::DoNotOptimize(ChatText149::Valid(text));
}
BENCHMARK(BM_ChatValidJoined8192)->Unit(benchmark::kMicrosecond);

}  // namespace
