// html_isaretle on a newsletter-sized body: throughput, growth from one copy
// to eight (should be linear), and the cost of the conversion against
// tokenizing alone. Prints figures only; nothing here fails on time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/hedef.hpp"
#include "bench/posta/bulten.hpp"
#include "vardelin_masaustu/metin/govde_belgesi.hpp"
#include "vardelin_masaustu/metin/html_ayristirici.hpp"
#include "vardelin_masaustu/metin/isaret.hpp"

namespace {

using namespace vardelin::metin;

// One article block of a mail-tool newsletter: layout tables, inline styles,
// tracking links with query strings, images and plenty of entities.
void makale_ekle(std::string& h, int n) {
  // The article number goes into the links, the image and the heading, so no two blocks are
  // identical. The discount runs from 10 to 49 and the price from 19 to 98: article 45 shows 15
  // percent (45 % 40 = 5) and 64,90 euros (45 % 80 = 45).
  std::string k = std::to_string(n);
  h += "<tr><td class=\"col\" style=\"padding:16px 24px;font-family:Arial,Helvetica,sans-serif;"
       "font-size:15px;line-height:22px;color:#333333;\" valign=\"top\">\n"
       "<table role=\"presentation\" width=\"100%\" cellpadding=\"0\" cellspacing=\"0\" border=\"0\"><tr>"
       "<td width=\"180\" style=\"padding-right:12px;\"><a href=\"https://bulten.ornek.com.tr/r?u=https%3A%2F%2F"
       "ornek.com.tr%2Furun%2F" +
       k + "&amp;utm_source=bulten&amp;utm_medium=e-posta&amp;utm_campaign=mart&amp;uid=8f3a" + k +
       "\" target=\"_blank\"><img src=\"https://cdn.ornek.com.tr/gorsel/" + k +
       ".jpg\" width=\"180\" height=\"120\" alt=\"&Uuml;r&uuml;n " + k +
       "\" style=\"display:block;border:0;"
       "outline:none;\"></a></td>\n<td valign=\"top\"><h2 style=\"margin:0 0 8px;font-size:20px;color:#111;\">"
       "Haftan&#305;n f&#305;rsat&#305; #" +
       k + " &ndash; <span style=\"color:#c00\">%" + std::to_string(10 + n % 40) +
       "&nbsp;indirim</span></h2>\n"
       "<p style=\"margin:0 0 12px;\">Bu &uuml;r&uuml;n&nbsp;<strong>&euro;" +
       std::to_string(19 + n % 80) +
       ",90</strong>&rsquo;dan ba&#351;l&#305;yor. <em>Stoklarla s&#305;n&#305;rl&#305;d&#305;r</em> &mdash; "
       "ayr&#305;nt&#305;lar i&ccedil;in https://ornek.com.tr/sss?konu=" +
       k +
       " adresine bak ya da "
       "<a href=\"mailto:destek@ornek.com.tr?subject=Soru%20" +
       k +
       "\" style=\"color:#06c;\">bize yaz</a>.</p>\n"
       "<ul style=\"margin:0;padding-left:18px;\"><li>&Uuml;cretsiz kargo &amp; iade</li>"
       "<li>Taksit &lt;12 ay&gt; se&ccedil;enekleri</li><li><b>Son g&uuml;n:</b> 31&nbsp;Mart</li></ul>\n"
       "<table class=\"btn\" cellpadding=\"0\" cellspacing=\"0\"><tr><td bgcolor=\"#0066cc\" style=\"border-radius:4px;"
       "mso-padding-alt:12px 24px;\"><a "
       "href=\"https://bulten.ornek.com.tr/r?u=https%3A%2F%2Fornek.com.tr%2Fsepet&amp;id=" +
       k +
       "\" style=\"color:#ffffff;text-decoration:none;display:inline-block;padding:12px 24px;"
       "font-weight:bold;\">Sepete ekle &rarr;</a></td></tr></table>\n"
       "</td></tr></table></td></tr>\n<!--[if mso]><tr><td height=\"8\">&nbsp;</td></tr><![endif]-->\n";
}

// Returns a complete document of at least hedef_boy bytes. A target smaller than the head still
// gives a well-formed page, with no articles in it.
std::string bulten(std::size_t hedef_boy) {
  std::string h =
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n<html><head>"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"
      "<title>Haftal&#305;k B&uuml;lten</title><style type=\"text/css\">body{margin:0;padding:0}"
      "table,td{border-collapse:collapse}@media only screen and (max-width:480px){.col{width:100%!important}}"
      "</style></head>\n<body style=\"margin:0;background:#f4f4f4;\">\n"
      "<table role=\"presentation\" width=\"100%\" bgcolor=\"#f4f4f4\"><tr><td align=\"center\">\n"
      "<table width=\"600\" style=\"background:#ffffff;\">\n";
  // The size is tested before each article and articles go in whole, so the body passes the target
  // by up to one block, and the footer comes on top of that.
  for (int n = 1; h.size() < hedef_boy; ++n) makale_ekle(h, n);
  // The footer row closes the two nested tables opened in the head. The one-pixel image and the
  // script add elements that carry no readable text.
  h += "<tr><td style=\"font-size:12px;color:#888;padding:24px;\"><p>Aboneli&#287;i b&#305;rakmak i&ccedil;in "
       "<a href=\"https://ornek.com.tr/birak?e=ayse%40ornek.com&amp;t=a1b2\">t&#305;kla</a>. &copy; 2024 "
       "&Ouml;rnek A.&#350;.</p></td></tr></table></td></tr></table>"
       "<img src=\"https://izleme.ornek.com.tr/a.gif?u=1\" width=\"1\" height=\"1\">"
       "<script>document.write('x')</script></body></html>\n";
  return h;
}

// A listener that only counts events and builds nothing, so a run with it costs little beyond the
// tokenizer itself. That makes it the baseline for both conversions.
class Bos final : public HtmlDinleyici {
 public:
  void baslangic(const HtmlEtiket&) override { ++olay; }
  void kendinden_kapanan(const HtmlEtiket&) override { ++olay; }
  void bitis(std::string_view) override { ++olay; }
  void metin(std::string_view) override { ++olay; }
  std::size_t olay = 0;
};

// The best of several runs of each job, in seconds: the least disturbed by
// other work on the machine. The jobs take turns so that a busy spell hits
// them alike.
std::vector<double> sureler(const std::vector<std::function<void()>>& isler, int tur) {
  // Results keep the order of the jobs, and callers read them by index. The huge start value loses
  // to the first real time; with tur at 0 it would be returned as it is.
  std::vector<double> en_iyi(isler.size(), 1e30);
  for (int t = 0; t < tur; ++t) {
    // The jobs are the inner loop: running all turns of one job first would let a slow spell fall
    // on that job alone.
    for (std::size_t i = 0; i < isler.size(); ++i) {
      auto bas = std::chrono::steady_clock::now();
      isler[i]();
      std::chrono::duration<double> d = std::chrono::steady_clock::now() - bas;
      en_iyi[i] = std::min(en_iyi[i], d.count());
    }
  }
  return en_iyi;
}

}  // namespace

