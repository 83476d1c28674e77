#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

namespace QuarnHalvane::Account {

// What the phone side raises from a call; never escapes the chat's wrappers.
class ChatBridgeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ChatReply {
  std::string status;
  std::string text;
};

// The listener handed to the phone with one compose dialog or one translation. The phone calls
// complete on a thread of its own; the routine that made the callback takes the replies off on
// the main thread, first in, first out.
class ChatCallback {
 public:
  // Any thread.
  void complete(std::string status, std::string text) {
    std::lock_guard lock(mutex);
    replies.push_back({std::move(status), std::move(text)});
  }

  // Main thread: the oldest reply, or none.
  std::optional<ChatReply> TryTake() {
    std::lock_guard lock(mutex);
    if (replies.empty()) return std::nullopt;
    ChatReply reply = std::move(replies.front());
    replies.pop_front();
    return reply;
  }

 private:
  std::mutex mutex;
  std::deque<ChatReply> replies;
};

// The window facts the on-screen keyboard is measured from.
struct ChatKeyboardWindow {
  int sdkInt = 0;
  // From SDK 30: the root window insets, when they exist, for the input-method type.
  bool insetsExist = false;
  bool imeVisible = false;
  float imeBottom = 0;
  // Below SDK 30: the bottom of the window's visible display frame, in screen pixels.
  float visibleFrameBottom = 0;
};

// The phone's chat component: native text drawing, the compose dialog, on-device translation
// and the window facts for the keyboard. Every call but Supported may raise ChatBridgeError
// where the phone side would raise. Main thread only, apart from the callbacks' complete.
class ChatBridge {
 public:
  virtual ~ChatBridge() = default;

  virtual bool Supported() const = 0;
  // "render": an encoded picture (PNG) of the text laid out in lines of at most `width`
  // pixels; `color` packs alpha, red, green and blue from the high byte down.
  virtual std::string Render(const std::string& text, int width, float fontSize, int32_t color, int alignment) = 0;
  // "compose": opens the dialog; the listener later gets exactly one reply.
  virtual void Compose(const std::string& draft, const std::string& hint, const std::string& doneCaption,
                       const std::string& cancelCaption, std::shared_ptr<ChatCallback> listener) = 0;
  // "cancelComposer": closes the dialog if it is still open.
  virtual void CancelComposer() = 0;
  // "translate": later one reply ("ok", "wifi", "error" or another status).
  virtual void Translate(const std::string& requestId, const std::string& text, const std::string& target, bool mobile,
                         std::shared_ptr<ChatCallback> listener) = 0;
  // "cancel": stops the translation with that id if it still runs.
  virtual void Cancel(const std::string& requestId) = 0;
  virtual ChatKeyboardWindow KeyboardWindow() = 0;
};

// The desktop has no phone component: the chat keeps engine text, edits its input field
// directly and skips translation.
class DesktopChatBridge final : public ChatBridge {
 public:
  bool Supported() const override { return false; }
  std::string Render(const std::string&, int, float, int32_t, int) override { return {}; }
  void Compose(const std::string&, const std::string&, const std::string&, const std::string&,
               std::shared_ptr<ChatCallback>) override {}
  void CancelComposer() override {}
  void Translate(const std::string&, const std::string&, const std::string&, bool,
                 std::shared_ptr<ChatCallback>) override {}
  void Cancel(const std::string&) override {}
  ChatKeyboardWindow KeyboardWindow() override { throw ChatBridgeError("no phone window on the desktop"); }
};

}  // namespace QuarnHalvane::Account
