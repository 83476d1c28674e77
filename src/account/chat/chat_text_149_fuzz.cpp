// Any bytes: the text rules never crash, the filter keeps the length in UTF-16 units and gives
// well-formed text, and a preview never has more elements than asked for (plus the ellipsis).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "account/chat/chat_text_149.h"
#include "account/chat/chat_word_patterns.h"
#include "engine/text/utf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using QuarnHalvane::Account::ChatText149;
  using QuarnHalvane::Account::ChatWordPatterns;
  static const ChatWordPatterns patterns({"blorf", "kranzi", "vip tok"}, "cuv");
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const bool valid = ChatText149::Valid(text);
  if (valid && (!Engine::IsValidUtf8(text) || ChatText149::Elements(text).size() > ChatText149::MaxElements))
    std::abort();

  const std::string shown = ChatText149::Filter(text, patterns);
  if (!Engine::IsValidUtf8(shown)) std::abort();
  if (shown != "***" && Engine::Utf8ToUtf16(shown).size() != Engine::Utf8ToUtf16(text).size()) std::abort();

  const int max = size == 0 ? 0 : data[0] % 8;
  const std::string preview = ChatText149::Preview(text, max);
  if (!Engine::IsValidUtf8(preview)) std::abort();
  const size_t elements = ChatText149::Elements(preview).size();
  if (elements > static_cast<size_t>(max) + 1) std::abort();
  return 0;
}
