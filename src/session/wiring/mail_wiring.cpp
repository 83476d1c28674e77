#include "session/wiring/mail_wiring.h"

#include <memory>

#include "core/save/game_save_data.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

void MailWiring::RestoreMailbox(SessionServices& s, const GameSaveData& data) {
  s.mail = std::make_unique<MailboxSaveData>(data.Mail);
  s.mail->Restore();
}

void MailWiring::StartMailbox(SessionServices& s) { s.mail = std::make_unique<MailboxSaveData>(); }

void MailWiring::SaveMailbox(SessionServices& s, GameSaveData& data) { data.Mail = *s.mail; }

}  // namespace QuarnHalvane::Session
