// The HTML converter behind html_isaretle (one markup text) and html_belgesi
// (a document of blocks). Both read the same events the same way; the
// document also splits the text where its shape changes (alignment, quotes,
// headings, rules) and lays out data tables as rows of cells, which one
// markup text cannot carry. Each call builds a fresh converter.
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "vardelin_masaustu/metin/gorunmez.hpp"
#include "vardelin_masaustu/metin/govde_belgesi.hpp"
#include "vardelin_masaustu/metin/harf.hpp"
#include "vardelin_masaustu/metin/html_ayristirici.hpp"
#include "vardelin_masaustu/metin/isaret.hpp"
#include "vardelin_masaustu/metin/isaret_ic.hpp"
#include "vardelin_masaustu/metin/resim.hpp"
#include "vardelin_masaustu/metin/stil.hpp"
#include "vardelin_masaustu/metin/tablo.hpp"

namespace vardelin::metin {

namespace {

using namespace isaret_ic;

// Every element name the markup can hold.
constexpr std::string_view ADLAR[] = {"b", "i", "u", "s", "tt", "small", "big", "sub", "sup", "a", "span"};

// Elements without content or end tag: they open no frame.
constexpr std::string_view BOS_ELEMANLAR[] = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                              "input", "link", "meta", "param", "source", "track", "wbr"};

// Elements that end an open paragraph when they start (as HTML's parser
// closes a <p> left open).
constexpr std::string_view P_KAPATANLAR[] = {"p",  "div", "ul", "ol", "table", "blockquote", "h1", "h2",
                                             "h3", "h4",  "h5", "h6", "hr",    "center",     "pre"};

int baslik_duzeyi(std::string_view ad) { return baslik(ad) ? ad[1] - '0' : 0; }

// What the converter needs of an element name, looked up once per tag: the
// tables above were searched one by one for every tag, and a body of
// megabytes has hundreds of thousands of them.
struct ElemanBilgisi {
  bool atla = false, blok = false, bos = false, p_kapatir = false, hucre = false;
  int baslik = 0;
  std::optional<std::string_view> isaret;
  int sira = -1;  // in the table of known names; -1 for others
};

const ElemanBilgisi& eleman_bilgisi(std::string_view ad) {
  static const auto tablo = [] {
    std::unordered_map<std::string_view, ElemanBilgisi> t;
    auto ekle = [&](std::string_view a) {
      ElemanBilgisi b;
      b.atla = icinde(ATLA, a);
      b.blok = icinde(BLOK, a);
      b.bos = icinde(BOS_ELEMANLAR, a);
      b.p_kapatir = icinde(P_KAPATANLAR, a);
      b.hucre = hucre(a);
      b.baslik = baslik_duzeyi(a);
      b.isaret = etiket_karsiligi(a);
      b.sira = static_cast<int>(t.size());
      t.emplace(a, b);
    };
    for (auto a : ATLA) ekle(a);
    for (auto a : BLOK) ekle(a);
    for (auto a : BOS_ELEMANLAR) ekle(a);
    for (auto a : P_KAPATANLAR) ekle(a);
    for (const auto& e : ETIKET) ekle(e.html);
    for (std::string_view a :
         {"td",     "th",         "li",      "a",       "span",   "font",   "center", "thead", "tbody", "tfoot", "img",
          "body",   "html",       "section", "article", "header", "footer", "main",   "nav",   "dl",    "dt",    "dd",
          "figure", "figcaption", "address", "caption", "h1",     "h2",     "h3",     "h4",    "h5",    "h6"})
      ekle(a);
    return t;
  }();
  static const ElemanBilgisi BASKA;
  const auto it = tablo.find(ad);
  return it == tablo.end() ? BASKA : it->second;
}

constexpr std::size_t BILINEN = 96;  // more than the names of the table

void renk_yaz(std::string& h, long renk) {
  static constexpr char ONALTI[] = "0123456789abcdef";
  h.append("<span foreground=\"#");
  for (int k = 20; k >= 0; k -= 4) h.push_back(ONALTI[(renk >> k) & 0xF]);
  h.append("\">");
}

struct HucreYapimi {
  std::vector<Blok> kap;
  int yayilma = 1;
  bool baslik = false;
  bool saga = false;
};

struct SatirYapimi {
  std::vector<HucreYapimi> hucreler;
  bool ust = false;
  bool cizgi_alt = false;
  bool cizgi_ust = false;
};

struct TabloYapimi {
  std::vector<Blok> disari;  // what stands in the table outside its cells goes before it
  std::vector<SatirYapimi> satirlar;
  bool hucre_acik = false;
  bool ust_bolum = false;  // inside its thead
  bool cizgili = false;    // border="1": every row ruled off
  int alinti = 0;
};

class Donusturucu final : public HtmlDinleyici {
 public:
  // The markup is rarely longer than the body: one allocation, no regrowth.
  // Without a document the converter writes one markup text.
  Donusturucu(std::size_t tahmin, GovdeBelgesi* belge) : belge_(belge), duz_(belge == nullptr) {
    cur_.reserve(duz_ ? tahmin : 256);
  }

