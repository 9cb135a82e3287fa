// Actions on messages that wait to be sent: what one action is, the request
// it makes, and the rules of the queue that holds them (their order, the
// merge of a later flag with an earlier one, what undo takes back). Pure
// rules without threads or a display; the mailbox page sends them.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vardelin_masaustu/json.hpp"

namespace vardelin::api {

class Api;

enum class IslemTuru { sil, arsivle, okundu, okunmadi, yildizla, yildiz_kaldir };

// One action on messages of one folder: one request with all their ids.
struct Islem {
  IslemTuru tur = IslemTuru::okundu;
  std::string klasor;
  std::vector<Json> kimlikler;  // as received, each once
};

// Whether the action takes its messages out of the folder (delete, archive).
bool kaldirir(IslemTuru tur);

// The action's one request (bulk-delete, bulk-archive, bulk-read or star).
void gonder(Api& a, const Islem& islem);

// The toast shown once the action is made: "İleti arşivlendi.", "3 ileti
// çöp kutusuna taşındı."; in the trash a delete is for good: "İleti silindi.".
std::string islem_yazisi(const Islem& islem);

// The toast of an action the service refused: it names the message (its
// subject `konu` as shown, shortened when long) or, for several, their
// number, then the service's reason: "“Toplantı” arşivlenemedi: Bu işlem
// için iznin yok.".
std::string islem_reddi_yazisi(const Islem& islem, std::string_view konu, std::string_view neden);

// How an action changes the counters the folder pane shows, from the
// summaries it acts on as they were before it: the inbox's unread messages
// (only an action in "INBOX" is known to touch them) and the starred ones
// (the starred view covers every folder but "Trash"; an archived message
// stays starred). Until the service's statistics count the action, the
// counters shown are the last ones plus this, so they follow the list.
struct SayacFarki {
  long long okunmamis = 0;
  long long yildizli = 0;
  bool operator==(const SayacFarki&) const = default;
};
SayacFarki sayac_farki(IslemTuru tur, std::string_view klasor, const std::vector<const Json*>& onceki);

// An action as a JSON object ({"tur", "klasor", "kimlikler"}) and back; a
// record that is not such an object reads as nothing.
Json islem_json(const Islem& islem);
std::optional<Islem> islem_oku(const Json& j);

class IslemKuyrugu {
 public:
  enum class Asama {
    tutuluyor,  // held for undo: not sent yet
    hazir,      // waits its turn
    yolda,      // its request is under way
  };
  struct Bekleyen {
    std::uint64_t sira;
    Islem islem;
    Asama asama;
  };

  // Adds an action at the end and returns its number. Every action held
  // before it is let go first: acting again on the list ends the chance to
  // undo the one before. With `tut` it is held itself until let go.
  // A read mark or a star says the state the user wants now, so its ids
  // leave every earlier action of the same folder and the same flag that has
  // not gone yet (read and unread, star and unstar); an action left without
  // ids goes.
  std::uint64_t ekle(Islem islem, bool tut = false);

  // Takes back a held action: true when it was still held (nothing was sent
  // and nothing will be), false when it was let go already.
  bool geri_al(std::uint64_t sira);
  // Lets every held action go.
  void birak();

  // The next request to send: the first action when it is ready and none is
  // under way, so that the service gets them one at a time, in order. It is
  // then under way.
  std::optional<Bekleyen> siradaki();
  // The action under way is done with (answered, or refused): it leaves.
  void bitti(std::uint64_t sira);
  // Its request got no answer: it waits again, first in line.
  void tekrar(std::uint64_t sira);

  const std::deque<Bekleyen>& hepsi() const { return kuyruk_; }
  bool bos() const { return kuyruk_.empty(); }
  bool tutulan_var() const;

 private:
  std::deque<Bekleyen> kuyruk_;
  std::uint64_t son_ = 0;
};

}  // namespace vardelin::api
