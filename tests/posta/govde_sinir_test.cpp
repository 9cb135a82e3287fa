// The body's link finder runs inside GMarkup's C code. When it fails there
// (memory running out while a link target is copied), the failure is
// reported on standard error and the body is shown whole, without links.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/posta/govde.hpp"
#include "vardelin_masaustu/widgets/uzun_metin.hpp"

namespace {

// While armed, the one allocation the size of this link target fails.
constexpr std::size_t HEDEF_UZUNLUGU = 77777;
std::atomic<bool> kurulu{false};

}  // namespace

void* operator new(std::size_t n) {
  if (kurulu && n == HEDEF_UZUNLUGU + 1) throw std::bad_alloc();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
// Not inlined: the compiler would then see free() meet a pointer from new.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

std::string metni(MektupGovdesi* g) { return vardelin::widgets::gorunen_metin(gtk_text_view_get_buffer(GTK_TEXT_VIEW(g))); }

TEST(GovdeSinir, BaglantiOkunamayincaGovdeBaglantisizGosterilir) {
  const std::string onek = "https://ornek.example/";
  const std::string hedef = onek + std::string(HEDEF_UZUNLUGU - onek.size(), 'x');
  const std::string isaret = "Önce <a href=\"" + hedef + "\">uzun</a> sonra <a href=\"https://iki.example\">iki</a>";

  kurulu = true;
  testing::internal::CaptureStderr();
  auto g = vardelin::gobj::Ref<MektupGovdesi>::paylas(vardelin::posta::mektup_govdesi_yeni(isaret));
  kurulu = false;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Vardelin: geri çağrıda hata: std::bad_alloc\n");
  EXPECT_EQ(metni(g.get()), "Önce uzun sonra iki");
  EXPECT_TRUE(vardelin::posta::mektup_govdesi_baglantilar(g.get()).empty());

  // The same body with memory to spare: both links.
  auto iyi = vardelin::gobj::Ref<MektupGovdesi>::paylas(vardelin::posta::mektup_govdesi_yeni(isaret));
  ASSERT_EQ(vardelin::posta::mektup_govdesi_baglantilar(iyi.get()).size(), 2u);
  EXPECT_EQ(vardelin::posta::mektup_govdesi_baglantilar(iyi.get())[0].hedef, hedef);
}

}  // namespace