  void baslangic(const HtmlEtiket& e) override {
    const std::string_view ad = e.ad;
    const ElemanBilgisi& el = eleman_bilgisi(ad);
    if (el.atla) {
      ++atla_;
      return;
    }
    if (el.p_kapatir && !cerceveler_.empty() && cerceveler_.back().ad == "p") _cerceve_cikar();
    if (ad == "li" && !cerceveler_.empty() && cerceveler_.back().ad == "li") _cerceve_cikar();
    if (!duz_) _tablo_basi(e);
    const ElemanStili st = (e.oznitelikler.empty() && ad != "center") ? ElemanStili{} : eleman_stili(e);
    // A hidden block takes no room: no line feeds of its own either.
    if ((el.blok || el.baslik) && !st.gizli) _satir();
    if (ad == "li") {
      _satir();
      if (gizli_ == 0) {
        _yaz_hazirla();
        cur_.append("\u2022 ");
      }
    }
    if (duz_ && el.hucre) hucre_ayir(cur_);
    if (ad == "img") return resim(e);
    if (ad == "hr" && !duz_) _cizgi();
    if (!el.bos) {
      // Every element is counted; only those that give their content
      // something (hidden, aligned, coloured, quoted, a heading, a table's
      // part) get a frame: most tags of a mail are neither.
      const int derinlik = ++_sayac(ad, el);
      const bool tablo_parcasi =
          !duz_ && (ad == "table" || ((el.hucre || ad == "tr" || ad == "thead") && !tablolar_.empty()));
      if (st.gizli || tablo_parcasi || (!duz_ && (st.hiza || st.renk || el.baslik || ad == "blockquote")))
        _cerceve(e, st, el, derinlik);
    }
    if (el.isaret) {
      _ac(*el.isaret, {});
    } else if (el.baslik) {
      _ac("b", {});
      if (duz_) _ac("big", {});
    } else if (ad == "a" && !link_) {
      std::string_view hedef = kirp_gorunum(e.oznitelik("href").value_or(""));
      if (http_ile_baslar_mi(hedef)) {
        // Only a picture's place is U+FFFC, in the target too.
        std::string temiz(hedef);
        resim_yerlerini_sil(temiz);
        std::string acilis;
        link_yaz(acilis, temiz);
        _ac("a", std::move(acilis));
        link_ = true;
      }
    }
  }

  void kendinden_kapanan(const HtmlEtiket& e) override {
    if (e.ad == "br" || e.ad == "hr") _satir();
    if (e.ad == "hr" && !duz_) _cizgi();
    if (e.ad == "img") resim(e);
  }

