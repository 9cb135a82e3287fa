// The outbox: its folder row and list page, the messages kept in the store,
// and their sending when the service answers.
#include "vardelin_masaustu/posta/giden_kutusu.hpp"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/depo/depo.hpp"
#include "vardelin_masaustu/metin/harf.hpp"
#include "vardelin_masaustu/metin/satir.hpp"
#include "vardelin_masaustu/posta/cevrimdisi.hpp"
#include "vardelin_masaustu/posta/coklu_secim.hpp"
#include "vardelin_masaustu/posta/islem_kuyrugu.hpp"
#include "vardelin_masaustu/store/dosya.hpp"
#include "vardelin_masaustu/widgets/yikici_soru.hpp"
#include "vardelin_masaustu/yaz/gonderim.hpp"

namespace vardelin::posta {
namespace {

using Oge = GidenKutusu::Oge;
using OgeRef = std::shared_ptr<Oge>;

constexpr const char* OGE_ANAHTARI = "vardelin-giden";

GidenKutusu& gk(PostaSayfasi* s) { return *durum(s).giden; }

bool gosteriliyor(PostaSayfasi* s) { return liste_klasoru(s) == GIDEN_KUTUSU; }

// Writes the message's state to its row; on the store's thread or a worker.
void depoda_guncelle(depo::Depo& dp, std::int64_t k, const api::Giden& g) {
  if (!k) return;
  try {
    dp.giden_guncelle(k, api::giden_json(g));
  } catch (const std::exception&) {
    // The store said so once by itself; the message is still on screen.
  }
}

void depodan_sil(PostaSayfasi* s, const OgeRef& o) {
  if (auto dp = sayfa_deposu(s))
    dp->is(
        [k = o->kimlik](depo::Depo& d) {
          if (const std::int64_t n = satir_numarasi(k)) d.giden_sil(n);
        },
        {}, [](const api::Hata&) {});
}

void guncelle(PostaSayfasi* s);

void sil_sor(PostaSayfasi* s, const OgeRef& o) {
  AdwDialog* soru =
      widgets::yikici_soru("İleti silinsin mi?", "Giden kutusundaki ileti gönderilmeden silinecek.", "Vazgeç", "Sil");
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  gobj::baglan(soru, "response", [zayif, o](AdwAlertDialog*, const char* yanit) {
    auto p = zayif.al();
    if (!p || std::string_view(yanit) != widgets::SORU_EVET) return;
    GidenKutusu& g = gk(p.get());
    if (g.yolda == o) return;  // it went meanwhile
    std::erase(g.ogeler, o);
    depodan_sil(p.get(), o);
    guncelle(p.get());
  });
  adw_dialog_present(soru, GTK_WIDGET(sayfa_penceresi(s)));
}

void yine_gonder(PostaSayfasi* s, const OgeRef& o) {
  o->giden.durum = api::GidenDurumu::bekliyor;
  o->giden.hata.clear();
  if (auto dp = sayfa_deposu(s))
    dp->is([k = o->kimlik, g = o->giden](depo::Depo& d) { depoda_guncelle(d, satir_numarasi(k), g); }, {},
           [](const api::Hata&) {});
  guncelle(s);
  gidenleri_gonder(s);
}

// Taken out of the outbox into the compose dialog; sent from there, or put
// back when it cannot go.
void duzenle(PostaSayfasi* s, const OgeRef& o) {
  GidenKutusu& g = gk(s);
  if (g.yolda == o) return;
  std::erase(g.ogeler, o);
  depodan_sil(s, o);
  guncelle(s);
  _giden_duzenle(s, o->giden.ileti);
}

// A send that may have gone is sent again only when the user says so: the
// question's safe answer is the default, and Escape gives it too. (The
// question is the body: a heading that long trips this libadwaita's
// measuring of the dialog.)
void yine_gonder_sor(PostaSayfasi* s, const OgeRef& o) {
  AdwDialog* soru = widgets::yikici_soru("Yine gönderilsin mi?", YINE_GONDER_SORUSU, "Vazgeç", "Yine gönder");
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  gobj::baglan(soru, "response", [zayif, o](AdwAlertDialog*, const char* yanit) {
    auto p = canli(zayif);
    if (!p || std::string_view(yanit) != widgets::SORU_EVET) return;
    GidenKutusu& g = gk(p.get());
    // Deleted or taken out meanwhile: nothing to send.
    if (g.yolda == o || std::find(g.ogeler.begin(), g.ogeler.end(), o) == g.ogeler.end()) return;
    yine_gonder(p.get(), o);
  });
  adw_dialog_present(soru, GTK_WIDGET(sayfa_penceresi(s)));
}

GtkWidget* dugme(const char* yazi) {
  GtkWidget* b = gtk_button_new_with_label(yazi);
  gtk_widget_set_valign(b, GTK_ALIGN_CENTER);
  return b;
}

GtkWidget* satir_yazisi(const std::string& yazi, const char* ad) {
  GtkWidget* l = gtk_label_new(yazi.c_str());
  gtk_widget_set_name(l, ad);
  gtk_label_set_xalign(GTK_LABEL(l), 0);
  gtk_label_set_single_line_mode(GTK_LABEL(l), TRUE);
  gtk_label_set_ellipsize(GTK_LABEL(l), PANGO_ELLIPSIZE_END);
  return l;
}

// One message of the outbox: its subject, its recipients and its state each
// on a line of its own that is cut at its end rather than wrapped (a narrow
// window keeps the row to four lines and never breaks an address), the
// warning of a send that may have gone in the warning colour, the buttons
// under them. The texts are the user's own: labels never read markup.
GtkWidget* satir(PostaSayfasi* s, const OgeRef& o) {
  const api::Giden& g = o->giden;
  GtkWidget* r = gtk_list_box_row_new();
  GtkWidget* kutu = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  gtk_widget_set_margin_start(kutu, 12);
  gtk_widget_set_margin_end(kutu, 12);
  gtk_widget_set_margin_top(kutu, 10);
  gtk_widget_set_margin_bottom(kutu, 10);
  const bool yolda = gk(s).yolda == o;
  const bool sorunlu = g.durum != api::GidenDurumu::bekliyor;
  const bool belirsiz = g.durum == api::GidenDurumu::belirsiz;
  GtkWidget* simge = gtk_image_new_from_icon_name(sorunlu ? "dialog-warning-symbolic" : "mail-send-symbolic");
  gtk_widget_set_valign(simge, GTK_ALIGN_START);
  if (sorunlu) gtk_widget_add_css_class(simge, "warning");
  gtk_box_append(GTK_BOX(kutu), simge);
  GtkWidget* sutun = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
  gtk_widget_set_hexpand(sutun, TRUE);
  GtkWidget* konu = satir_yazisi(metin::konu_yazisi(metin::kirp(g.ileti.konu)), "giden-konu");
  gtk_widget_add_css_class(konu, "heading");
  gtk_box_append(GTK_BOX(sutun), konu);
  GtkWidget* kime = satir_yazisi("Kime: " + metin::kirp(g.ileti.kime), "giden-kime");
  gtk_widget_add_css_class(kime, "dim-label");
  gtk_box_append(GTK_BOX(sutun), kime);
  GtkWidget* hal = satir_yazisi(yolda ? "Gönderiliyor…" : api::giden_durum_yazisi(g), "giden-durum");
  if (sorunlu && !yolda) {
    gtk_widget_add_css_class(hal, belirsiz ? "warning" : "error");
    gtk_widget_add_css_class(hal, "heading");
    // A reason may be longer than the row: it wraps, at words where it can.
    gtk_label_set_single_line_mode(GTK_LABEL(hal), FALSE);
    gtk_label_set_ellipsize(GTK_LABEL(hal), PANGO_ELLIPSIZE_NONE);
    gtk_label_set_wrap(GTK_LABEL(hal), TRUE);
    gtk_label_set_wrap_mode(GTK_LABEL(hal), PANGO_WRAP_WORD_CHAR);
  } else {
    gtk_widget_add_css_class(hal, "dim-label");
  }
  gtk_box_append(GTK_BOX(sutun), hal);
  gtk_box_append(GTK_BOX(kutu), sutun);
  gtk_list_box_row_set_child(GTK_LIST_BOX_ROW(r), kutu);
  if (yolda) {
    gtk_widget_set_sensitive(r, FALSE);
    return r;
  }
  GtkWidget* dugmeler = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  gtk_widget_set_halign(dugmeler, GTK_ALIGN_END);
  gtk_widget_set_margin_top(dugmeler, 6);
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  if (sorunlu) {
    GtkWidget* yine = dugme("Yine gönder");
    gobj::baglan(yine, "clicked", [zayif, o, belirsiz](GtkButton*) {
      auto p = canli(zayif);
      if (!p) return;
      if (belirsiz)
        yine_gonder_sor(p.get(), o);
      else
        yine_gonder(p.get(), o);
    });
    gtk_box_append(GTK_BOX(dugmeler), yine);
  }
  GtkWidget* sil = dugme("Sil");
  gobj::baglan(sil, "clicked", [zayif, o](GtkButton*) {
    if (auto p = canli(zayif)) sil_sor(p.get(), o);
  });
  gtk_box_append(GTK_BOX(dugmeler), sil);
  gtk_box_append(GTK_BOX(sutun), dugmeler);
  gtk_list_box_row_set_activatable(GTK_LIST_BOX_ROW(r), TRUE);
  gtk_widget_set_tooltip_text(r, "Değiştirmek için aç");
  // The list's activation (a click, Enter) opens it: see sayfa.
  g_object_set_data_full(G_OBJECT(r), OGE_ANAHTARI, new OgeRef(o), [](gpointer v) { delete static_cast<OgeRef*>(v); });
  return r;
}

void guncelle(PostaSayfasi* s) {
  GidenKutusu& g = gk(s);
  const std::size_t n = g.ogeler.size();
  gtk_label_set_text(g.sayac, n ? std::to_string(n).c_str() : "");
  gtk_widget_set_visible(GTK_WIDGET(g.klasor_satiri), n > 0);
  const std::string ad = std::string(GIDEN_ETIKETI) + (n ? ", " + std::to_string(n) + " ileti" : "");
  gtk_accessible_update_property(GTK_ACCESSIBLE(g.klasor_satiri), GTK_ACCESSIBLE_PROPERTY_LABEL, ad.c_str(), -1);
  gtk_list_box_remove_all(g.liste);
  for (const OgeRef& o : g.ogeler) gtk_list_box_append(g.liste, satir(s, o));
  if (n == 0 && gosteriliyor(s)) {
    // Emptied while shown: the inbox takes its place.
    gtk_list_box_select_row(klasor_paneli(s).klasor_listesi,
                            gtk_list_box_get_row_at_index(klasor_paneli(s).klasor_listesi, 0));
    _klasor_sec(s, "INBOX");
  }
}

GtkWidget* sayfa(PostaSayfasi* s) {
  GidenKutusu& g = gk(s);
  GtkWidget* kutu = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
  gtk_widget_set_margin_start(kutu, 12);
  gtk_widget_set_margin_end(kutu, 12);
  gtk_widget_set_margin_top(kutu, 12);
  gtk_widget_set_margin_bottom(kutu, 12);
  GtkWidget* aciklama = gtk_label_new("Bu iletiler hizmet yanıt verince sırayla gönderilecek.");
  gtk_label_set_wrap(GTK_LABEL(aciklama), TRUE);
  gtk_label_set_xalign(GTK_LABEL(aciklama), 0);
  gtk_widget_add_css_class(aciklama, "dim-label");
  gtk_box_append(GTK_BOX(kutu), aciklama);
  g.liste = GTK_LIST_BOX(gtk_list_box_new());
  gtk_list_box_set_selection_mode(g.liste, GTK_SELECTION_NONE);
  gtk_widget_add_css_class(GTK_WIDGET(g.liste), "boxed-list");
  gtk_accessible_update_property(GTK_ACCESSIBLE(g.liste), GTK_ACCESSIBLE_PROPERTY_LABEL, GIDEN_ETIKETI, -1);
  gobj::baglan(
      g.liste, "row-activated",
      [s](GtkListBox*, GtkListBoxRow* r) {
        auto* o = static_cast<OgeRef*>(g_object_get_data(G_OBJECT(r), OGE_ANAHTARI));
        if (o && canli(gobj::ZayifRef<PostaSayfasi>(s))) duzenle(s, *o);
      },
      s);
  gtk_box_append(GTK_BOX(kutu), GTK_WIDGET(g.liste));
  GtkWidget* kaydirma = gtk_scrolled_window_new();
  gtk_widget_set_vexpand(kaydirma, TRUE);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(kaydirma), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(kaydirma), kutu);
  return kaydirma;
}

GtkWidget* klasor_satiri(PostaSayfasi* s) {
  GidenKutusu& g = gk(s);
  GtkWidget* satir = gtk_list_box_row_new();
  GtkWidget* kutu = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  gtk_widget_set_margin_start(kutu, 6);
  gtk_widget_set_margin_end(kutu, 6);
  gtk_widget_set_margin_top(kutu, 6);
  gtk_widget_set_margin_bottom(kutu, 6);
  gtk_box_append(GTK_BOX(kutu), gtk_image_new_from_icon_name("mail-send-receive-symbolic"));
  GtkWidget* ad = gtk_label_new(GIDEN_ETIKETI);
  gtk_label_set_xalign(GTK_LABEL(ad), 0);
  gtk_widget_set_hexpand(ad, TRUE);
  gtk_box_append(GTK_BOX(kutu), ad);
  g.sayac = GTK_LABEL(gtk_label_new(""));
  gtk_widget_add_css_class(GTK_WIDGET(g.sayac), "klasor-sayac");
  gtk_box_append(GTK_BOX(kutu), GTK_WIDGET(g.sayac));
  gtk_list_box_row_set_child(GTK_LIST_BOX_ROW(satir), kutu);
  g.klasor_satiri = GTK_LIST_BOX_ROW(satir);
  gtk_widget_set_visible(satir, FALSE);
  return satir;
}

}  // namespace

