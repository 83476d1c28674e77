/*
 * Stands in for the phone's chat component. Calls that draw, compose, translate or cancel are
 * recorded first and only then raise if their flag is set, so a test can also see the failed
 * attempts. Pictures are built byte by byte as real PNG data, without an image library. Compose
 * and Translate share one listener slot, which ReplyFromThread later answers, so a reply goes to
 * whichever of the two last succeeded.
 */
#include "testing/fake_chat_bridge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>

namespace QuarnHalvane::Testing {
namespace {

uint32_t Crc32(const std::string& bytes, size_t from) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> made{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      made[n] = c;
    }
    return made;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = from; i < bytes.size(); ++i) crc = table[(crc ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Most significant byte first, as PNG and the zlib checksum need: 13 becomes 00 00 00 0D.
void Put32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void Chunk(std::string& png, const char* type, const std::string& data) {
  Put32(png, static_cast<uint32_t>(data.size()));
  // Taken after the length is written, because a chunk's CRC covers its type and data but not its
  // length.
  const size_t start = png.size();
  png += type;
  png += data;
  Put32(png, Crc32(png, start));
}

}  // namespace

std::string FakeChatBridge::EncodePng(int width, int height, int32_t argb) {
  const uint32_t colour = static_cast<uint32_t>(argb);
  std::string raw;
  for (int row = 0; row < height; ++row) {
    raw += '\0';  // no filter
    for (int x = 0; x < width; ++x) {
      // ARGB is reordered to RGBA: 0x80FF0000 is written as FF 00 00 80.
      raw += static_cast<char>((colour >> 16) & 0xFF);
      raw += static_cast<char>((colour >> 8) & 0xFF);
      raw += static_cast<char>(colour & 0xFF);
      raw += static_cast<char>((colour >> 24) & 0xFF);
    }
  }
  // zlib stream of stored blocks.
  std::string zlib = "\x78\x01";
  // A stored block holds at most 65535 bytes, so a 200 × 100 picture (80100 raw bytes) takes
  // blocks of 65535 and 14565. The pos == 0 test lets empty data still get its one final block.
  for (size_t pos = 0; pos < raw.size() || pos == 0;) {
    const size_t length = std::min<size_t>(65535, raw.size() - pos);
    const bool last = pos + length >= raw.size();
    zlib += static_cast<char>(last ? 1 : 0);
    zlib += static_cast<char>(length & 0xFF);
    zlib += static_cast<char>(length >> 8);
    // The length is followed by its complement, both low byte first; decoders reject a block where
    // the two disagree.
    zlib += static_cast<char>(~length & 0xFF);
    zlib += static_cast<char>((~length >> 8) & 0xFF);
    zlib.append(raw, pos, length);
    pos += length;
    if (last) break;
  }
  // Adler-32 over the raw bytes, not the block headers; it closes the zlib stream.
  uint32_t a = 1, b = 0;
  for (char c : raw) {
    a = (a + static_cast<uint8_t>(c)) % 65521;
    b = (b + a) % 65521;
  }
  Put32(zlib, (b << 16) | a);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", zlib);
  Chunk(png, "IEND", "");
  return png;
}

std::string FakeChatBridge::Render(const std::string& text, int width, float fontSize, int32_t color, int alignment) {
  const RenderCall call{text, width, fontSize, color, alignment};
  renders.push_back(call);
  if (raiseOnRender) throw Account::ChatBridgeError("render failed");
  if (renderUndecodable) return "not a picture";
  // Rounded up to whole pixels: font size 18 gives 22.5, so 23 rows.
  const int height = pictureHeight ? pictureHeight(call) : static_cast<int>(std::ceil(fontSize * 1.25f));
  return EncodePng(width, height, color);
}

void FakeChatBridge::Compose(const std::string& draft, const std::string& hint, const std::string& doneCaption,
                             const std::string& cancelCaption, std::shared_ptr<Account::ChatCallback> given) {
  composes.push_back({draft, hint, doneCaption, cancelCaption});
  if (raiseOnCompose) throw Account::ChatBridgeError("compose failed");
  // Not reached when raising, so the earlier listener stays in place.
  listener = std::move(given);
}

void FakeChatBridge::CancelComposer() {
  ++cancelComposerCalls;
  if (raiseOnCancelComposer) throw Account::ChatBridgeError("cancelComposer failed");
}

void FakeChatBridge::Translate(const std::string& requestId, const std::string& text, const std::string& target,
                               bool mobile, std::shared_ptr<Account::ChatCallback> given) {
  translations.push_back({requestId, text, target, mobile});
  if (raiseOnTranslate) throw Account::ChatBridgeError("translate failed");
  listener = std::move(given);
}

void FakeChatBridge::Cancel(const std::string& requestId) {
  cancels.push_back(requestId);
  if (raiseOnCancel) throw Account::ChatBridgeError("cancel failed");
}

Account::ChatKeyboardWindow FakeChatBridge::KeyboardWindow() {
  if (raiseOnKeyboard) throw Account::ChatBridgeError("no window");
  return keyboard;
}

void FakeChatBridge::ReplyFromThread(const std::string& status, const std::string& text) {
  // The thread holds its own reference, so the listener outlives a callback that starts another
  // dialog and replaces the member.
  std::shared_ptr<Account::ChatCallback> target = listener;
  std::thread phone([target, status, text] {
    if (target) target->complete(status, text);
  });
  // The callback's effects are complete on return. The caller must hold no lock that the callback
  // takes, or this waits forever.
  phone.join();
}

}  // namespace QuarnHalvane::Testing
