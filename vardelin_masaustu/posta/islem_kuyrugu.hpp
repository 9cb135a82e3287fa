// The mailbox's actions on messages as they wait for the service: what each
// one changed on screen (to put it back on undo or on a failure), the one
// the toast can still take back, and the queue that sends them in order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "vardelin_masaustu/api/bekleyen.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"

namespace vardelin::posta {

struct IslemDurumu {
  // What one action changed on screen.
  struct Eski {
    Kayit kayit;
    std::string alan;  // "seen" or "flagged"
    Json deger;        // its value before (null: it had none)
  };
  struct Ek {
    std::string klasor;
    std::vector<std::pair<std::size_t, Kayit>> kaldirilan;  // rows taken out, with their places
    std::vector<Eski> eskiler;
    std::map<std::string, std::uint64_t> tazelik;  // per id, the change laid over listings
    std::string yazi;                              // the toast once it is done (none for a held one)
    bool acikti = false;                           // the open message was among them
  };

  api::IslemKuyrugu kuyruk;
  std::map<std::uint64_t, Ek> ekler;
  std::uint64_t tutulan = 0;  // the action the toast can take back
  gobj::Ref<AdwToast> toast;
};

// Makes `islem` on screen at once and queues its request; with `tut` the
// request waits for the toast that offers to take it back.
void islem_yap(PostaSayfasi* s, api::Islem islem, bool tut);
// "Geri al": the held action is taken back and its rows return to their places.
void geri_al(PostaSayfasi* s);
// Lets the held action go (a folder switch): its request goes now.
void islemleri_birak(PostaSayfasi* s);
// Ctrl+Z while the toast shows.
void geri_al_baglan(PostaSayfasi* s);

}  // namespace vardelin::posta
