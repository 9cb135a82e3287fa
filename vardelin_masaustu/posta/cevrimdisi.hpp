// The mailbox shown from the local store while the service does not answer:
// a page built from what the store kept, the banner that says so with its
// "Tekrar dene", the retrying, and the return to the service.
#pragma once

#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/app/kayitli_kutu.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/posta/posta_sayfasi.hpp"

namespace vardelin::posta {

// The page was built from the store (posta_sayfasi_kayittan): it asks the
// service nothing until the resume's outcome comes (surduruldu,
// surdurulemedi) or baglanmayi_dene.
void oturum_beklenir(PostaSayfasi* s);

// The session answered with account record `ben`: the banner goes and the
// page refreshes as the periodic refresh does. `ilk`: the page was built from
// the store and has not asked for its counters and settings yet.
void surduruldu(const gobj::ZayifRef<PostaSayfasi>& sayfa, Json ben, bool ilk);
// The resume failed: a refusal ends the session; otherwise the banner.
void surdurulemedi(const gobj::ZayifRef<PostaSayfasi>& sayfa, const api::Hata& h);
// One attempt to reach the service with the kept session now.
void baglanmayi_dene(PostaSayfasi* s);

// The service does not answer (at the start: no connection, no answer, a
// 5xx or a 429; later: no connection or no answer): the banner shows with
// its "Tekrar dene" and the page keeps what it shows. Until the session has
// answered once, the page tries again by itself, sooner and then less often
// down to once a minute; afterwards the periodic refresh is the retry.
// Answers whether it did (the page has a store).
bool cevrimdisi_ol(PostaSayfasi* s, const api::Hata& h);
// An answer came while the banner was up: the session is resumed, or the
// banner goes and the counters follow.
void _cevap_geldi(PostaSayfasi* s);
// Whether the banner is up.
bool cevrimdisi(PostaSayfasi* s);
// An action that needs the service, while offline: a toast says so and the
// answer is true (the action is not sent).
bool hizmet_gerekli(PostaSayfasi* s);

// The banner's texts.
inline constexpr const char* CEVRIMDISI_YAZISI = "Çevrimdışısın; kayıtlı iletilerin gösteriliyor.";
inline constexpr const char* HIZMET_GEREKLI_YAZISI = "Çevrimdışısın; bu işlem için bağlantı gerekiyor.";

// The banner widget, for the tests.
AdwBanner* _cevrimdisi_bandi(PostaSayfasi* s);
// Puts the banner in the list pane `panel`, under its header bar and search
// bar: the message list keeps its rows where they are on screen as the
// banner comes and goes (the list scrolls by the banner's height).
void _cevrimdisi_bandini_koy(PostaSayfasi* s, AdwToolbarView* panel);

}  // namespace vardelin::posta
