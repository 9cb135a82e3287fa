// Exceptions stop where C++ hands control back to GLib: signal handlers,
// actions and one-shot timers report them on standard error and the program
// goes on.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/ortak/dongu.hpp"
#include "vardelin_masaustu/gobj.hpp"

// A bare object with one signal that returns a value: "sayi" (gint) -> gint.
G_DECLARE_FINAL_TYPE(Denek, denek, VARDELIN, DENEK, GObject)
struct _Denek {
  // GObject requires the parent structure as the first member, so that a pointer to the object is
  // also a valid GObject pointer.
  GObject parent_instance;
};
// Generates denek_get_type() and expects the functions denek_class_init and denek_init under
// exactly these names.
G_DEFINE_FINAL_TYPE(Denek, denek, G_TYPE_OBJECT)
static void denek_class_init(DenekClass* k) {
  g_signal_new("sayi", G_TYPE_FROM_CLASS(k), G_SIGNAL_RUN_LAST, 0, nullptr, nullptr, nullptr, G_TYPE_INT, 1,
               G_TYPE_INT);
}
static void denek_init(Denek*) {}

namespace {

using vardelin::gobj::Ref;

TEST(GobjSinir, DegerDondurenIsleyicininHatasiVarsayilanDeger) {
  struct Durum {
    int girdi;
    int beklenen;
    const char* hata_satiri;  // what standard error gets, or "" for nothing
  };
  const Durum durumlar[] = {
      {4, 8, ""},
      {-1, 0, "Vardelin: geri çağrıda hata: eksi sayı\n"},
      {0, 0, "Vardelin: geri çağrıda bilinmeyen hata\n"},
  };
  for (const auto& d : durumlar) {
    auto denek = Ref<Denek>::al(static_cast<Denek*>(g_object_new(denek_get_type(), nullptr)));
    vardelin::gobj::baglan(denek.get(), "sayi", [](Denek*, gint x) -> gint {
      if (x < 0) throw std::runtime_error("eksi sayı");
      // An int is no std::exception and carries no text, so it takes the path with the "unknown
      // error" message.
      if (x == 0) throw 0;
      return x * 2;
    });
    testing::internal::CaptureStderr();
    // Starts at -1, so the 0 expected after an exception must have been written by the emission
    // and is not a leftover.
    gint donus = -1;
    g_signal_emit_by_name(denek.get(), "sayi", d.girdi, &donus);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), d.hata_satiri) << d.girdi;
    EXPECT_EQ(donus, d.beklenen) << d.girdi;
  }
}

TEST(GobjSinir, HataVerenEylemSonrakiEtkinlestirmeleriEngellemez) {
  auto grup = Ref<GSimpleActionGroup>::al(g_simple_action_group_new());
  int cagri = 0;
  vardelin::gobj::eylem_ekle(G_ACTION_MAP(grup.get()), "dene", [&cagri] {
    // The counter goes up before the throw, so only the first activation fails and the second runs
    // through.
    if (++cagri == 1) throw std::runtime_error("ilk kez olmadı");
  });
  testing::internal::CaptureStderr();
  g_action_group_activate_action(G_ACTION_GROUP(grup.get()), "dene", nullptr);
  g_action_group_activate_action(G_ACTION_GROUP(grup.get()), "dene", nullptr);
  // Two activations but one line: the second must report nothing.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Vardelin: geri çağrıda hata: ilk kez olmadı\n");
  EXPECT_EQ(cagri, 2);
}

TEST(GobjSinir, BirKezSonraHatasiDonguyuDurdurmaz) {
  bool sonraki = false;
  testing::internal::CaptureStderr();
  // Added first with the same delay, so the exception comes before the second timer. Had it
  // stopped the loop, sonraki would stay false and the wait below would fail.
  vardelin::gobj::bir_kez_sonra(0, [] { throw std::logic_error("zamanlayıcı"); });
  vardelin::gobj::bir_kez_sonra(0, [&sonraki] { sonraki = true; });
  EXPECT_TRUE(vardelin::test::bekle_ki([&] { return sonraki; }));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Vardelin: geri çağrıda hata: zamanlayıcı\n");
}

}  // namespace