  void bitis(std::string_view ad) override {
    const ElemanBilgisi& el = eleman_bilgisi(ad);
    if (el.atla) {
      if (atla_ > 0) --atla_;
      return;
    }
    if (el.isaret) {
      _kapat(*el.isaret);
    } else if (el.baslik) {
      _kapat("b");
    } else if (ad == "a" && link_) {
      _kapat("a");
      link_ = false;
    }
    bool gizliydi = false;
    if (int& n = _sayac(ad, el); n > 0) {
      // The last element of this name that is open: framed when a frame of
      // the name stands at that depth (those above it end with it).
      std::size_t k = cerceveler_.size();
      for (std::size_t bakilan = 0; k > 0 && bakilan < 64 && cerceveler_[k - 1].ad != ad; ++bakilan) --k;
      if (k > 0 && cerceveler_[k - 1].ad == ad && cerceveler_[k - 1].derinlik == n) {
        gizliydi = cerceveler_[k - 1].gizli;
        while (cerceveler_.size() >= k) _cerceve_cikar();
      } else {
        --n;
      }
    }
    if ((el.blok || el.baslik) && !gizliydi) _satir();
  }

  void metin(std::string_view s) override {
    if (atla_ > 0 || gizli_ > 0) return;
    gecici_.clear();
    // One pass: white space collapsed, and whether a character that needs a
    // second look is there at all (U+FFFC, the zero-width ones).
    bool ozel = false;
    for (std::size_t i = 0; i < s.size();) {
      const char c = s[i];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\n') {
        gecici_.push_back(' ');
        while (i < s.size() &&
               (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\f' || s[i] == '\v' || s[i] == '\n'))
          ++i;
        continue;
      }
      const std::size_t j = i;
      while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != '\f' && s[i] != '\v' &&
             s[i] != '\n') {
        const auto b = static_cast<unsigned char>(s[i]);
        ozel = ozel || b == 0xC2 || b == 0xCD || b == 0xE1 || b == 0xE2 || b == 0xEF;
        ++i;
      }
      gecici_.append(s.substr(j, i - j));
    }
    if (ozel) {
      resim_yerlerini_sil(gecici_);
      gorunmezleri_daralt(gecici_);
    }
    std::string_view parca = gecici_;
    // Bytes that are not UTF-8 on both sides of a tag must not join into
    // the place of a picture.
    while (!parca.empty() && (static_cast<unsigned char>(parca[0]) & 0xC0) == 0x80 && !cur_.empty() &&
           (static_cast<unsigned char>(cur_.back()) == 0xEF ||
            (cur_.size() >= 2 && static_cast<unsigned char>(cur_[cur_.size() - 2]) == 0xEF)))
      parca.remove_prefix(1);
    if (duz_) {
      parca = hucre_basi(cur_, parca);
    } else if (parca.find_first_not_of(' ') == std::string_view::npos) {
      // Blanks alone start nothing; within a block they stay.
      if (!dolu_ || parca.empty()) return;
    } else {
      const bool yeni = !dolu_;
      _yaz_hazirla();
      if (yeni) parca.remove_prefix(std::min(parca.find_first_not_of(' '), parca.size()));
    }
    if (link_)
      metin_kacis(cur_, parca);
    else
      isaretle_ekle(cur_, parca);
  }

  std::string sonuc() {
    while (!cerceveler_.empty()) _cerceve_cikar();
    while (!yigin_.empty()) {
      kapanis_yaz(yigin_.back().ad);
      yigin_.pop_back();
    }
    sonuclandir(cur_);
    return std::move(cur_);
  }

  void bitir() {
    while (!cerceveler_.empty()) _cerceve_cikar();
    _blok_bitir();
  }

 private:
  struct AcikEleman {
    std::string_view ad;  // one of ADLAR
    std::string acilis;   // its start as written, when it is not <ad>
  };

  enum class Tur : unsigned char { duz, tablo, satir, hucre, ust_bolum };

  struct Cerceve {
    std::string ad;
    Tur tur = Tur::duz;
    bool gizli = false;
    bool alinti = false;
    bool renk = false;
    bool ust_bolum = false;  // the table's thead state before it
    std::optional<Hiza> hiza;
    int baslik = -1;  // the heading level before it, for a heading
    const ElemanBilgisi* bilgi = nullptr;
    int derinlik = 0;  // how many elements of its name were open with it
  };

