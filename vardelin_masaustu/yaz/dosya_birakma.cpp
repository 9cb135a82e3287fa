#include "vardelin_masaustu/yaz/dosya_birakma.hpp"

#include <memory>

#include "vardelin_masaustu/gobj.hpp"

namespace vardelin::yaz {
namespace {

// Attaches the GFiles of a GdkFileList value in their order.
void listeyi_ekle(EkSeridi* s, const GValue* deger) {
  if (!deger || !G_VALUE_HOLDS(deger, GDK_TYPE_FILE_LIST)) return;
  auto* liste = static_cast<GdkFileList*>(g_value_get_boxed(deger));
  if (!liste) return;
  auto model = gobj::Ref<GListStore>::al(g_list_store_new(G_TYPE_FILE));
  GSList* dosyalar = gdk_file_list_get_files(liste);
  for (GSList* l = dosyalar; l; l = l->next) g_list_store_append(model.get(), l->data);
  g_slist_free(dosyalar);
  dosyalari_ekle(s, G_LIST_MODEL(model.get()));
}

// Whether the clipboard offers a file list, natively or as a format GDK turns
// into one (text/uri-list from another program).
bool dosya_var(GdkClipboard* pano) {
  GdkContentFormats* f =
      gdk_content_formats_union_deserialize_gtypes(gdk_content_formats_ref(gdk_clipboard_get_formats(pano)));
  const bool var = gdk_content_formats_contain_gtype(f, GDK_TYPE_FILE_LIST);
  gdk_content_formats_unref(f);
  return var;
}

// Called by GDK when the clipboard has been read; `veri` is a heap weak
// reference to the strip.
void okundu(GObject* kaynak, GAsyncResult* sonuc, gpointer veri) noexcept {
  std::unique_ptr<gobj::ZayifRef<EkSeridi>> zayif(static_cast<gobj::ZayifRef<EkSeridi>*>(veri));
  try {
    // A clipboard that changed or failed meanwhile: nothing to attach, nothing to say.
    const GValue* deger = gdk_clipboard_read_value_finish(GDK_CLIPBOARD(kaynak), sonuc, nullptr);
    if (auto s = zayif->al()) listeyi_ekle(s.get(), deger);
  } catch (...) {
    gobj::kacan_hata();
  }
}

}  // namespace

void dosya_alicilari_kur(GtkWidget* hedef, EkSeridi* seridi) {
  GtkDropTarget* birak = gtk_drop_target_new(GDK_TYPE_FILE_LIST, GDK_ACTION_COPY);
  // Capture: the text view and the entry rows take dropped text themselves,
  // and would take a file list as its names.
  gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(birak), GTK_PHASE_CAPTURE);
  gobj::baglan(
      birak, "drop",
      [seridi](GtkDropTarget*, const GValue* deger, double, double) -> gboolean {
        listeyi_ekle(seridi, deger);
        return TRUE;
      },
      seridi);
  gtk_widget_add_controller(hedef, GTK_EVENT_CONTROLLER(birak));

  GtkEventController* tus = gtk_event_controller_key_new();
  gtk_event_controller_set_propagation_phase(tus, GTK_PHASE_CAPTURE);
  gobj::baglan(
      tus, "key-pressed",
      [hedef, seridi](GtkEventControllerKey*, guint deger, guint, GdkModifierType durum) -> gboolean {
        const auto degistirici = durum & gtk_accelerator_get_default_mod_mask();
        if ((deger != GDK_KEY_v && deger != GDK_KEY_V) || degistirici != GDK_CONTROL_MASK) return FALSE;
        GdkClipboard* pano = gtk_widget_get_clipboard(hedef);
        if (!dosya_var(pano)) return FALSE;  // text: the focused field pastes it
        gdk_clipboard_read_value_async(pano, GDK_TYPE_FILE_LIST, G_PRIORITY_DEFAULT, nullptr, okundu,
                                       new gobj::ZayifRef<EkSeridi>(seridi));
        return TRUE;
      },
      seridi);
  gtk_widget_add_controller(hedef, tus);
}

}  // namespace vardelin::yaz
