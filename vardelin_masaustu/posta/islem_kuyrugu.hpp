// The mailbox's actions on messages as they wait for the service: what each
// one changed on screen (to put it back on undo or on a failure), the one
// the toast can still take back, and the queue that sends them in order.
#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "vardelin_masaustu/api/islem_kurallari.hpp"
#include "vardelin_masaustu/posta/depo_satiri.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"

namespace vardelin::posta {

struct IslemKuyrugu {
  // What one action changed on screen.
  struct Eski {
    Kayit kayit;
    std::string alan;  // "seen" or "flagged"
    Json deger;        // its value before (null: it had none)
  };
  struct Ek {
    std::string klasor;
    std::vector<CikanSatir> kaldirilan;  // rows taken out, with their places
    std::vector<Eski> eskiler;
    std::map<std::string, std::uint64_t> tazelik;  // per id, the change laid over listings
    std::string yazi;                              // the toast once it is done (none for a held one)
    bool acikti = false;                           // the open message was among them
    std::string konu;                              // the subject of its one message, as shown
    // Its row in the store's queue, known once the store has written it
    // (0: not kept). Waited for only off the interface thread.
    DepoSatiri depo_sirasi;
  };

  api::IslemKuyrugu kuyruk;
  std::map<std::uint64_t, Ek> ekler;
  std::uint64_t tutulan = 0;  // the action the toast can take back
  gobj::Ref<AdwToast> toast;
  // A request got no answer: the queue waits until the service answers again.
  bool agsiz = false;
};

// Makes `islem` on screen at once and queues its request; with `tut` the
// request waits for the toast that offers to take it back.
void islem_yap(PostaSayfasi* s, api::Islem islem, bool tut);
// "Geri al": the held action is taken back and its rows return to their
// places; the answer names them (the page selects them again, _geri_al).
struct GeriAlinan {
  std::vector<Kayit> satirlar;  // back in the list
  std::size_t ilk_yer = 0;      // the place of the first
  bool acikti = false;          // the open message was among them
};
GeriAlinan geri_al(PostaSayfasi* s);
// Lets the held action go (a folder switch): its request goes now.
void islemleri_birak(PostaSayfasi* s);
// Ctrl+Z while the toast shows.
void geri_al_baglan(PostaSayfasi* s);
// The service answers again (the page says so, _hizmete_gonder): the
// actions that waited go, in order.
void islemleri_surdur(PostaSayfasi* s);
// The actions the store kept from an earlier run (quit, crash or kill before
// they went) are made on screen again and queued, in their order.
void islemleri_geri_yukle(PostaSayfasi* s);

}  // namespace vardelin::posta