  // --- Frames: the elements open, for what they give their content. ---

  // Open frames of an element name: counted per name, so that an end tag
  // without its start never searches the whole stack.
  int& _sayac(std::string_view ad, const ElemanBilgisi& el) {
    if (el.sira >= 0 && static_cast<std::size_t>(el.sira) < BILINEN) return bilinen_[static_cast<std::size_t>(el.sira)];
    auto it = sayac_.find(ad);
    if (it == sayac_.end()) it = sayac_.emplace(std::string(ad), 0).first;
    return it->second;
  }
  int _acik_sayisi(std::string_view ad, const ElemanBilgisi& el) const {
    if (el.sira >= 0 && static_cast<std::size_t>(el.sira) < BILINEN) return bilinen_[static_cast<std::size_t>(el.sira)];
    const auto it = sayac_.find(ad);
    return it == sayac_.end() ? 0 : it->second;
  }

  void _cerceve(const HtmlEtiket& e, const ElemanStili& st, const ElemanBilgisi& el, int derinlik) {
    Cerceve c;
    c.ad = e.ad;
    c.bilgi = &el;
    c.derinlik = derinlik;
    if (!duz_) {
      if (e.ad == "table") c.tur = Tur::tablo;
      if (e.ad == "tr" && !tablolar_.empty()) c.tur = Tur::satir;
      if (hucre(e.ad) && !tablolar_.empty()) c.tur = Tur::hucre;
      if (e.ad == "thead" && !tablolar_.empty()) {
        c.tur = Tur::ust_bolum;
        c.ust_bolum = tablolar_.back()->ust_bolum;
        tablolar_.back()->ust_bolum = true;
      }
      if (c.tur == Tur::satir) {
        tablolar_.back()->satirlar.back().cizgi_alt = st.cizgi_alt;
        tablolar_.back()->satirlar.back().cizgi_ust = st.cizgi_ust;
      }
      if (c.tur == Tur::hucre) {
        SatirYapimi& r = tablolar_.back()->satirlar.back();
        r.cizgi_alt = r.cizgi_alt || st.cizgi_alt;
        r.cizgi_ust = r.cizgi_ust || st.cizgi_ust;
        r.hucreler.back().saga = st.hiza == Hiza::son;
      }
    }
    if (st.gizli) {
      c.gizli = true;
      ++gizli_;
    }
    const bool alinti = e.ad == "blockquote";
    const int duzey = duz_ ? 0 : baslik_duzeyi(e.ad);
    // A change of shape starts a new block (a data table's cell keeps its
    // alignment to itself: the column model reads it).
    const bool hiza_degisir = st.hiza && *st.hiza != hiza_ && c.tur != Tur::hucre;
    if (!duz_ && (hiza_degisir || alinti || duzey)) _blok_bitir();
    if (st.hiza) {
      c.hiza = hiza_;
      hiza_ = *st.hiza;
    }
    if (alinti) {
      c.alinti = true;
      ++alinti_;
    }
    if (duzey) {
      c.baslik = baslik_;
      baslik_ = duzey;
    }
    if (!duz_ && st.renk && gizli_ == 0) {
      std::string acilis;
      renk_yaz(acilis, *st.renk);
      _ac("span", std::move(acilis));
      c.renk = true;
    }
    cerceveler_.push_back(std::move(c));
  }

  void _cerceve_cikar() {
    Cerceve c = std::move(cerceveler_.back());
    cerceveler_.pop_back();
    --_sayac(c.ad, *c.bilgi);
    if (c.renk) _kapat("span");
    const bool sekil = (c.hiza && *c.hiza != hiza_) || c.alinti || c.baslik >= 0;
    if (!duz_ && sekil && c.tur != Tur::hucre) _blok_bitir();
    if (c.gizli) --gizli_;
    if (c.hiza) hiza_ = *c.hiza;
    if (c.alinti) --alinti_;
    if (c.baslik >= 0) baslik_ = c.baslik;
    switch (c.tur) {
      case Tur::hucre:
        _blok_bitir();
        tablolar_.back()->hucre_acik = false;
        break;
      case Tur::ust_bolum:
        tablolar_.back()->ust_bolum = c.ust_bolum;
        break;
      case Tur::tablo:
        _tablo_bitir();
        break;
      default:
        break;
    }
  }