void giden_kutusu_kur(PostaSayfasi* s) {
  gtk_list_box_append(klasor_paneli(s).klasor_listesi, klasor_satiri(s));
  gtk_stack_add_named(liste_paneli(s).liste_yigin, sayfa(s), GIDEN_KUTUSU);
  gobj::baglan(
      klasor_paneli(s).klasor_listesi, "row-activated",
      [s](GtkListBox*, GtkListBoxRow* r) {
        if (r == gk(s).klasor_satiri) giden_kutusunu_goster(s);
      },
      s);
  auto dp = sayfa_deposu(s);
  if (!dp) return;
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  dp->is([](depo::Depo& dd) { return dd.gidenler(); },
         [zayif](std::vector<std::pair<std::int64_t, Json>> satirlar) {
           auto p = canli(zayif);
           if (!p) return;
           GidenKutusu& g = gk(p.get());
           for (auto& [k, j] : satirlar) {
             auto giden = api::giden_oku(j);
             // A record this program cannot read stays in the store, untouched.
             if (!giden) continue;
             g.ogeler.push_back(std::make_shared<Oge>(Oge{bilinen_satir(k), std::move(*giden)}));
           }
           guncelle(p.get());
           gidenleri_gonder(p.get());
         },
         [](const api::Hata&) {});
}

