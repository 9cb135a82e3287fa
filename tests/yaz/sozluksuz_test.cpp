// Spelling where the system has no dictionary for the text's language (a
// language no system has stands for Turkish without hunspell-tr): the
// compose dialog's spelling menu says so in one line, the checking is off,
// and that holds for every dialog opened after.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/ortak/oturum_ortam.hpp"
#include "vardelin_masaustu/api/api.hpp"
#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi.hpp"
#include "vardelin_masaustu/yaz/yazim.hpp"

namespace vardelin::test {
namespace {

// Every item's label in `m` and the menus linked from it, in order.
std::vector<std::string> satirlar(GMenuModel* m) {
  std::vector<std::string> r;
  if (!m) return r;
  for (int i = 0; i < g_menu_model_get_n_items(m); ++i) {
    char* y = nullptr;
    if (g_menu_model_get_item_attribute(m, i, G_MENU_ATTRIBUTE_LABEL, "s", &y)) r.emplace_back(y);
    g_free(y);
    GMenuLinkIter* l = g_menu_model_iterate_item_links(m, i);
    while (g_menu_link_iter_next(l)) {
      GMenuModel* alt = g_menu_link_iter_get_value(l);
      for (auto& s : satirlar(alt)) r.push_back(std::move(s));
      g_object_unref(alt);
    }
    g_object_unref(l);
  }
  return r;
}

class Sozluksuz : public OturumTesti {
 protected:
  GtkTextView* ac() {
    api_ = std::make_shared<api::Api>(sunucu_->adres(), sunucu_->yenileme_tokeni(DEMO));
    metin::Taslak t;
    t.kime = "a@b.c";
    t.govde = "Bugün hava güzel ama yanlşı bir kelime var.";
    auto p = gobj::Ref<YazPenceresi>::paylas(yaz::yaz_penceresi_ac(
        pencere(), api_, t, "", [] {}, [](const api::Hata&) { return false; }));
    pencereler_.push_back(p);
    return yaz::parcalar(p.get()).govde;
  }

  void TearDown() override {
    for (auto& p : pencereler_)
      if (!yaz::kapali(p.get())) adw_dialog_force_close(ADW_DIALOG(p.get()));
    pencereler_.clear();
    OturumTesti::TearDown();
  }

  std::shared_ptr<api::Api> api_;
  std::vector<gobj::Ref<YazPenceresi>> pencereler_;
};

TEST_F(Sozluksuz, MenuBirKezSoylerDenetimKapali) {
  yaz::test::yazim_dili_ata("xx_XX");
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(n == 0 ? "first dialog" : "second dialog");
    GtkTextView* g = ac();
    ASSERT_NE(yaz::yazim_menusu(g), nullptr);
    const auto menu = satirlar(yaz::yazim_menusu(g));
    EXPECT_EQ(std::count(menu.begin(), menu.end(), std::string(yaz::SOZLUK_YOK_YAZISI)), 1);
    // The line is the menu's first and cannot be chosen.
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(menu.front(), yaz::SOZLUK_YOK_YAZISI);
    GMenuModel* ilk = g_menu_model_get_item_link(yaz::yazim_menusu(g), 0, G_MENU_LINK_SECTION);
    ASSERT_NE(ilk, nullptr);
    char* eylem = nullptr;
    EXPECT_FALSE(g_menu_model_get_item_attribute(ilk, 0, G_MENU_ATTRIBUTE_ACTION, "s", &eylem)) << eylem;
    g_free(eylem);
    g_object_unref(ilk);
    // Not checking, and not seeming to: "check spelling" is off.
    EXPECT_FALSE(yaz::yazim_acik(g));
  }
}

}  // namespace
}  // namespace vardelin::test