  // Ends the frames of this table, down to and with the last one called ad
  // (a row or cell left open by the next one), never beyond the table.
  void _tablo_icinde_kapat(std::string_view ad) {
    if (_acik_sayisi(ad, eleman_bilgisi(ad)) == 0) return;
    std::size_t k = cerceveler_.size();
    for (std::size_t n = 0; k > 0 && n < 256; ++n) {
      const Cerceve& c = cerceveler_[k - 1];
      if (c.tur == Tur::tablo) return;
      if (c.ad == ad) break;
      --k;
    }
    if (k == 0 || cerceveler_[k - 1].ad != ad) return;
    while (cerceveler_.size() >= k) _cerceve_cikar();
  }

  // --- Tables of the document. ---

  void _tablo_basi(const HtmlEtiket& e) {
    if (e.ad == "table") {
      _blok_bitir();
      auto t = std::make_unique<TabloYapimi>();
      const int kenar = boyut_degeri(e.oznitelik("border").value_or(""));
      t->cizgili = kenar > 0;
      t->alinti = alinti_;
      tablolar_.push_back(std::move(t));
      return;
    }
    if (tablolar_.empty()) return;
    TabloYapimi& t = *tablolar_.back();
    if (e.ad == "tr") {
      _tablo_icinde_kapat("td");
      _tablo_icinde_kapat("th");
      _tablo_icinde_kapat("tr");
      _blok_bitir();
      t.satirlar.push_back(SatirYapimi{.ust = t.ust_bolum});
    } else if (hucre(e.ad)) {
      _tablo_icinde_kapat("td");
      _tablo_icinde_kapat("th");
      _blok_bitir();
      if (t.satirlar.empty()) t.satirlar.push_back(SatirYapimi{.ust = t.ust_bolum});
      HucreYapimi h;
      h.yayilma = std::clamp(boyut_degeri(e.oznitelik("colspan").value_or("")), 1, SUTUN_SINIRI);
      h.baslik = e.ad == "th";
      t.satirlar.back().hucreler.push_back(std::move(h));
      t.hucre_acik = true;
    } else if (e.ad == "thead" || e.ad == "tbody" || e.ad == "tfoot") {
      _tablo_icinde_kapat("td");
      _tablo_icinde_kapat("th");
      _tablo_icinde_kapat("tr");
    }
  }

  std::vector<Blok>& _kap() {
    if (tablolar_.empty()) return belge_->bloklar;
    TabloYapimi& t = *tablolar_.back();
    if (t.hucre_acik) return t.satirlar.back().hucreler.back().kap;
    return t.disari;
  }

