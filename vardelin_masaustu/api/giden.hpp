// The outbox's rules: a message that waits to be sent, in what state, what a
// failed send makes of it, and its form in the store. Pure rules without
// threads or a display; the mailbox page sends the messages.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/api/ekler.hpp"
#include "vardelin_masaustu/json.hpp"
#include "vardelin_masaustu/store/taslak.hpp"

namespace vardelin::api {

enum class GidenDurumu {
  bekliyor,  // goes when the service answers, in order
  belirsiz,  // its request went out whole and no answer came: it may have gone; never sent again by itself
  hata,      // the service refused it or it could not be sent; waits for the user
};

struct Giden {
  store::YazTaslagi ileti;  // the compose dialog's fields, as written
  GidenDurumu durum = GidenDurumu::bekliyor;
  std::string hata;  // why it did not go (belirsiz, hata)
  // The file each of ileti.ekler named when it was put in the outbox; sent
  // only while each still names it. Empty for a record of an older version.
  std::vector<EkKimligi> ek_kimlikleri;
};

// Whether a send that failed so goes to the outbox instead of leaving the
// dialog open: no connection, and the request had not gone out whole, so
// the service cannot have it.
bool giden_kutusuna(const Hata& h);

// What a failed send from the outbox makes of the message.
GidenDurumu gonderim_sonrasi(const Hata& h);

// The row's second line: what becomes of it ("Gönderilmeyi bekliyor",
// "Gönderilmiş olabilir", or the reason it did not go).
std::string giden_durum_yazisi(const Giden& g);

inline constexpr const char* GONDERILMIS_OLABILIR = "Gönderilmiş olabilir";
inline constexpr const char* GONDERILMEYI_BEKLIYOR = "Gönderilmeyi bekliyor";

// The store's form ({"ileti": {...}, "durum", "hata", "ek_kimlikleri"}) and
// back; a record that is not one reads as nothing, an identity that cannot
// be read as one that names no file (the attachment is refused).
Json giden_json(const Giden& g);
std::optional<Giden> giden_oku(const Json& j);

}  // namespace vardelin::api
