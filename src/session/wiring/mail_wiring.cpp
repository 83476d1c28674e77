/*
 * Creates the mailbox and moves its state between the live service and the save's Mail section;
 * the other three steps dereference the mailbox, so BuildMailbox has to run before them.
 */
#include "session/wiring/mail_wiring.h"

#include <memory>

#include "core/save/game_save_data.h"
#include "mail/mailbox_service.h"
#include "session/session_services.h"
#include "session/session_vocabulary.h"

namespace QuarnHalvane::Session {

void MailWiring::BuildMailbox(SessionServices& s, const GameSaveData*) {
  s.mail = std::make_unique<Mail::MailboxService>();
}

void MailWiring::RestoreMailbox(SessionServices& s, const GameSaveData& data) { s.mail->LoadFrom(&data.Mail); }

void MailWiring::StartMailbox(SessionServices& s) { s.mail->StartNew(); }

void MailWiring::SaveMailbox(SessionServices& s, GameSaveData& data) { data.Mail = s.mail->Capture(); }

}  // namespace QuarnHalvane::Session