  void _tablo_bitir() {
    _blok_bitir();
    std::unique_ptr<TabloYapimi> t = std::move(tablolar_.back());
    tablolar_.pop_back();
    std::vector<Blok>& kap = _kap();
    for (Blok& b : t->disari) kap.push_back(std::move(b));
    // Most tables of a mail place things: one cell per row, or cells that
    // hold blocks. That is seen without building the rows' drafts.
    bool aday = false, duzen = false;
    for (const SatirYapimi& r : t->satirlar) {
      int dolu = 0;
      for (const HucreYapimi& h : r.hucreler) {
        if (h.kap.empty()) continue;
        ++dolu;
        duzen = duzen || h.kap.size() > 1 || h.kap[0].tur != BlokTuru::paragraf ||
                h.kap[0].isaret.find('\n') != std::string::npos;
      }
      aday = aday || dolu >= 2;
    }
    if (!aday || duzen) return _duzen_tablosu(*t, kap);
    std::vector<TaslakSatir> taslak;
    taslak.reserve(t->satirlar.size());
    for (std::size_t r = 0; r < t->satirlar.size(); ++r) {
      const SatirYapimi& s = t->satirlar[r];
      TaslakSatir ts;
      ts.ust = s.ust || (!s.hucreler.empty() && std::all_of(s.hucreler.begin(), s.hucreler.end(),
                                                            [](const HucreYapimi& h) { return h.baslik; }));
      ts.cizgi_alt = s.cizgi_alt || t->cizgili || (r + 1 < t->satirlar.size() && t->satirlar[r + 1].cizgi_ust);
      for (const HucreYapimi& h : s.hucreler) {
        TaslakHucre th;
        th.yayilma = h.yayilma;
        th.baslik = h.baslik;
        th.saga = h.saga;
        if (h.kap.size() == 1 && h.kap[0].tur == BlokTuru::paragraf && h.kap[0].isaret.find('\n') == std::string::npos)
          th.isaret = h.kap[0].isaret;
        else if (!h.kap.empty())
          th.tek_paragraf = false;
        ts.hucreler.push_back(std::move(th));
      }
      taslak.push_back(std::move(ts));
    }
    if (!veri_tablosu_mu(taslak)) return _duzen_tablosu(*t, kap);
    Tablo model = sutun_modeli(taslak);
    const int sira = static_cast<int>(belge_->tablolar.size());
    belge_->tablolar.push_back(std::move(model));
    for (const TaslakSatir& ts : taslak) {
      Blok b;
      b.tur = BlokTuru::satir;
      b.tablo = sira;
      b.ust = ts.ust;
      b.cizgili = ts.cizgi_alt;
      b.alinti = t->alinti;
      for (std::size_t i = 0; i < ts.hucreler.size(); ++i) {
        const TaslakHucre& h = ts.hucreler[i];
        if (i > 0) b.isaret.push_back('\t');
        const bool kalin = (ts.ust || h.baslik) && !h.isaret.empty();
        if (kalin) b.isaret.append("<b>");
        b.isaret.append(h.isaret);
        if (kalin) b.isaret.append("</b>");
        b.yayilma.push_back(h.yayilma);
        b.hucre_hizalari.push_back(h.saga ? Hiza::son : Hiza::bas);
      }
      kap.push_back(std::move(b));
    }
    onceki_son_lf_ = 1;
  }

  // A table that only places things: each cell's blocks in order, as
  // paragraphs.
  void _duzen_tablosu(TabloYapimi& t, std::vector<Blok>& kap) {
    for (SatirYapimi& s : t.satirlar)
      for (HucreYapimi& h : s.hucreler)
        for (Blok& b : h.kap) kap.push_back(std::move(b));
    onceki_son_lf_ = 1;
  }

  // --- Blocks of the document. ---

  // A line feed: in one markup text always; in a document, a line break
  // inside the block, or, before its first text, the space above it.
  void _satir() {
    if (duz_) {
      if (gizli_ == 0) cur_.push_back('\n');
      return;
    }
    if (gizli_ > 0) return;
    if (dolu_)
      cur_.push_back('\n');
    else
      ++bas_lf_;
  }

  // Before text or a picture is written: a block of another shape than the
  // current one starts anew, and the elements still open are started again.
  void _yaz_hazirla() {
    if (duz_) return;
    if (dolu_ && (cur_hiza_ != hiza_ || cur_alinti_ != alinti_ || cur_baslik_ != baslik_)) _blok_bitir();
    if (!dolu_) {
      cur_hiza_ = hiza_;
      cur_alinti_ = alinti_;
      cur_baslik_ = baslik_;
    }
    _yeniden_ac();
    dolu_ = true;
  }

  void _yeniden_ac() {
    if (!yeniden_ac_) return;
    yeniden_ac_ = false;
    for (const AcikEleman& a : yigin_) acilis_yaz(a);
  }

