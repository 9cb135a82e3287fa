/*
 * Keeps the accounts and their mail in memory and answers the service's questions about them as
 * JSON. yukle fills the accounts from a data file, hesap finds one by address, and the other
 * methods work on the Hesap they are given. Listings and searches read through _klasor, changes to
 * many messages pick them through _secilenler, and new mail enters through _ekle, which stamps the
 * time and sequence that the sorting relies on. STARRED is a view of flagged messages, not a place
 * where mail is stored. Requests that cannot be met throw an HTTP error.
 */
#include "tools/sunucu/kutu.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "tools/sunucu/yardimci.hpp"
#include "vardelin_masaustu/paket.hpp"

namespace vardelin::sunucu {

namespace {

// Names match exactly, so "inbox" is not a folder. STARRED is accepted when asked for, but yukle
// refuses it as a message's own folder and durum skips it.
constexpr std::array<std::string_view, 7> KLASORLER = {"INBOX",   "STARRED", "Sent", "Drafts",
                                                       "Archive", "Junk",    "Trash"};
// The members of a full message in the order the service writes them;
// `attachments` goes before `message_id`.
constexpr std::array<std::string_view, 13> UYELER = {"id",      "from",      "to",      "cc",      "reply_to",
                                                     "subject", "date",      "seen",    "flagged", "preview",
                                                     "body",    "body_html", "has_html"};
// The members a listing or search result shows; bodies and attachments come only with the full
// message.
constexpr std::array<std::string_view, 8> OZET = {"id", "from", "to", "subject", "date", "seen", "flagged", "preview"};

// Attachments sent with one message may total this much once decoded.
constexpr std::uint64_t GONDERI_SINIRI = 25ull * 1024 * 1024;

std::string yer_tut(std::string s, const std::string& eposta) {
  for (auto [ad, deger] :
       {std::pair<std::string_view, std::string>{"{eposta}", eposta}, {"{alan}", std::string(POSTA_ALANI)}}) {
    // The search goes on after the inserted text, so a value that held its own placeholder could
    // not loop forever.
    for (auto p = s.find(ad); p != std::string::npos; p = s.find(ad, p + deger.size())) s.replace(p, ad.size(), deger);
  }
  return s;
}

// Replaces the placeholders in every text of a JSON value.
void yer_tutuculari(Json& j, const std::string& eposta) {
  // Objects and arrays are walked to any depth; object keys stay as they are written.
  if (j.is_string())
    j = yer_tut(j.get<std::string>(), eposta);
  else if (j.is_structured())
    for (auto& c : j) yer_tutuculari(c, eposta);
}

// A member that is absent or not a string reads as empty text, so callers need no check of their
// own.
std::string metin(const Json& j, std::string_view ad) {
  auto it = j.find(ad);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The type counts here: a stored 2 is not matched by "2", nor a stored "2" by 2.
bool kimlik_esit(const Json& saklanan, const Json& istenen) {
  if (saklanan.is_string()) return istenen.is_string() && saklanan == istenen;
  return istenen.is_number() && saklanan == istenen;
}

// The `id` query parameter is always text: a numeric id matches its decimal text.
bool kimlik_metni_esit(const Json& saklanan, const std::string& kimlik) {
  // The text must be the exact decimal form: a stored 7 matches "7" but not "007".
  if (saklanan.is_string()) return saklanan.get<std::string>() == kimlik;
  return saklanan.is_number_integer() && saklanan.dump() == kimlik;
}

// Mail in the Trash keeps its flag but leaves the starred view.
bool yildizlida(const Mesaj& m) { return m.klasor != "Trash" && m.kayit.value("flagged", false); }

bool klasorde(const Mesaj& m, const std::string& klasor) {
  return klasor == "STARRED" ? yildizlida(m) : m.klasor == klasor;
}

// Guards the methods that take a folder name, so an unknown name answers 404 and not an empty
// list.
void klasor_denetle(const std::string& klasor) {
  if (!klasor_gecerli(klasor)) throw hata(404, "Klasor bulunamadi");
}

Json tam(const Mesaj& m) {
  Json j = Json::object();
  for (auto ad : UYELER)
    if (auto it = m.kayit.find(ad); it != m.kayit.end()) j[std::string(ad)] = *it;
  Json ekler = Json::array();
  for (const auto& e : m.ekler) {
    Json ej = {{"filename", e.filename}, {"size", e.size}};
    // As some services do: a picture the body shows carries its part's id.
    if (!e.content_id.empty()) ej["content_id"] = e.content_id;
    ekler.push_back(std::move(ej));
  }
  j["attachments"] = ekler;
  // Members outside UYELER, such as message_id, in_reply_to or the bcc of a sent copy, are added
  // last; those already written are skipped.
  for (auto it = m.kayit.begin(); it != m.kayit.end(); ++it)
    if (!j.contains(it.key())) j[it.key()] = it.value();
  return j;
}

Json ozet(const Mesaj& m) {
  Json j = Json::object();
  for (auto ad : OZET)
    if (auto it = m.kayit.find(ad); it != m.kayit.end()) j[std::string(ad)] = *it;
  return j;
}

// Counts the two bodies and the attachments' decoded sizes; headers take no part in the quota.
std::uint64_t boyut(const Mesaj& m) {
  std::uint64_t n = metin(m.kayit, "body").size() + metin(m.kayit, "body_html").size();
  for (const auto& e : m.ekler) n += e.size;
  return n;
}

}  // namespace

bool klasor_gecerli(const std::string& klasor) {
  return std::find(KLASORLER.begin(), KLASORLER.end(), klasor) != KLASORLER.end();
}

std::string Ek::baytlar() const {
  if (icerik) return *icerik;
  // Large demo files are not kept in the data file: the same bytes are made
  // from the name every time.
  std::uint64_t x = 1469598103934665603ull;
  // The name alone seeds the generator. For one name, a smaller size therefore gives the first
  // bytes of what a larger size gives.
  for (char c : filename) x = (x ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  std::string r(size, '\0');
  for (auto& c : r) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    c = static_cast<char>(x & 0xFF);
  }
  return r;
}

namespace {

// One attachment of the data file or of delivered mail: `content` in Base64,
// or only `size` (the bytes are then generated from the name). Nothing when
// the content is not Base64.
std::optional<Ek> ek_oku(const Json& ej) {
  Ek e;
  e.filename = metin(ej, "filename");
  // A type given as empty text is kept empty here; Kutu::ek falls back to the file name when it
  // serves the bytes.
  e.mime_type = ej.contains("mime_type") ? metin(ej, "mime_type") : mime_turu(e.filename);
  e.content_id = metin(ej, "content_id");
  if (ej.contains("content")) {
    e.icerik = base64_coz(metin(ej, "content"));
    if (!e.icerik) return std::nullopt;
    // The decoded length wins over any `size` given beside the content.
    e.size = e.icerik->size();
  } else {
    e.size = ej.value("size", std::uint64_t{0});
  }
  return e;
}

}  // namespace

// Errors in the file's shape are thrown with its name. The old accounts are dropped only after the
// top level has been checked; a bad record found later throws with the accounts before it already
// loaded.
void Kutu::yukle(const std::string& dosya) {
  std::ifstream in(dosya, std::ios::binary);
  if (!in) throw std::runtime_error("posta kutusu dosyası okunamadı: " + dosya);
  Json veri;
  try {
    veri = Json::parse(in);
  } catch (const std::exception& e) {
    throw std::runtime_error("posta kutusu dosyası bozuk: " + dosya + ": " + e.what());
  }
  auto bozuk = [&](const std::string& neden) {
    return std::runtime_error("posta kutusu dosyası bozuk: " + dosya + ": " + neden);
  };
  if (!veri.is_object() || !veri.contains("hesaplar") || !veri["hesaplar"].is_array())
    throw bozuk("\"hesaplar\" dizisi yok");
  hesaplar_.clear();
  for (const auto& hj : veri["hesaplar"]) {
    if (!hj.is_object() || !hj.contains("kullanici") || !hj["kullanici"].is_string() || !hj.contains("sifre"))
      throw bozuk("hesap kaydi eksik");
    Hesap h;
    // Lower case here and in hesap, so that an address is found however its ASCII letters are
    // typed.
    h.eposta = kucuk_ascii(hj["kullanici"].get<std::string>() + "@" + std::string(POSTA_ALANI));
    h.sifre = metin(hj, "sifre");
    h.kod = metin(hj, "iki_adim_kodu");
    h.display_name = metin(hj, "display_name");
    h.kota = hj.value("kota_bayt", std::uint64_t{5368709120});
    // Bytes counted as used before any message; kota adds the messages' sizes to them.
    h.taban = hj.value("kullanilan_bayt", std::uint64_t{0});
    for (auto mj : hj.value("mesajlar", Json::array())) {
      if (!mj.is_object() || !mj.contains("id") || !(mj["id"].is_string() || mj["id"].is_number_integer()))
        throw bozuk(h.eposta + ": kimligi olmayan mesaj");
      // Done before the preview is made, so that the preview shows the real address and not a
      // placeholder.
      yer_tutuculari(mj, h.eposta);
      Mesaj m;
      m.klasor = mj.value("folder", std::string("INBOX"));
      if (!klasor_gecerli(m.klasor) || m.klasor == "STARRED") throw bozuk(mj["id"].dump() + ": klasor " + m.klasor);
      for (const auto& ej : mj.value("attachments", Json::array())) {
        auto e = ek_oku(ej);
        if (!e) throw bozuk(mj["id"].dump() + ": " + metin(ej, "filename") + " Base64 degil");
        m.ekler.push_back(std::move(*e));
      }
      // The folder now lives in m.klasor and the attachments in m.ekler. A `folder` left in the
      // record would be sent out by tam as an extra member.
      mj.erase("folder");
      mj.erase("attachments");
      if (!mj.contains("preview")) {
        std::string govde = metin(mj, "body");
        mj["preview"] = onizleme(govde.empty() ? html_metni(metin(mj, "body_html")) : govde);
      }
      if (!mj.contains("has_html")) mj["has_html"] = !metin(mj, "body_html").empty();
      m.kayit = std::move(mj);
      _ekle(h, std::move(m));
    }
    auto anahtar = h.eposta;
    // A later account with the same address replaces the earlier one.
    hesaplar_[anahtar] = std::move(h);
  }
}

// Every message must enter through here to get its sort keys. A date that cannot be read counts as
// time 0, and sira grows with each message added.
Mesaj& Kutu::_ekle(Hesap& h, Mesaj m) {
  m.zaman = tarih_coz(metin(m.kayit, "date")).value_or(0);
  m.sira = ++sira_;
  h.mesajlar.push_back(std::move(m));
  return h.mesajlar.back();
}

// Gives null for an unknown address; the caller must check.
Hesap* Kutu::hesap(const std::string& eposta) {
  auto it = hesaplar_.find(kucuk_ascii(eposta));
  return it == hesaplar_.end() ? nullptr : &it->second;
}

// The pointers lead into h.mesajlar, so use them before messages are added or removed.
std::vector<const Mesaj*> Kutu::_klasor(const Hesap& h, const std::string& klasor) const {
  klasor_denetle(klasor);
  std::vector<const Mesaj*> r;
  for (const auto& m : h.mesajlar)
    if (klasorde(m, klasor)) r.push_back(&m);
  // Newest first, and at equal times the one added last comes first: times 100, 100, 90 with sira
  // 1, 2, 3 are listed as sira 2, 1, 3.
  std::stable_sort(r.begin(), r.end(), [](const Mesaj* a, const Mesaj* b) {
    return a->zaman != b->zaman ? a->zaman > b->zaman : a->sira > b->sira;
  });
  return r;
}

Json Kutu::mesajlar(Hesap& h, const std::string& klasor, std::size_t limit) const {
  auto liste = _klasor(h, klasor);
  Json r = Json::array();
  for (std::size_t i = 0; i < liste.size() && i < limit; ++i) r.push_back(ozet(*liste[i]));
  // The total is that of the whole folder: with 120 messages and a limit of 50, 50 summaries go
  // out and total says 120.
  return {{"folder", klasor}, {"messages", r}, {"total", liste.size()}};
}

// Looks through the folder newest first and stops at the limit. Text that stands only in body_html
// is not searched, and a query that folds to nothing matches every message.
Json Kutu::ara(Hesap& h, const std::string& klasor, const std::string& sorgu, std::size_t limit) const {
  const std::string aranan = arama_bicimi(sorgu);
  Json r = Json::array();
  for (const Mesaj* m : _klasor(h, klasor)) {
    if (r.size() >= limit) break;
    for (std::string_view ad : {"subject", "from", "body"}) {
      if (arama_bicimi(kodlu_sozcukleri_coz(metin(m->kayit, ad))).find(aranan) != std::string::npos) {
        r.push_back(ozet(*m));
        // One matching field is enough; without the break a message could be listed up to three
        // times.
        break;
      }
    }
  }
  return {{"query", sorgu}, {"results", r}};
}

Json Kutu::mesaj(Hesap& h, const std::string& klasor, const std::string& kimlik) {
  klasor_denetle(klasor);
  for (auto& m : h.mesajlar) {
    if (klasorde(m, klasor) && kimlik_metni_esit(m.kayit["id"], kimlik)) {
      // Opening a message marks it read, and this comes before tam so that the answer already says
      // so.
      m.kayit["seen"] = true;
      return tam(m);
    }
  }
  throw hata(404, "Mesaj bulunamadi");
}

EkYaniti Kutu::ek(Hesap& h, const std::string& klasor, const std::string& kimlik, long long sira) const {
  klasor_denetle(klasor);
  for (const auto& m : h.mesajlar) {
    if (!klasorde(m, klasor) || !kimlik_metni_esit(m.kayit["id"], kimlik)) continue;
    // Positions start at 0: with two attachments, 0 and 1 are served, while 2 and -1 give 404.
    if (sira < 0 || static_cast<std::size_t>(sira) >= m.ekler.size()) throw hata(404, "Ek bulunamadi");
    const Ek& e = m.ekler[static_cast<std::size_t>(sira)];
    return {e.baytlar(), e.mime_type.empty() ? mime_turu(e.filename) : e.mime_type, e.filename};
  }
  throw hata(404, "Mesaj bulunamadi");
}

// Walks the messages and not the ids, so an id given twice selects its message once, and ids not
// in this folder are passed over silently. The pointers hold only until h.mesajlar changes.
std::vector<Mesaj*> Kutu::_secilenler(Hesap& h, const std::string& klasor, const Json& ids) {
  klasor_denetle(klasor);
  std::vector<Mesaj*> r;
  for (auto& m : h.mesajlar) {
    if (!klasorde(m, klasor)) continue;
    for (const auto& id : ids) {
      if (kimlik_esit(m.kayit["id"], id)) {
        r.push_back(&m);
        break;
      }
    }
  }
  return r;
}

// The count is of the messages selected, including those that already had the value.
int Kutu::okundu(Hesap& h, const std::string& klasor, const Json& ids, bool deger) {
  auto secilen = _secilenler(h, klasor, ids);
  for (Mesaj* m : secilen) m->kayit["seen"] = deger;
  return static_cast<int>(secilen.size());
}

int Kutu::yildiz(Hesap& h, const std::string& klasor, const Json& ids, bool deger) {
  // The selection is complete before any flag changes, so clearing flags from within STARRED still
  // reaches every chosen message.
  auto secilen = _secilenler(h, klasor, ids);
  for (Mesaj* m : secilen) m->kayit["flagged"] = deger;
  return static_cast<int>(secilen.size());
}

int Kutu::sil(Hesap& h, const std::string& klasor, const Json& ids) {
  auto secilen = _secilenler(h, klasor, ids);
  int n = static_cast<int>(secilen.size());
  // Deleting in the Trash removes for good; anywhere else moves to the Trash.
  for (Mesaj* m : secilen) m->klasor = m->klasor == "Trash" ? std::string() : "Trash";
  // An empty folder name marks what is to go. Erasing waits until the loop is over, because it
  // would invalidate the pointers in secilen.
  std::erase_if(h.mesajlar, [](const Mesaj& m) { return m.klasor.empty(); });
  return n;
}

int Kutu::arsivle(Hesap& h, const std::string& klasor, const Json& ids) {
  auto secilen = _secilenler(h, klasor, ids);
  // The former folder is not remembered, and mail chosen in the Trash or the starred view moves to
  // the Archive as well.
  for (Mesaj* m : secilen) m->klasor = "Archive";
  return static_cast<int>(secilen.size());
}

// All checks come before the first _ekle, so a refused message leaves neither a sent copy nor a
// partial delivery. The sender's copy is stored first, then one for each local recipient.
Json Kutu::gonder(Hesap& h, const Json& istek) {
  auto alan = [&](std::string_view ad) { return metin(istek, ad); };
  // Every recipient of every field must be an address; `to` needs one at least.
  auto kime = alicilar(alan("to"));
  if (kime.empty()) throw hata(400, "Gecerli bir alici girin");
  std::vector<std::string> hepsi;
  for (std::string_view ad : {"to", "cc", "bcc"})
    for (auto& a : alicilar(alan(ad))) {
      if (!adres_gecerli(a)) throw hata(400, "Gecerli bir alici girin");
      // Only the bare address is kept, since the delivery below looks accounts up by it.
      hepsi.push_back(adres_kismi(a));
    }

  std::vector<Ek> ekler;
  std::uint64_t toplam = 0;
  for (const auto& ej : istek.value("attachments", Json::array())) {
    Ek e;
    e.filename = metin(ej, "filename");
    e.mime_type =
        ej.contains("mime_type") && !metin(ej, "mime_type").empty() ? metin(ej, "mime_type") : mime_turu(e.filename);
    e.icerik = base64_coz(metin(ej, "content"));
    if (!e.icerik) throw hata(400, "Ek icerigi gecersiz");
    e.size = e.icerik->size();
    // The limit is 26214400 bytes over all attachments together; a total of exactly that much
    // still passes.
    toplam += e.size;
    ekler.push_back(std::move(e));
  }
  // Too large: answered as the service's front proxy does, without JSON.
  if (toplam > GONDERI_SINIRI)
    throw HttpHata{413,
                   "<html>\r\n<head><title>413 Request Entity Too Large</title></head>\r\n<body>\r\n"
                   "<center><h1>413 Request Entity Too Large</h1></center>\r\n</body>\r\n</html>\r\n",
                   "text/html"};

  // The request's name comes first, then the account's; with neither, `from` is the bare address.
  std::string ad = alan("from_name").empty() ? h.display_name : alan("from_name");
  std::string govde = alan("body");
  // Built once and copied, so the sent and the delivered copies share one date and message_id; the
  // id is filled in for each copy.
  Json kayit = {{"id", nullptr},
                {"from", ad.empty() ? h.eposta : ad + " <" + h.eposta + ">"},
                {"to", alan("to")},
                {"cc", alan("cc")},
                {"reply_to", ""},
                {"subject", alan("subject")},
                {"date", rfc5322_simdi()},
                {"seen", true},
                {"flagged", false},
                {"preview", onizleme(govde)},
                {"body", govde},
                {"body_html", ""},
                {"has_html", false},
                {"message_id", "<" + rastgele_hex(12) + "@" + std::string(POSTA_ALANI) + ">"},
                {"in_reply_to", alan("in_reply_to")},
                {"bcc", alan("bcc")}};

  // One more than the account's highest whole-number id; text ids are ignored. Ids 3, "9" and 7
  // give 8, and an empty account starts at 1.
  auto yeni_kimlik = [](const Hesap& hesap) {
    std::int64_t en = 0;
    for (const auto& m : hesap.mesajlar)
      if (m.kayit["id"].is_number_integer()) en = std::max(en, m.kayit["id"].get<std::int64_t>());
    return en + 1;
  };
  Mesaj gonderilen{kayit, ekler, "Sent"};
  gonderilen.kayit["id"] = yeni_kimlik(h);
  // Must be built before the next line moves the message away.
  Json yanit = {{"ok", true}, {"id", gonderilen.kayit["id"]}, {"message_id", kayit["message_id"]}};
  _ekle(h, std::move(gonderilen));

  // Mail to an account of this service arrives in its inbox, unread.
  std::vector<std::string> teslim;
  for (const auto& a : hepsi) {
    Hesap* alici = hesap(a);
    // Addresses without an account here are skipped without an error. An account named in both
    // `to` and `cc`, or in different letter case, gets one copy.
    if (!alici || std::find(teslim.begin(), teslim.end(), alici->eposta) != teslim.end()) continue;
    teslim.push_back(alici->eposta);
    Mesaj gelen{kayit, ekler, "INBOX"};
    // Recipients must not learn who was in bcc; left in, tam would send it with the other extra
    // members.
    gelen.kayit.erase("bcc");
    gelen.kayit["seen"] = false;
    // Taken after the sent copy is stored, so mail to oneself gets two different ids.
    gelen.kayit["id"] = yeni_kimlik(*alici);
    _ekle(*alici, std::move(gelen));
  }
  return yanit;
}

// Puts a ready-made message into the inbox. Missing members are filled in as yukle does, the id
// and date as for sent mail, and members that are given stay as they are.
Json Kutu::gelen(Hesap& h, Json kayit) {
  if (!kayit.is_object()) throw std::invalid_argument("yeni posta bir nesne olmali");
  if (!kayit.contains("id")) {
    std::int64_t en = 0;
    for (const auto& m : h.mesajlar)
      if (m.kayit["id"].is_number_integer()) en = std::max(en, m.kayit["id"].get<std::int64_t>());
    kayit["id"] = en + 1;
  }
  if (!kayit.contains("date")) kayit["date"] = rfc5322_simdi();
  if (!kayit.contains("preview")) {
    std::string govde = metin(kayit, "body");
    kayit["preview"] = onizleme(govde.empty() ? html_metni(metin(kayit, "body_html")) : govde);
  }
  if (!kayit.contains("has_html")) kayit["has_html"] = !metin(kayit, "body_html").empty();
  // Copied now, because the record is moved into the message before the return.
  Json kimlik = kayit["id"];
  Mesaj m;
  for (const auto& ej : kayit.value("attachments", Json::array())) {
    auto e = ek_oku(ej);
    if (!e) throw std::invalid_argument("ek Base64 degil: " + metin(ej, "filename"));
    m.ekler.push_back(std::move(*e));
  }
  kayit.erase("attachments");
  m.kayit = std::move(kayit);
  m.klasor = "INBOX";
  _ekle(h, std::move(m));
  return kimlik;
}

Json Kutu::istatistik(const Hesap& h) const {
  int okunmamis = 0, toplam = 0, yildizli = 0;
  for (const auto& m : h.mesajlar) {
    if (m.klasor == "INBOX") {
      ++toplam;
      // A message without `seen` counts as read.
      if (m.kayit.value("seen", true) == false) ++okunmamis;
    }
    // Starred mail is counted over all folders but the Trash, not just the inbox.
    if (yildizlida(m)) ++yildizli;
  }
  return {{"inbox_unread", okunmamis}, {"inbox_total", toplam}, {"starred_count", yildizli}};
}

Json Kutu::kota(const Hesap& h) const {
  std::uint64_t kullanilan = h.taban;
  for (const auto& m : h.mesajlar) kullanilan += boyut(m);
  // A limit of 0 counts as full and avoids a division by zero.
  double yuzde = h.kota == 0 ? 100.0 : static_cast<double>(kullanilan) * 100.0 / static_cast<double>(h.kota);
  // Rounds to one decimal and stops at 100: 12.34 becomes 123.4, plus 0.5 is 123.9, cut to 123,
  // which gives 12.3.
  yuzde = std::min(100.0, static_cast<double>(static_cast<long long>(yuzde * 10.0 + 0.5)) / 10.0);
  return {{"used", kullanilan},
          {"limit", h.kota},
          {"percent", yuzde},
          {"display", boyut_yazisi(kullanilan) + " / " + boyut_yazisi(h.kota)}};
}

Json Kutu::ayarlar(const Hesap& h) { return {{"display_name", h.display_name}, {"language", "tr"}}; }

Json Kutu::ben(const Hesap& h) {
  // Tells only whether a code is set, never the code itself.
  return {{"email", h.eposta}, {"display_name", h.display_name}, {"two_factor", !h.kod.empty()}};
}

// Shows every stored folder with full messages. Unlike mesaj, it leaves them unread.
Json Kutu::durum(const Hesap& h) const {
  Json r = Json::object();
  for (auto k : KLASORLER) {
    // Its messages already appear under their own folders.
    if (k == "STARRED") continue;
    Json liste = Json::array();
    for (const Mesaj* m : _klasor(h, std::string(k))) {
      Json j = tam(*m);
      // Replaces the list made by tam with one that gives the type and leaves out content_id.
      j["attachments"] = Json::array();
      for (const auto& e : m->ekler)
        j["attachments"].push_back({{"filename", e.filename}, {"mime_type", e.mime_type}, {"size", e.size}});
      liste.push_back(std::move(j));
    }
    r[std::string(k)] = std::move(liste);
  }
  return r;
}

}  // namespace vardelin::sunucu
