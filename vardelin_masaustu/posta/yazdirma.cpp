#include "vardelin_masaustu/posta/yazdirma.hpp"

#include <memory>
#include <string>

#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/app/ana_pencere.hpp"
#include "vardelin_masaustu/metin/bicim.hpp"
#include "vardelin_masaustu/metin/ozgun_html.hpp"
#include "vardelin_masaustu/metin/satir.hpp"
#include "vardelin_masaustu/posta/govde.hpp"
#include "vardelin_masaustu/posta/ileti_resimleri.hpp"
#include "vardelin_masaustu/posta/muhurlu_gorunum.hpp"
#include "vardelin_masaustu/posta/ozgun_gorunum.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"

namespace vardelin::posta {
namespace {

constexpr const char* YAZDIRILAMADI = "İleti yazdırılamadı.";

// One print under way: the offscreen view that lays the page out and the
// operation, kept until the operation ends.
struct Baski {
  gobj::Ref<GtkWidget> gorunum;
  gobj::Ref<GtkPrintSettings> ayarlar;
  std::function<void(bool)> bitti;
  gobj::ZayifRef<PostaSayfasi> sayfa;
  bool basarisiz = false;
  // Held by itself from the start until it ends: nothing else keeps a
  // print alive while the view lays out and the job runs.
  std::shared_ptr<Baski> kendi;
};

void bitir(const std::shared_ptr<Baski>& b, bool tamam) {
  if (!tamam)
    if (auto p = canli(b->sayfa)) app::bildir(sayfa_penceresi(p.get()), YAZDIRILAMADI);
  if (b->bitti) {
    auto f = std::move(b->bitti);
    b->bitti = nullptr;
    f(tamam);
  }
  // The view and the operation go once their own signal has returned.
  auto tut = std::make_shared<std::shared_ptr<Baski>>(std::move(b->kendi));
  gobj::bir_kez_sonra(0, [tut] { tut->reset(); });
}

void bas(const std::shared_ptr<Baski>& b) {
  auto p = canli(b->sayfa);
  if (!p) return bitir(b, false);
  std::weak_ptr<Baski> zayif = b;
  muhurlu_yazdir(b->gorunum.get(), GTK_WINDOW(sayfa_penceresi(p.get())), b->ayarlar.get(), [zayif](bool tamam) {
    if (auto k = zayif.lock()) bitir(k, tamam);
  });
}

}  // namespace

void yazdir(PostaSayfasi* s, GtkPrintSettings* ayarlar, std::function<void(bool)> bitti) {
  const Json* m = gosterilen_mesaj(s);
  if (!m) {
    if (bitti) bitti(false);
    return;
  }
  auto b = std::make_shared<Baski>();
  b->kendi = b;
  b->bitti = std::move(bitti);
  b->sayfa = gobj::ZayifRef<PostaSayfasi>(s);
  if (ayarlar) b->ayarlar = gobj::Ref<GtkPrintSettings>::paylas(ayarlar);
  const bool ozgun = ozgun_gosteriliyor(s);
  metin::YazdirmaBasligi baslik{metin::konu_yazisi(api::yazi(*m, "subject")),
                                metin::gonderen_satiri(api::yazi(*m, "from")), api::yazi(*m, "to"), api::yazi(*m, "cc"),
                                metin::tarih(api::yazi(*m, "date"), true)};
  // The page is made off the main loop: the text view's markup of a long
  // newsletter takes several frames.
  api::run_async(
      [mesaj = *m, baslik, ozgun] {
        return metin::yazdirma_sayfasi(baslik, ozgun ? api::yazi(mesaj, "body_html") : govde_isareti(mesaj), ozgun);
      },
      [b, mesaj = *m, klasor = gosterilen_klasor(s)](std::string sayfa) {
        auto p = canli(b->sayfa);
        if (!p) return bitir(b, false);
        std::weak_ptr<Baski> zayif = b;
        // The print's own view holds the pictures' cache for its page.
        GtkWidget* v = muhurlu_gorunum_yeni(
            std::move(sayfa),
            [zayif](const std::string& cid, std::function<void(std::optional<Resim>)> ver) {
              auto k = zayif.lock();
              mesaj_resmi(k && k->gorunum ? ileti_resimleri(GTK_WIDGET(k->gorunum.get())) : nullptr, cid,
                          std::move(ver));
            },
            nullptr,
            [zayif](bool tamam) {
              auto k = zayif.lock();
              if (!k) return;
              if (!tamam) return bitir(k, false);
              bas(k);
            });
        b->gorunum = gobj::Ref<GtkWidget>::paylas(v);
        ozgun_resimleri(v, p.get(), mesaj, klasor);
      },
      [b](const api::Hata&) { bitir(b, false); });
}

}  // namespace vardelin::posta
