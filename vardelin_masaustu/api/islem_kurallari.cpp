/*
 * Gives an action on messages its request, its toast texts, its effect on the counters and its
 * stored JSON, and keeps the waiting actions in a queue. An action enters through ekle, is handed
 * out by siradaki and leaves through bitti, or becomes ready again through tekrar. The queue takes
 * no lock, so its calls must come from one thread or be guarded by the caller.
 */
#include "vardelin_masaustu/api/islem_kurallari.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/api/kayit.hpp"

namespace vardelin::api {
namespace {

struct TurAdi {
  IslemTuru tur;
  const char* ad;
};
// These names are the stored form: islem_json writes them and islem_oku looks them up, so changing
// one makes records already stored read as nothing.
constexpr std::array<TurAdi, 6> TUR_ADLARI = {{{IslemTuru::sil, "sil"},
                                               {IslemTuru::arsivle, "arsivle"},
                                               {IslemTuru::okundu, "okundu"},
                                               {IslemTuru::okunmadi, "okunmadi"},
                                               {IslemTuru::yildizla, "yildizla"},
                                               {IslemTuru::yildiz_kaldir, "yildiz_kaldir"}}};

// Read marks and stars: two flags, each with its two values.
int bayrak(IslemTuru tur) {
  // Opposite actions share a number, which is how ekle knows that a later okunmadi replaces an
  // earlier okundu. 0 means no flag, and ekle then merges nothing.
  switch (tur) {
    case IslemTuru::okundu:
    case IslemTuru::okunmadi:
      return 1;
    case IslemTuru::yildizla:
    case IslemTuru::yildiz_kaldir:
      return 2;
    default:
      return 0;
  }
}

std::string adet_yazisi(std::size_t n, const char* tek, const char* cok) {
  return n <= 1 ? std::string(tek) : std::to_string(n) + " " + cok;
}

}  // namespace

bool kaldirir(IslemTuru tur) { return tur == IslemTuru::sil || tur == IslemTuru::arsivle; }

void gonder(Api& a, const Islem& i) {
  switch (i.tur) {
    case IslemTuru::sil:
      a.sil(i.klasor, i.kimlikler);
      break;
    case IslemTuru::arsivle:
      a.arsivle(i.klasor, i.kimlikler);
      break;
    case IslemTuru::okundu:
    case IslemTuru::okunmadi:
      a.okundu(i.klasor, i.kimlikler, i.tur == IslemTuru::okundu);
      break;
    case IslemTuru::yildizla:
    case IslemTuru::yildiz_kaldir:
      a.yildizlar(i.klasor, i.kimlikler, i.tur == IslemTuru::yildizla);
      break;
  }
}

std::string islem_yazisi(const Islem& i) {
  const std::size_t n = i.kimlikler.size();
  switch (i.tur) {
    case IslemTuru::sil:
      if (i.klasor == "Trash") return adet_yazisi(n, "İleti silindi.", "ileti silindi.");
      return adet_yazisi(n, "İleti çöp kutusuna taşındı.", "ileti çöp kutusuna taşındı.");
    case IslemTuru::arsivle:
      return adet_yazisi(n, "İleti arşivlendi.", "ileti arşivlendi.");
    case IslemTuru::okundu:
      return adet_yazisi(n, "Okundu olarak işaretlendi.", "ileti okundu olarak işaretlendi.");
    case IslemTuru::okunmadi:
      return adet_yazisi(n, "Okunmadı olarak işaretlendi.", "ileti okunmadı olarak işaretlendi.");
    case IslemTuru::yildizla:
      return adet_yazisi(n, "Yıldızlandı.", "ileti yıldızlandı.");
    case IslemTuru::yildiz_kaldir:
      return adet_yazisi(n, "Yıldız kaldırıldı.", "iletinin yıldızı kaldırıldı.");
  }
  return {};
}

std::string islem_reddi_yazisi(const Islem& i, std::string_view konu, std::string_view neden) {
  const std::size_t n = i.kimlikler.size();
  // A subject is cut after this many characters, at a character's start.
  constexpr std::size_t EN_COK = 40;
  std::string kisa;
  std::size_t harf = 0;
  for (std::size_t b = 0; b < konu.size(); ++b) {
    // In UTF-8 the later bytes of a character have the form 10xxxxxx and are not counted. "ş" is
    // C5 9F: C5 & C0 is C0, a start; 9F & C0 is 80, a continuation.
    const bool bas = (static_cast<unsigned char>(konu[b]) & 0xC0) != 0x80;
    // The start of the 41st character ends the loop, so 40 whole characters stay before the "…"
    // and a subject of exactly 40 is left as it is.
    if (bas && ++harf > EN_COK) {
      kisa += "…";
      break;
    }
    kisa += konu[b];
  }
  const std::string ne = n <= 1 ? "“" + kisa + "”" : std::to_string(n) + " ileti";
  std::string yazi;
  switch (i.tur) {
    case IslemTuru::sil:
      yazi = ne + (i.klasor == "Trash" ? " silinemedi" : " çöp kutusuna taşınamadı");
      break;
    case IslemTuru::arsivle:
      yazi = ne + " arşivlenemedi";
      break;
    case IslemTuru::okundu:
      yazi = ne + " okundu olarak işaretlenemedi";
      break;
    case IslemTuru::okunmadi:
      yazi = ne + " okunmadı olarak işaretlenemedi";
      break;
    case IslemTuru::yildizla:
      yazi = ne + " yıldızlanamadı";
      break;
    case IslemTuru::yildiz_kaldir:
      // This sentence needs the genitive, so it does not use `ne` for several messages:
      // "“Toplantı” iletisinin yıldızı kaldırılamadı", but "3 iletinin yıldızı kaldırılamadı".
      yazi = (n <= 1 ? ne + " iletisinin" : std::to_string(n) + " iletinin") + " yıldızı kaldırılamadı";
      break;
  }
  if (neden.empty()) return yazi + ".";
  return yazi + ": " + std::string(neden);
}

SayacFarki sayac_farki(IslemTuru tur, std::string_view klasor, const std::vector<const Json*>& onceki) {
  SayacFarki f;
  const bool gelen = klasor == "INBOX";
  for (const Json* o : onceki) {
    if (!o) continue;
    const bool okunmamis_ = okunmamis(*o), yildizli_ = yildizli(*o);
    switch (tur) {
      case IslemTuru::sil:
        if (gelen && okunmamis_) --f.okunmamis;
        // A starred message leaves the starred view when it moves to the trash; one deleted from
        // the trash was not counted there before.
        if (yildizli_ && klasor != "Trash") --f.yildizli;
        break;
      case IslemTuru::arsivle:
      // Archiving shares the rule of okundu: three INBOX messages, two of them unread, give
      // okunmamis -2 and leave yildizli at 0.
      case IslemTuru::okundu:
        if (gelen && okunmamis_) --f.okunmamis;
        break;
      case IslemTuru::okunmadi:
        // Only a real change counts; a message that was already unread adds nothing.
        if (gelen && !okunmamis_) ++f.okunmamis;
        break;
      case IslemTuru::yildizla:
        if (!yildizli_) ++f.yildizli;
        break;
      case IslemTuru::yildiz_kaldir:
        if (yildizli_) --f.yildizli;
        break;
    }
  }
  return f;
}

Json islem_json(const Islem& i) {
  Json j = Json::object();
  for (const TurAdi& t : TUR_ADLARI)
    if (t.tur == i.tur) j["tur"] = t.ad;
  j["klasor"] = i.klasor;
  j["kimlikler"] = Json::array();
  for (const Json& k : i.kimlikler) j["kimlikler"].push_back(k);
  return j;
}

std::optional<Islem> islem_oku(const Json& j) {
  if (!j.is_object()) return std::nullopt;
  const std::string ad = yazi(j, "tur");
  const auto t = std::find_if(TUR_ADLARI.begin(), TUR_ADLARI.end(), [&](const TurAdi& a) { return ad == a.ad; });
  const auto k = j.find("kimlikler");
  if (t == TUR_ADLARI.end() || k == j.end() || !k->is_array() || k->empty()) return std::nullopt;
  Islem i{t->tur, yazi(j, "klasor"), {}};
  if (i.klasor.empty()) return std::nullopt;
  // An id of another type is dropped alone; the record is given up only when no id remains.
  for (const Json& kimlik : *k)
    if (kimlik.is_string() || kimlik.is_number()) i.kimlikler.push_back(kimlik);
  if (i.kimlikler.empty()) return std::nullopt;
  return i;
}

std::uint64_t IslemKuyrugu::ekle(Islem islem, bool tut) {
  // Comes before anything else, so even an action without ids ends the chance to undo the earlier
  // ones.
  birak();
  // Each id once, in the order given.
  std::vector<Json> tekil;
  for (Json& k : islem.kimlikler)
    if (std::find(tekil.begin(), tekil.end(), k) == tekil.end()) tekil.push_back(std::move(k));
  islem.kimlikler = std::move(tekil);
  if (const int b = bayrak(islem.tur)) {
    for (Bekleyen& e : kuyruk_) {
      // An action under way keeps its ids, since its request is already made; the new flag simply
      // follows it. With okundu {1, 2} waiting in INBOX, okunmadi {2} leaves {1} in the earlier
      // action and goes behind it.
      if (e.asama == Asama::yolda || bayrak(e.islem.tur) != b || e.islem.klasor != islem.klasor) continue;
      std::erase_if(e.islem.kimlikler, [&](const Json& k) {
        return std::find(islem.kimlikler.begin(), islem.kimlikler.end(), k) != islem.kimlikler.end();
      });
    }
    std::erase_if(kuyruk_, [](const Bekleyen& e) { return e.asama != Asama::yolda && e.islem.kimlikler.empty(); });
  }
  // Numbers start at 1 and only grow, so the number of an action that has left does not name a
  // later one. An action without ids gets a number too but is not queued, and geri_al on it
  // returns false.
  const std::uint64_t sira = ++son_;
  if (islem.kimlikler.empty()) return sira;
  kuyruk_.push_back({sira, std::move(islem), tut ? Asama::tutuluyor : Asama::hazir});
  return sira;
}

bool IslemKuyrugu::geri_al(std::uint64_t sira) {
  const auto it = std::find_if(kuyruk_.begin(), kuyruk_.end(), [&](const Bekleyen& e) { return e.sira == sira; });
  if (it == kuyruk_.end() || it->asama != Asama::tutuluyor) return false;
  kuyruk_.erase(it);
  return true;
}

void IslemKuyrugu::birak() {
  for (Bekleyen& e : kuyruk_)
    if (e.asama == Asama::tutuluyor) e.asama = Asama::hazir;
}

std::optional<IslemKuyrugu::Bekleyen> IslemKuyrugu::siradaki() {
  // Only the front is looked at: while it is held or under way, everything behind it waits, which
  // keeps the order.
  if (kuyruk_.empty() || kuyruk_.front().asama != Asama::hazir) return std::nullopt;
  // Marked before the copy is returned, so ekle no longer changes its ids and another call gives
  // nothing until bitti or tekrar.
  kuyruk_.front().asama = Asama::yolda;
  return kuyruk_.front();
}

void IslemKuyrugu::bitti(std::uint64_t sira) {
  std::erase_if(kuyruk_, [&](const Bekleyen& e) { return e.sira == sira; });
}

void IslemKuyrugu::tekrar(std::uint64_t sira) {
  // Its place in the queue has not changed, so siradaki gives it again before the later ones. From
  // here on ekle may take ids out of it again.
  for (Bekleyen& e : kuyruk_)
    if (e.sira == sira && e.asama == Asama::yolda) e.asama = Asama::hazir;
}

bool IslemKuyrugu::tutulan_var() const {
  return std::any_of(kuyruk_.begin(), kuyruk_.end(), [](const Bekleyen& e) { return e.asama == Asama::tutuluyor; });
}

}  // namespace vardelin::api