bool giden_kutusuna_koy(PostaSayfasi* s, const store::YazTaslagi& ileti) {
  auto dp = sayfa_deposu(s);
  if (!dp) return false;
  auto o = std::make_shared<Oge>();
  o->giden.ileti = ileti;
  YazilacakSatir yeni;
  auto soz = yeni.soz;
  o->kimlik = yeni.satir;
  auto kimlik_sozu = std::make_shared<std::promise<std::vector<api::EkKimligi>>>();
  o->ek_kimlikleri = kimlik_sozu->get_future().share();
  gobj::ZayifRef<AnaPencere> pencere(sayfa_penceresi(s));
  // Which file each attachment is, taken now (on the store's thread, off
  // the interface's): the message is sent only with those very files.
  dp->is(
      [soz, kimlik_sozu, giden = o->giden](depo::Depo& dd) mutable {
        for (const std::string& y : giden.ileti.ekler)
          giden.ek_kimlikleri.push_back(api::ek_kimligi(store::utf8_yol(y)));
        kimlik_sozu->set_value(giden.ek_kimlikleri);
        bool yazildi = true;
        try {
          soz->set_value(dd.giden_ekle(api::giden_json(giden)));
        } catch (const std::exception&) {
          soz->set_value(0);
          yazildi = false;
        }
        return std::make_pair(yazildi, giden.ek_kimlikleri);
      },
      [pencere, o](std::pair<bool, std::vector<api::EkKimligi>> sonuc) {
        o->giden.ek_kimlikleri = std::move(sonuc.second);
        if (sonuc.first) return;
        if (auto w = pencere.al())
          app::bildir(w.get(), "Giden kutusu bu bilgisayara yazılamadı; ileti ancak program açıkken gönderilebilir.");
      },
      [](const api::Hata&) {});
  gk(s).ogeler.push_back(o);
  guncelle(s);
  app::bildir(sayfa_penceresi(s), "İleti giden kutusuna kondu; bağlantı gelince gönderilecek.");
  return true;
}