  // Ends the current block: its markup closed, cleaned and added to the
  // current container when it has text.
  void _blok_bitir() {
    if (duz_) return;
    if (!dolu_) {
      onceki_son_lf_ += bas_lf_;
      bas_lf_ = 0;
      cur_.clear();
      yeniden_ac_ = !yigin_.empty();
      return;
    }
    // Line feeds at its end, also those before end tags, count as the
    // space below it.
    std::size_t son = cur_.size();
    int lf = 0;
    std::string kapanislar;
    while (son > 0) {
      const char c = cur_[son - 1];
      if (c == ' ' || c == '\t' || c == '\n') {
        lf += c == '\n';
        --son;
      } else if (c == '>') {
        const std::size_t bas = cur_.rfind('<', son - 1);
        if (bas == std::string::npos || bas + 1 >= son || cur_[bas + 1] != '/') break;
        kapanislar.insert(0, cur_, bas, son - bas);
        son = bas;
      } else {
        break;
      }
    }
    cur_.resize(son);
    cur_.append(kapanislar);
    for (auto it = yigin_.rbegin(); it != yigin_.rend(); ++it) kapanis_yaz(it->ad);
    sonuclandir(cur_);
    if (!cur_.empty()) {
      Blok b;
      b.isaret = cur_;  // a copy of its size: cur_ keeps its room for the next block
      b.once = std::clamp(onceki_son_lf_ + bas_lf_, 1, 2);
      b.hiza = cur_hiza_;
      b.alinti = cur_alinti_;
      b.baslik = cur_baslik_;
      _kap().push_back(std::move(b));
      onceki_son_lf_ = lf;
    } else {
      onceki_son_lf_ += bas_lf_ + lf;
    }
    cur_.clear();
    bas_lf_ = 0;
    dolu_ = false;
    yeniden_ac_ = !yigin_.empty();
  }

  void _cizgi() {
    if (gizli_ > 0) return;
    _blok_bitir();
    Blok b;
    b.tur = BlokTuru::cizgi;
    b.alinti = alinti_;
    _kap().push_back(std::move(b));
    onceki_son_lf_ = 1;
  }

  void resim(const HtmlEtiket& e) {
    if (atla_ > 0 || gizli_ > 0) return;
    const ResimEtiketi r = resim_etiketi(e);
    if (r.kendinden && belge_) {
      _yaz_hazirla();
      cur_.append(RESIM_YERI);
      belge_->resimler.push_back(r.resim);
      return;
    }
    if (r.iz_pikseli) return;
    if (!r.kendinden && belge_) ++belge_->yuklenmeyen_resim;
    if (r.resim.alt.empty()) return;
    _yaz_hazirla();
    resim_yer_tutucu(cur_, r.resim.alt);
  }

  // --- Inline markup. ---

  void _ac(std::string_view ad, std::string acilis) {
    _yeniden_ac();
    AcikEleman a{ad, std::move(acilis)};
    acilis_yaz(a);
    yigin_.push_back(std::move(a));
    ++acik_[sira(ad)];
  }

  // Closes every element opened since the last one called ad, and that one;
  // they are not reopened. The count per name keeps a stray end tag from
  // searching the whole stack (a body of many <b> and </i> would otherwise
  // take quadratic time).
  void _kapat(std::string_view ad) {
    if (acik_[sira(ad)] == 0) return;
    for (;;) {
      const std::string_view ust = yigin_.back().ad;
      if (!yeniden_ac_) kapanis_yaz(ust);  // not yet started again in this block: nothing to close
      yigin_.pop_back();
      --acik_[sira(ust)];
      if (ust == ad) break;
    }
    if (yigin_.empty()) yeniden_ac_ = false;
  }

  // The place of a markup element name in ADLAR (called for every inline
  // element: a search of the table cost more than the rest of the work).
  static std::size_t sira(std::string_view ad) {
    if (ad.empty()) return std::size(ADLAR);
    switch (ad.size()) {
      case 1:
        switch (ad[0]) {
          case 'b':
            return 0;
          case 'i':
            return 1;
          case 'u':
            return 2;
          case 's':
            return 3;
          case 'a':
            return 9;
          default:
            break;
        }
        break;
      case 2:
        if (ad == "tt") return 4;
        break;
      case 3:
        if (ad == "big") return 6;
        if (ad == "sub") return 7;
        if (ad == "sup") return 8;
        break;
      case 4:
        if (ad == "span") return 10;
        break;
      case 5:
        if (ad == "small") return 5;
        break;
      default:
        break;
    }
    return std::size(ADLAR);
  }