int main() {
  const std::string bir = bulten(2 * 1024 * 1024);
  // Eight whole documents end to end, each with its own doctype and closing html tag, so the input
  // is exactly eight times as long and of the same make-up.
  std::string sekiz;
  sekiz.reserve(bir.size() * 8);
  for (int i = 0; i < 8; ++i) sekiz += bir;

  std::size_t boy = 0;
  // The job keeps a reference to the string, not a copy, so the string must outlive it. A
  // temporary passed here would dangle; bir and sekiz last until main ends.
  auto donustur = [&](const std::string& g) { return [&] { boy += html_isaretle(g).size(); }; };
  std::size_t olay = 0;
  auto ayristir = [&] {
    Bos b;
    html_ayristir(bir, b);
    olay += b.olay;
  };

  donustur(bir)();  // warm-up: page faults, allocator
  // One turn of the 8-copy job against eight of the 1-copy job and of
  // tokenizing: each turn takes about as long as the others.
  auto sekiz_kez = [](std::function<void()> is) {
    // The job is captured by value because the returned closure outlives this parameter.
    return [is] {
      for (int i = 0; i < 8; ++i) is();
    };
  };
  // The first and third times cover eight runs and are divided by 8. The second is one run over
  // the eight copies and stays whole.
  auto t = sureler({sekiz_kez(donustur(bir)), donustur(sekiz), sekiz_kez(ayristir)}, 7);
  double t1 = t[0] / 8, t8 = t[1], ta = t[2] / 8;

  const double mb = static_cast<double>(bir.size()) / (1024.0 * 1024.0);
  std::printf("html_isaretle: %.2f MB newsletter in %.1f ms, %.1f MB/s (markup %zu bytes)\n", mb, t1 * 1e3, mb / t1,
              html_isaretle(bir).size());
  // With 10 ms for one copy and 84 ms for eight, the ratio is 84 / 80 = 1.05. Quadratic growth
  // would bring it near 8.
  std::printf("html_isaretle 8 copies: %.1f ms, ratio to 8 x 1 copy %.3f (goal <= 1.1)\n", t8 * 1e3, t8 / (8 * t1));
  std::printf("html_isaretle / tokenizing alone: %.1f ms / %.1f ms = %.3f (goal <= 2)\n", t1 * 1e3, ta * 1e3, t1 / ta);
  // The document of blocks the reading pane shows, against tokenizing the
  // same body alone; and a table of 1,000 rows.
  const std::string tablo = vardelin::bench::fatura_tablosu(1000);
  std::size_t blok = 0;
  auto belgele = [&](const std::string& g) { return [&] { blok += html_belgesi(g).bloklar.size(); }; };
  auto tablo_ayristir = [&] {
    Bos b;
    html_ayristir(tablo, b);
    olay += b.olay;
  };
  belgele(bir)();
  // Tokenizing the newsletter is timed again instead of reusing ta, so both sides of the ratio
  // come from the same turns.
  auto tb =
      sureler({sekiz_kez(belgele(bir)), sekiz_kez(ayristir), sekiz_kez(belgele(tablo)), sekiz_kez(tablo_ayristir)}, 7);
  const double tb1 = tb[0] / 8, tba = tb[1] / 8, tt = tb[2] / 8, tta = tb[3] / 8;
  std::printf("html_belgesi: %.2f MB newsletter in %.1f ms (%zu blocks), tokenizing alone %.1f ms\n", mb, tb1 * 1e3,
              html_belgesi(bir).bloklar.size(), tba * 1e3);
  // Only this ratio becomes a goal line; the table's ratio below is printed for information.
  vardelin::bench::hedef("html_belgesi / tokenizing alone, 2 MB newsletter", tb1 / tba, 2);
  std::printf("html_belgesi: table of 1000 rows (%zu KB) in %.2f ms, tokenizing alone %.2f ms\n", tablo.size() / 1024,
              tt * 1e3, tta * 1e3);
  std::printf("html_belgesi / tokenizing alone, table of 1000 rows: %.2f\n", tt / tta);
  // The exit status is 1 only if a total stayed at zero, meaning a job produced nothing; a missed
  // goal still returns 0. Reading the totals here also keeps the timed results in use.
  return (boy == 0 || olay == 0 || blok == 0) ? 1 : 0;
}
