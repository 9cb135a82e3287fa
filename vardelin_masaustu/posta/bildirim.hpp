// Desktop notifications whose body reads as written on every server: the
// body is escaped for a server that announces body markup and sent as it is
// to one that does not. What the server announces is asked of it over the
// application's bus connection, never waited for on the interface thread.
#pragma once

#include <gio/gio.h>

#include <optional>
#include <string>

namespace vardelin::posta {

// Asks the notification server what it supports, when no question is on
// its way; the answer serves the notifications that follow. Called as a
// listing arrives, so that a server that changed is asked again.
void bildirim_yeteneklerini_sor(GApplication* uyg);

// Sets `n`'s body from the plain text `duz` in the form the server reads
// as written, and sends it as `kimlik`. While the server has not answered
// yet, the notification waits for the answer (a newer one replaces it).
void bildirim_gonder(GApplication* uyg, const char* kimlik, GNotification* n, const std::string& duz);

// The new-mail notification's id: one at a time, a newer one replaces it.
inline constexpr const char* YENI_POSTA_BILDIRIMI = "yeni-posta";

// The target of a click on the new-mail notification: the account it was
// about (its store key) and the message's id, as "(ss)". A click that comes
// after another account signed in opens nothing of that account's.
GVariant* ileti_hedefi(const std::string& hesap, const std::string& kimlik);
struct IletiHedefi {
  std::string hesap, kimlik;
};
std::optional<IletiHedefi> ileti_hedefi_oku(GVariant* hedef);

// Takes the new-mail notification back from the desktop (sign-out, a
// session that ended), with any still waiting for the server's answer: it
// spoke of mail of an account no longer signed in.
void yeni_posta_bildirimini_cek(GApplication* uyg);

}  // namespace vardelin::posta
