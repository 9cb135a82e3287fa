// Control of a running vardelin-sunucu through its standard input, for tests
// that run the service as a program of its own (the journeys through the
// accessibility tree): one command per line in, one JSON line out.
#pragma once

#include <csignal>
#include <string>

#include "tools/sunucu/sunucu.hpp"

namespace vardelin::sunucu {

// Answers one command line. Commands:
//   istekler                  every request so far: [{"yontem", "hedef", "govde"}]
//   istekleri-sil             forgets them
//   kutu EPOSTA               that account's folders
//   yeni-posta EPOSTA JSON    new mail in its inbox; answers the id
//   yenileme EPOSTA           {"token": a refresh token of a new session}
//   yarim-kalanlar            how many requests were cut off before their body ended
//   bekleyenler               how many fault delays are under way
//   gecikme MS | gec-gonder MS | takil | sifirla [MS] | yetkisiz N | json-olmayan
//   yavas-oku MS | yarida-dur MS | isleyip-sifirla
//   cevap STATUS BODY         the next request's fault, as the library's calls
//   arizalari-sil             drops the faults still queued
//   birak                     ends the delays under way at once
// Success answers {"tamam": VALUE}, a bad command {"hata": TEXT}.
std::string denetim_komutu(Sunucu& s, const std::string& satir);

// Reads commands from standard input until it ends or one of `sinyaller`
// (blocked by the caller) arrives.
void denetim_dongusu(Sunucu& s, const sigset_t& sinyaller);

}  // namespace vardelin::sunucu
