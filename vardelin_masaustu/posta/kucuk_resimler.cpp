/*
 * Builds a row of clickable thumbnails from a message's attachments, keeping those whose file
 * names look like pictures. Each thumbnail starts as a placeholder icon and asks the shared
 * IletiResimleri for its picture by the attachment's index; the answer replaces the icon. A click
 * asks the same object again, then either writes the original bytes to a temporary file and opens
 * it, or falls back to saving the attachment. The thumbnails keep a plain pointer to that object,
 * so it must outlive them.
 */
#include "vardelin_masaustu/posta/kucuk_resimler.hpp"

#include <filesystem>
#include <stdexcept>
#include <string>

#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/api/kayit.hpp"
#include "vardelin_masaustu/api/resim.hpp"
#include "vardelin_masaustu/metin/satir.hpp"
#include "vardelin_masaustu/posta/dosya_ac.hpp"
#include "vardelin_masaustu/posta/posta_ic.hpp"
#include "vardelin_masaustu/store/dosya.hpp"

namespace vardelin::posta {
namespace {

// The picture's bytes as a file of a new owner-only folder, on a worker;
// then opened.
void resmi_ac(PostaSayfasi* s, const std::string& ad, std::shared_ptr<const std::string> baytlar) {
  gobj::ZayifRef<PostaSayfasi> zayif(s);
  // The name is reduced to a file name before the worker starts, and the shared pointer keeps the
  // bytes alive until they are written, even if the message is closed meanwhile.
  api::run_async(
      [ad = metin::dosya_adi(ad), baytlar] {
        GError* hata = nullptr;
        // Each call makes a new folder with a random ending, so two pictures of the same name
        // never overwrite each other.
        gchar* klasor = g_dir_make_tmp("vardelin-resim-XXXXXX", &hata);
        if (!klasor) {
          // The text is copied first, because clearing the error frees it.
          const std::string neden = hata ? hata->message : "";
          g_clear_error(&hata);
          throw std::runtime_error("Resim açılamadı: " + neden);
        }
        const std::filesystem::path yol = std::filesystem::path(klasor) / ad;
        g_free(klasor);
        store::atomik_yaz(yol, *baytlar, true);
        return yol.string();
      },
      [zayif](std::string yol) {
        auto p = canli(zayif);
        if (!p) return;
        auto f = gobj::Ref<GFile>::al(g_file_new_for_path(yol.c_str()));
        dosya_ac(sayfa_penceresi(p.get()), f.get());
      },
      [zayif](const api::Hata& h) {
        if (auto p = canli(zayif)) app::bildir(sayfa_penceresi(p.get()), h.mesaj);
      });
}

// `sira` is the place among all the attachments, not among the pictures, since the same number is
// later passed on for saving.
GtkWidget* kucuk_resim(PostaSayfasi* s, IletiResimleri* resimler, const std::string& klasor, std::size_t sira) {
  const Json& ek = resimler->ekler()[sira];
  const std::string ad = api::yazi(ek, "filename");
  const std::string gorunen = metin::gorunen_dosya_adi(ad);
  // A square of KUCUK_RESIM pixels that the picture fits in, its shape kept.
  GtkWidget* resim = gtk_image_new();
  gtk_image_set_pixel_size(GTK_IMAGE(resim), KUCUK_RESIM);
  // Until the picture is in.
  gtk_image_set_from_icon_name(GTK_IMAGE(resim), "image-x-generic-symbolic");
  gtk_widget_add_css_class(resim, "dim-label");
  GtkWidget* dugme = gtk_button_new();
  gtk_widget_add_css_class(dugme, "kucuk-resim");
  gtk_widget_add_css_class(dugme, "flat");
  gtk_button_set_child(GTK_BUTTON(dugme), resim);
  // Plain text: a tooltip set this way is never read as markup.
  gtk_widget_set_tooltip_text(dugme, gorunen.c_str());
  gtk_accessible_update_property(GTK_ACCESSIBLE(dugme), GTK_ACCESSIBLE_PROPERTY_LABEL, gorunen.c_str(), -1);
  gtk_accessible_update_property(GTK_ACCESSIBLE(dugme), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, "Resmi aç", -1);

  // The picture may arrive after the thumbnail is gone, so the callback holds the image weakly and
  // does nothing then.
  gobj::ZayifRef<GtkWidget> zayif(resim);
  resimler->iste(sira, [zayif](const IletiResmi& r) {
    auto w = zayif.al();
    if (!w) return;
    if (!r.cozulen.kucuk) {
      // The same square, with the sign of a picture that is not there.
      gtk_image_set_from_icon_name(GTK_IMAGE(w.get()), "image-missing-symbolic");
      // The icon is drawn at half size while the size request keeps the full square, so the
      // neighbouring thumbnails do not shift.
      gtk_image_set_pixel_size(GTK_IMAGE(w.get()), KUCUK_RESIM / 2);
      gtk_widget_set_size_request(w.get(), KUCUK_RESIM, KUCUK_RESIM);
      return;
    }
    gtk_image_set_from_paintable(GTK_IMAGE(w.get()), GDK_PAINTABLE(r.cozulen.kucuk.get()));
    // The dimming was meant for the placeholder icon; left on, it would fade the picture too.
    gtk_widget_remove_css_class(w.get(), "dim-label");
  });

  gobj::baglan(
      dugme, "clicked",
      [s, resimler, klasor, sira, ad](GtkButton*) {
        resimler->iste(sira, [s, klasor, sira, ad, resimler](const IletiResmi& r) {
          // Opening needs both a decoded picture and its original bytes. If either is missing, the
          // save path below takes over.
          if (r.cozulen.doku && r.baytlar) return resmi_ac(s, ad.empty() ? "resim" : ad, r.baytlar);
          _ek_kaydet(s, klasor, resimler->kimlik(), static_cast<std::int64_t>(sira), ad.empty() ? "ek" : ad);
        });
      },
      s);
  return dugme;
}

}  // namespace

GtkWidget* kucuk_resimler_yeni(PostaSayfasi* s, IletiResimleri* resimler, const std::string& klasor) {
  GtkWidget* akis = nullptr;
  const Json& ekler = resimler->ekler();
  for (std::size_t i = 0; i < ekler.size(); ++i) {
    // Skipped attachments still count in `i`: with "a.pdf" and "b.png", the only thumbnail gets
    // index 1.
    if (!api::resim_adi_mi(api::yazi(ekler[i], "filename"))) continue;
    // The box is made at the first picture found, so a message without one yields null rather than
    // an empty box.
    if (!akis) {
      akis = gtk_flow_box_new();
      gtk_widget_add_css_class(akis, "kucuk-resimler");
      gtk_flow_box_set_selection_mode(GTK_FLOW_BOX(akis), GTK_SELECTION_NONE);
      gtk_flow_box_set_homogeneous(GTK_FLOW_BOX(akis), FALSE);
      gtk_flow_box_set_column_spacing(GTK_FLOW_BOX(akis), 8);
      gtk_flow_box_set_row_spacing(GTK_FLOW_BOX(akis), 8);
      // At most six stand on a line; a seventh starts the next one.
      gtk_flow_box_set_max_children_per_line(GTK_FLOW_BOX(akis), 6);
    }
    gtk_flow_box_append(GTK_FLOW_BOX(akis), kucuk_resim(s, resimler, klasor, i));
  }
  return akis;
}

}  // namespace vardelin::posta
