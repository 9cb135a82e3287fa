// app.kapat ends the application's run at once.
#include <gtest/gtest.h>

#include "tests/ortak/dongu.hpp"
#include "vardelin_masaustu/app/uygulama.hpp"
#include "vardelin_masaustu/gobj.hpp"

using namespace vardelin;

namespace {

TEST(UygulamaKapat, KapatEylemiUygulamayiHemenBitirir) {
  AdwApplication* app = app::uygulama_yeni();
  bool kapatildi = false;
  vardelin::gobj::baglan(app, "activate", [&](GApplication* g) {
    // The action is activated from a timer, so the run is already under way when it has to end.
    vardelin::gobj::bir_kez_sonra(200, [g, &kapatildi] {
      kapatildi = true;
      g_action_group_activate_action(G_ACTION_GROUP(g), "kapat", nullptr);
    });
  }, nullptr, true);
  // Safety net: a run that does not end fails the test instead of hanging.
  bool emniyet_doldu = false;
  // The limit is scaled by the wait factor, so that slow environments do not trip it.
  const guint emniyet = vardelin::gobj::bir_kez_sonra(10000 * vardelin::test::bekleme_kati(), [app, &emniyet_doldu] {
    emniyet_doldu = true;
    g_application_quit(G_APPLICATION(app));
  });
  // g_application_run takes a char**, so the name is a writable array and the list ends with a
  // null pointer.
  char ad[] = "vardelin";
  char* argv[] = {ad, nullptr};
  EXPECT_EQ(g_application_run(G_APPLICATION(app), 1, argv), 0);
  EXPECT_TRUE(kapatildi);
  EXPECT_FALSE(emniyet_doldu);
  // A net that has fired is already gone and its id is no longer valid. Otherwise it must be
  // removed, because it refers to app and to a local variable.
  if (!emniyet_doldu) g_source_remove(emniyet);
  while (GList* l = gtk_application_get_windows(GTK_APPLICATION(app))) gtk_window_destroy(GTK_WINDOW(l->data));
  g_object_unref(app);
}

}  // namespace
