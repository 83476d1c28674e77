#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/chat/chat_bridge.h"

namespace QuarnHalvane::Testing {

// The phone's chat component as tests drive it: it draws PNG pictures of a chosen height in the
// given colour, records every call, raises where the phone would when told to, and answers a
// dialog or translation from a thread of its own.
class FakeChatBridge final : public Account::ChatBridge {
 public:
  struct RenderCall {
    std::string text;
    int width = 0;
    float fontSize = 0;
    int32_t color = 0;
    int alignment = 0;
  };
  struct ComposeCall {
    std::string draft, hint, doneCaption, cancelCaption;
  };
  struct TranslateCall {
    std::string requestId, text, target;
    bool mobile = false;
  };

  bool supported = true;
  // The drawn picture's height for a call; by default one line of 1.25 × the font size.
  std::function<int(const RenderCall&)> pictureHeight;
  bool raiseOnRender = false;
  bool renderUndecodable = false;
  bool raiseOnCompose = false;
  bool raiseOnCancelComposer = false;
  bool raiseOnTranslate = false;
  bool raiseOnCancel = false;
  bool raiseOnKeyboard = false;
  Account::ChatKeyboardWindow keyboard;

  std::vector<RenderCall> renders;
  std::vector<ComposeCall> composes;
  int cancelComposerCalls = 0;
  std::vector<TranslateCall> translations;
  std::vector<std::string> cancels;

  bool Supported() const override { return supported; }
  std::string Render(const std::string& text, int width, float fontSize, int32_t color, int alignment) override;
  void Compose(const std::string& draft, const std::string& hint, const std::string& doneCaption,
               const std::string& cancelCaption, std::shared_ptr<Account::ChatCallback> listener) override;
  void CancelComposer() override;
  void Translate(const std::string& requestId, const std::string& text, const std::string& target, bool mobile,
                 std::shared_ptr<Account::ChatCallback> listener) override;
  void Cancel(const std::string& requestId) override;
  Account::ChatKeyboardWindow KeyboardWindow() override;

  // Calls "complete" on the newest listener from another thread, and waits for that thread.
  void ReplyFromThread(const std::string& status, const std::string& text);
  // The listener of the newest dialog or translation.
  std::shared_ptr<Account::ChatCallback> LastListener() const { return listener; }

  // A PNG of width × height pixels, all of one ARGB colour.
  static std::string EncodePng(int width, int height, int32_t argb);

 private:
  std::shared_ptr<Account::ChatCallback> listener;
};

}  // namespace QuarnHalvane::Testing