  void acilis_yaz(const AcikEleman& a) {
    if (!a.acilis.empty()) {
      cur_.append(a.acilis);
      return;
    }
    cur_.push_back('<');
    cur_.append(a.ad);
    cur_.push_back('>');
  }

  void kapanis_yaz(std::string_view ad) {
    cur_.append("</");
    cur_.append(ad);
    cur_.push_back('>');
  }

  GovdeBelgesi* belge_;
  const bool duz_;
  std::string cur_;  // one markup text, or the current block's
  std::vector<AcikEleman> yigin_;
  std::array<std::size_t, std::size(ADLAR) + 1> acik_{};  // open elements per name
  int atla_ = 0;
  bool link_ = false;
  std::string gecici_;

  std::vector<Cerceve> cerceveler_;
  std::array<int, BILINEN> bilinen_{};             // open frames per known element name
  std::map<std::string, int, std::less<>> sayac_;  // and per other name
  int gizli_ = 0;
  Hiza hiza_ = Hiza::bas;
  int alinti_ = 0;
  int baslik_ = 0;

  // The current block of a document.
  bool dolu_ = false;        // has text
  bool yeniden_ac_ = false;  // the open elements are still to be started in it
  int bas_lf_ = 0;           // line feeds before its text
  int onceki_son_lf_ = 0;    // line feeds after the block before it
  Hiza cur_hiza_ = Hiza::bas;
  int cur_alinti_ = 0;
  int cur_baslik_ = 0;
  std::vector<std::unique_ptr<TabloYapimi>> tablolar_;
};

}  // namespace

std::string html_isaretle(std::string_view govde) {
  Donusturucu d(govde.size(), nullptr);
  html_ayristir(govde, d);
  return d.sonuc();
}

GovdeBelgesi html_belgesi(std::string_view govde) {
  GovdeBelgesi b;
  Donusturucu d(govde.size(), &b);
  html_ayristir(govde, d);
  d.bitir();
  return b;
}

GovdeBelgesi duz_belgesi(std::string_view metin) {
  GovdeBelgesi b;
  std::string parca;
  int derinlik = -1;
  auto bitir = [&] {
    if (derinlik < 0) return;
    std::string_view k = kirp_gorunum(parca);
    if (!k.empty()) {
      std::string i = isaretle(k);
      resim_yerlerini_sil(i);
      b.bloklar.push_back(Blok{.isaret = std::move(i), .alinti = derinlik});
    }
    parca.clear();
  };
  for (std::size_t bas = 0; bas <= metin.size();) {
    std::size_t son = metin.find('\n', bas);
    if (son == std::string_view::npos) son = metin.size();
    std::string_view satir = metin.substr(bas, son - bas);
    int d = 0;
    std::size_t i = 0;
    while (i < satir.size() && (satir[i] == '>' || (d > 0 && satir[i] == ' '))) d += satir[i++] == '>';
    if (d > 0 && i > 0 && satir[i - 1] != ' ' && i < satir.size() && satir[i] == ' ') ++i;
    if (d != derinlik) {
      bitir();
      derinlik = d;
    } else {
      parca.push_back('\n');
    }
    parca.append(satir.substr(i));
    bas = son + 1;
  }
  bitir();
  return b;
}

GovdeBelgesi isaret_belgesi(std::string isaret) {
  GovdeBelgesi b;
  resim_yerlerini_sil(isaret);
  if (!isaret.empty()) b.bloklar.push_back(Blok{.isaret = std::move(isaret)});
  return b;
}

std::string belge_isareti(const GovdeBelgesi& belge) {
  std::string h;
  for (const Blok& b : belge.bloklar) {
    if (!h.empty()) h.append(static_cast<std::size_t>(b.once), '\n');
    h.append(b.isaret);
  }
  return h;
}

}  // namespace vardelin::metin