void gidenleri_gonder(PostaSayfasi* s) {
  PostaDurum& d = durum(s);
  GidenKutusu& g = gk(s);
  if (g.yolda || cevrimdisi(s)) return;
  const auto it = std::find_if(g.ogeler.begin(), g.ogeler.end(),
                               [](const OgeRef& o) { return o->giden.durum == api::GidenDurumu::bekliyor; });
  if (it == g.ogeler.end()) return;
  OgeRef o = *it;
  g.yolda = o;
  guncelle(s);
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  api::run_async(
      [a = d.api, dp = sayfa_deposu(s), g = o->giden, kimlik = o->kimlik, hazir = o->ek_kimlikleri]() mutable {
        const std::int64_t k = satir_numarasi(kimlik);
        if (hazir.valid()) g.ek_kimlikleri = hazir.get();
        const store::YazTaslagi& t = g.ileti;
        // Marked before the request goes: a kill while it is out leaves it
        // "may have gone" for the next start, never sent a second time.
        g.durum = api::GidenDurumu::belirsiz;
        g.hata.clear();
        if (dp) depoda_guncelle(*dp, k, g);
        try {
          std::vector<std::filesystem::path> ekler;
          for (const std::string& y : t.ekler) ekler.push_back(store::utf8_yol(y));
          // As the compose dialog sends it: the body as typed, the rest trimmed.
          a->gonder(metin::kirp(t.kime), metin::kirp(t.konu), t.govde, metin::kirp(t.cc), metin::kirp(t.bcc), ekler,
                    t.yanit_kimligi, t.gonderen_adi, nullptr, g.ek_kimlikleri);
        } catch (...) {
          const api::Hata h = api::Hata::yakala(std::current_exception());
          g.durum = api::gonderim_sonrasi(h);
          g.hata = yaz::gonderim_hatasi(h);
          if (dp) depoda_guncelle(*dp, k, g);
          throw;
        }
        if (dp && k) {
          try {
            dp->giden_sil(k);
          } catch (const std::exception&) {
            // Left marked "may have gone": never sent again by itself.
          }
        }
        // Counted for address completion, as a send from the dialog is.
        if (dp)
          dp->gonderildi(Json{{"to", metin::kirp(t.kime)}, {"cc", metin::kirp(t.cc)}, {"bcc", metin::kirp(t.bcc)}});
      },
      [zayif, o] {
        auto p = canli(zayif);
        if (!p) return;
        GidenKutusu& gg = gk(p.get());
        gg.yolda = nullptr;
        std::erase(gg.ogeler, o);
        guncelle(p.get());
        app::bildir(sayfa_penceresi(p.get()), "Giden kutusundaki ileti gönderildi.");
        if (liste_klasoru(p.get()) == "Sent") yukle(p.get(), true);
        _hizmet_yanitladi(p.get());
      },
      [zayif, o](const api::Hata& h) {
        auto p = canli(zayif);
        if (!p) return;
        GidenKutusu& gg = gk(p.get());
        gg.yolda = nullptr;
        o->giden.durum = api::gonderim_sonrasi(h);
        o->giden.hata = yaz::gonderim_hatasi(h);
        guncelle(p.get());
        if (_oturum(p.get(), h)) return;
        if (o->giden.durum == api::GidenDurumu::bekliyor) {
          // Still no connection: it waits, first in line.
          cevrimdisi_ol(p.get(), h);
          return;
        }
        app::bildir(sayfa_penceresi(p.get()), o->giden.durum == api::GidenDurumu::belirsiz
                                                  ? "Giden kutusundaki ileti gönderilmiş olabilir; “Gönderilenler” "
                                                    "klasörüne bakıp gerekirse yine gönder."
                                                  : "Giden kutusundaki ileti gönderilemedi: " + h.mesaj);
        // A refusal is an answer of the service; a send cut short is not.
        if (o->giden.durum == api::GidenDurumu::hata)
          _hizmet_yanitladi(p.get());
        else
          gidenleri_gonder(p.get());
      });
}

void giden_kutusunu_goster(PostaSayfasi* s) { _klasor_sec(s, GIDEN_KUTUSU); }

std::size_t gonderilmemis_sayisi(PostaSayfasi* s) {
  const PostaDurum& d = durum(s);
  return d.giden ? d.giden->ogeler.size() : 0;
}

}  // namespace vardelin::posta
