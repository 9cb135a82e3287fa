// What the reading pane does with the result: the markup must parse, for
// ordinary mail and for bodies built to break the escaping or nesting.
#include "tests/metin/isaret/pango_denetim.hpp"
#include "vardelin_masaustu/metin/isaret.hpp"

#include <gtest/gtest.h>

namespace vardelin::metin {
namespace {

using denetim::pango_hatasi;

// A newsletter as mail tools write it: conditional comments, tables for
// layout, inline styles, tracking images, entities and many links.
constexpr const char* BULTEN = R"html(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">
<html xmlns="http://www.w3.org/1999/xhtml" xmlns:v="urn:schemas-microsoft-com:vml">
<head>
<meta http-equiv="Content-Type" content="text/html; charset=UTF-8" />
<title>Haftalık B&uuml;lten &#8211; Mart</title>
<style type="text/css">
  body { margin:0; padding:0; } .btn a { color:#fff !important; }
  @media only screen and (max-width:480px) { .col { width:100% !important; } }
</style>
<!--[if mso]><xml><o:OfficeDocumentSettings><o:PixelsPerInch>96</o:PixelsPerInch></o:OfficeDocumentSettings></xml><![endif]-->
</head>
<body style="margin:0;background:#f4f4f4;">
<div style="display:none;max-height:0;overflow:hidden;">Bu hafta: indirimler &amp; yenilikler&zwnj;&nbsp;&zwnj;&nbsp;</div>
<table role="presentation" width="100%" cellpadding="0" cellspacing="0" border="0" bgcolor="#f4f4f4">
  <tr><td align="center" style="padding:20px 0;">
    <table class="col" width="600" style="background:#ffffff;font-family:Arial,sans-serif;">
      <tr><td style="padding:24px;"><a href="https://ornek.com.tr/?utm_source=bulten&amp;utm_medium=e-posta&utm_campaign=mart"><img src="https://ornek.com.tr/logo.png" alt="Örnek &quot;Logo&quot;" width="120" height="40" style="display:block;border:0;"></a></td></tr>
      <tr><td style="padding:0 24px;"><h1 style="font-size:28px;color:#222;">Merhaba Ayşe,</h1>
        <p style="font-size:16px;line-height:24px;">Bu ay <strong>%30&nbsp;indirim</strong> fırsatını kaçırma! Fiyatlar <span style="color:#c00">&euro;19,90</span>&rsquo;dan başlıyor &lt;sadece bu hafta&gt;.</p>
        <p><em>Not:</em> Kampanya koşulları için <a href='https://ornek.com.tr/kosullar?id=5&amp;dil=tr' style="color:#06c">tıkla</a> ya da http://ornek.com.tr/sss adresine bak.</p>
        <ul style="padding-left:20px;"><li>Ücretsiz kargo &ndash; 250&nbsp;TL üzeri<li>30 gün iade <b>garantisi<li>7/24 destek</b></ul>
        <table class="btn"><tr><td bgcolor="#0066cc" style="border-radius:4px;"><a href="https://ornek.com.tr/kampanya?kod=MART&amp;ref=bulten" target="_blank" style="color:#fff;text-decoration:none;padding:12px 24px;display:inline-block;">Alışverişe başla &rarr;</a></td></tr></table>
      </td></tr>
      <tr><td style="padding:24px;font-size:12px;color:#888;">
        <p>Bu e-postayı <a href="mailto:bulten@ornek.com.tr?subject=Abonelik&amp;body=&quot;iptal&quot;">bulten@ornek.com.tr</a> adresinden aldın. <a href="javascript:void(0)">Buraya</a> tıklama.</p>
        <p>Aboneliği bırakmak için: <a href="https://ornek.com.tr/abonelik/birak?e=ayse%40ornek.com&amp;t=a1b2'c3">aboneliği bırak</a> &copy; 2024 Örnek A.Ş. &middot; İstanbul</p>
        <![if !supportLists]><span>&bull;</span><![endif]> Teşekkürler &#x1F600;
        <code>a<b</code> x > y &unknown; &amp
      </td></tr>
    </table>
  </td></tr>
</table>
<img src="https://izleme.ornek.com.tr/acildi.gif?u=123" width="1" height="1" alt="">
<script type="text/javascript">document.write("<b>izleme</b>");</script>
</body>
</html>
)html";

// The newsletter holds markup that is hard to carry over: list items left open, a bold run that
// starts in one item and ends in the next, and a bare address outside any link. The expected
// pieces show how these come out. The bold stays open across the bullet of the next line, the bare
// address becomes a link, and the apostrophe inside an href is written as a numeric reference.
TEST(PangoDenetimi, GercekciBulten) {
  std::string isaret = html_isaretle(BULTEN);
  // An empty string means both parsers accepted the markup, so comparing with "" puts the parser's
  // own message into the test output on failure, followed by the markup that caused it.
  EXPECT_EQ(pango_hatasi(isaret), "") << isaret;
  // What the reader must see, and what must not leak through.
  for (const char* var : {"<b><big>Merhaba Ayşe,</big></b>", "<b>%30\u00a0indirim</b>",
                          "€19,90’dan başlıyor &lt;sadece bu hafta&gt;.",
                          "<a href=\"https://ornek.com.tr/kosullar?id=5&amp;dil=tr\">tıkla</a>",
                          "<a href=\"http://ornek.com.tr/sss\">http://ornek.com.tr/sss</a>",
                          "• 30 gün iade <b>garantisi\n• 7/24 destek</b>",
                          "t=a1b2&#x27;c3\">aboneliği bırak</a>", "Teşekkürler 😀"})
    EXPECT_NE(isaret.find(var), std::string::npos) << var << "\n" << isaret;
  // Each word occurs in the newsletter only where the reader should not see it: the title, style
  // rules and attributes, the tracking image's address and the script, the logo's source, the
  // script link's target, and the conditional comment. The search is a plain substring match, so a
  // word that also occurs in visible body text would fail here for no good reason.
  for (const char* yok : {"Haftalık", "margin", "izleme", "logo.png", "javascript", "OfficeDocument"})
    EXPECT_EQ(isaret.find(yok), std::string::npos) << yok << "\n" << isaret;
  // The second route to markup starts from plain text: html_metin takes the text out and isaretle
  // makes markup of it. The source has references such as &lt; and &amp;, so a decoded character
  // that reached the output unescaped could make the parse fail.
  EXPECT_EQ(pango_hatasi(isaretle(html_metin(BULTEN))), "");
}

// Bodies aimed at the escaping and the nesting of the output.
TEST(PangoDenetimi, DusmancaGovdeler) {
  // The first two try to end the href early: once decoded, the first value holds "><b>, which
  // written raw would close the attribute and open a tag that is never closed. The next three
  // leave tags open, close ones that were never opened, or cross them. In the sixth, &amp;lt;
  // decodes once to the text &lt; and must be escaped again, or it would be shown as a bare <. The
  // others mix links with bare addresses, raw-text elements, and line breaks or special characters
  // in addresses.
  const char* govdeler[] = {
      "<a href=\"http://x/&quot;&gt;<b>&#x27;\">a</a>",
      "<a href='http://x\" onclick=\"y'>a</a>",
      "<b><i><u><s><a href=http://x><tt><small><big><sub><sup>x</b>",
      "</a></b><a href=http://x></sup><b>a</a>b</i></a>",
      "<h1><b><h2>x</h1>y</b></h2>z",
      "&lt;b&gt;x&lt;/b&gt; &amp;lt; http://x/<b>&amp;y</b>",
      "<a href=\"http://x\">http://y</a>http://z&gt;&lt;",
      "<title>&lt;/title&gt;<b></title>x",
      "<xmp></b><b></xmp><plaintext></plaintext><b>&amp;",
      "<a href=\"http://x\n\ty\">a</a>\u00a0\u2028",
      "http://<>\"'()",
  };
  // No exact output is expected here, only that it parses, so a change in which text or links are
  // kept does not show up in this loop.
  for (const char* g : govdeler) {
    std::string isaret = html_isaretle(g);
    EXPECT_EQ(pango_hatasi(isaret), "") << g << " → " << isaret;
  }
}

}  // namespace
}  // namespace vardelin::metin
