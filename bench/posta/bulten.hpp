// Bodies of the reading-pane benchmarks, generated here: a text-heavy HTML
// newsletter (headings, paragraphs, bold and italic runs, links, tables,
// entities) and plain text made of runs without a single blank.
#pragma once

#include <string>

namespace vardelin::bench {

inline const char* const SOZLER[] = {"haftanın",  "öne",     "çıkan",     "haberleri", "ve",     "okurlarımızdan",
                                     "gelen",     "sorular", "üzerine",   "kısa",      "notlar", "şehirde",
                                     "yeni",      "açılan",  "kütüphane", "hafta",     "sonu",   "etkinlikleri",
                                     "ayrıntılı", "bir",     "inceleme",  "ile",       "devam",  "ediyor"};

// About `boyut` bytes of newsletter HTML.
inline std::string bulten(std::size_t boyut) {
  std::string h =
      "<!DOCTYPE html><html><head><title>B&uuml;lten</title><style>p{margin:0 0 12px}</style></head>"
      "<body><table width=\"600\" align=\"center\"><tr><td>\n";
  unsigned s = 0;
  auto soz = [&] { return std::string(SOZLER[s++ % (sizeof SOZLER / sizeof *SOZLER)]); };
  for (int n = 1; h.size() < boyut; ++n) {
    const std::string k = std::to_string(n);
    h += "<h2>" + k + ". " + soz() + " " + soz() + " &amp; " + soz() + "</h2>\n";
    for (int p = 0; p < 4; ++p) {
      h += "<p>";
      for (int c = 0; c < 6; ++c) {
        std::string cumle;
        for (int w = 0; w < 12; ++w) cumle += (w ? " " : "") + soz();
        if (c == 1) cumle = "<b>" + cumle + "</b>";
        if (c == 3) cumle = "<i>" + cumle + "</i> &mdash; &laquo;al&#305;nt&#305;&raquo;";
        if (c == 4)
          cumle += " <a href=\"https://haber.ornek.example/yazi/" + k + "-" + std::to_string(p) +
                   "?utm_source=bulten&amp;utm_medium=e-posta\">devam&#305;n&#305; oku</a>";
        h += cumle + ". ";
      }
      h += "</p>\n";
    }
    h += "<table border=\"1\"><tr><th>&Uuml;r&uuml;n</th><th>Fiyat</th><th>&#304;ndirim</th></tr>";
    for (int r = 0; r < 3; ++r)
      h += "<tr><td>" + soz() + " " + soz() + "</td><td>" + std::to_string(100 + r * 7 + n % 50) +
           "&nbsp;&euro;</td><td>%" + std::to_string(5 + r * 5) + "</td></tr>";
    h += "</table>\n";
  }
  h += "</td></tr></table></body></html>\n";
  return h;
}

// `toplam` characters of plain text in runs of `run` characters without a
// blank (base64-like), one per line.
inline std::string runlar(std::size_t run, std::size_t toplam) {
  static const char ABC[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string h;
  h.reserve(toplam);
  for (std::size_t i = 0; h.size() < toplam; ++i) {
    if (i > 0 && i % (run + 1) == run)
      h += '\n';
    else
      h += ABC[(i * 7 + i / 64) % 64];
  }
  return h;
}

// An invoice of `satir` rows: item, quantity, price, in a data table with a
// header, inside the layout tables a template puts around it.
inline std::string fatura_tablosu(int satir) {
  std::string h =
      "<table width=\"100%\"><tr><td align=\"center\"><h1>Fatura</h1><table class=\"kalemler\">"
      "<tr><th>Kalem</th><th>Adet</th><th align=\"right\">Tutar</th></tr>";
  for (int i = 0; i < satir; ++i) {
    h += "<tr><td>" + std::string(SOZLER[i % (sizeof SOZLER / sizeof *SOZLER)]) + " " +
         SOZLER[(i * 7 + 3) % (sizeof SOZLER / sizeof *SOZLER)] + " " + std::to_string(i + 1) + "</td><td>" +
         std::to_string(i % 9 + 1) + "</td><td>&#8378; " + std::to_string(17 * i % 1000) + "," +
         std::to_string(10 + i % 90) + "</td></tr>";
  }
  h += "<tr><td colspan=\"2\" align=\"right\"><b>Toplam</b></td><td><b>&#8378; 12.345,00</b></td></tr>"
       "</table></td></tr></table>";
  return h;
}

}  // namespace vardelin::bench
