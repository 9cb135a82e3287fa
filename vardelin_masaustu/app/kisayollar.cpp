/*
 * Holds the shortcut rows and turns their accelerator strings into key names a person can read.
 * kisayollar hands out one table, built on first use and constant afterwards, so its callers share
 * it without copying. At startup the program binds the rows whose action begins with app. or win.,
 * while the shortcuts window walks all rows in order. tuslar_yazisi takes one such row and sends
 * each key through tus_yazisi, which depends on its argument alone.
 */
#include "vardelin_masaustu/app/kisayollar.hpp"

#include <array>
#include <utility>

namespace vardelin::app {

// The span points into a function-local static, so it stays valid after the return. The first call
// builds the table, and C++ makes that initialization thread-safe.
std::span<const Kisayol> kisayollar() {
  // Row order matters: the shortcuts window starts a new group whenever the group name differs
  // from the previous row's, so rows of one group must stay together or its title appears twice.
  // Give each bound action a single row with all its keys, as win.yenile has, because setting
  // accelerators for an action replaces the earlier ones. Keys may recur in rows with an empty
  // action, as Escape and Tab do, since startup binds nothing for those. The string views refer to
  // literals, which live as long as the program.
  static const std::vector<Kisayol> TABLO = {
      {"Genel", "Yeni ileti", {"<Primary>n"}, "win.yaz", "new message"},
      {"Genel", "Klavye kısayolları", {"<Primary>question"}, "app.kisayollar", "show the keyboard shortcuts"},
      {"Genel",
       "Çık",
       {"<Primary>q"},
       "app.kapat",
       "quit at once; an unsent message in the compose dialog is kept as a draft and opens again at the next start"},
      {"Posta kutusu",
       "Yenile",
       {"<Primary>r", "F5"},
       "win.yenile",
       "refresh the current folder, its counters, the window title and the quota"},
      {"Posta kutusu",
       "Klasörde ara",
       {"<Primary>f"},
       "win.ara",
       "search the current folder; Escape closes the search and reloads"},
      {"Posta kutusu",
       "Silmeyi ya da arşivlemeyi geri al",
       {"<Primary>z"},
       "",
       "while the toast of a delete or an archive shows: take it back (in a text field it undoes typing)"},
      {"Okurken", "Yanıtla", {"<Primary>e"}, "win.yanitla", "reply to the open message"},
      {"Okurken",
       "Özgün görünüm",
       {"<Primary>u"},
       "win.ozgun",
       "show an HTML message as its sender laid it out, or back in the text view; \"Bu göndericiden hep özgün "
       "göster\" in the reading pane's menu keeps the choice for the sender"},
      {"Okurken", "Yazdır", {"<Primary>p"}, "win.yazdir", "print the open message in the view shown"},
      {"Okurken", "Sil", {"Delete"}, "", "delete the open message (in a text field it deletes a character)"},
      {"Okurken",
       "Sonraki ya da önceki ileti",
       {"f", "b"},
       "",
       "while reading, open the next or the previous message of the list, as in Thunderbird (in a text field they "
       "are typed)"},
      {"Seçim",
       "Seçimi yukarı ya da aşağı genişlet",
       {"<Shift>Up", "<Shift>Down"},
       "",
       "in the message list: select several messages, one more each time"},
      {"Seçim",
       "Klasördeki tüm iletileri seç",
       {"<Primary>a"},
       "",
       "in the message list: select every message of the folder; Escape selects none"},
      {"Gezinme",
       "Bölmeler arasında geç",
       {"Tab", "<Shift>Tab"},
       "",
       "move between the folder pane, the list's header, the message list, the reading pane's actions and the "
       "message; the message list is one stop"},
      {"Gezinme",
       "Listede gezin",
       {"Up", "Down", "Home", "End", "Page_Up", "Page_Down"},
       "",
       "move within the folder list or the message list"},
      {"Gezinme",
       "Odaktakini aç ya da düğmeye bas",
       {"Return", "space"},
       "",
       "open the folder or message that has the focus; press the focused button"},
      {"Gezinme",
       "İletideki bağlantıya geç, aç",
       {"Tab", "Return"},
       "",
       "in a message's text: move to the next link, open it"},
      {"Gezinme",
       "Aramayı, menüyü ya da yazma penceresini kapat",
       {"Escape"},
       "",
       "close the search, the account menu or the compose dialog (a written message asks first; Escape on that "
       "question keeps writing)"},
      {"Yazarken", "Gönder", {"<Primary>Return"}, "yaz.gonder", "in the compose dialog: send the message"},
      {"Yazarken",
       "Dosya ya da metin yapıştır",
       {"<Primary>v"},
       "",
       "in the compose dialog: with files on the clipboard, attach them; with text, paste it into the field"},
      {"Yazarken",
       "Öneri listesini aç, içinde gezin",
       {"Down", "Up"},
       "",
       "in Kime, Bilgi, Gizli bilgi: open the completion list, move in it; Up from its first entry goes back to the "
       "field"},
      {"Yazarken",
       "Öneriyi al",
       {"Return", "Tab"},
       "",
       "in the completion list: take the highlighted person; with none highlighted, the field keeps what was typed "
       "and the key does what it always does"},
      {"Yazarken",
       "Öneri listesini kapat",
       {"Escape"},
       "",
       "in the completion list: close the list (a second Escape closes the dialog as ever)"},
      {"Yazarken",
       "Yazım önerileri",
       {"Menu", "<Shift>F10"},
       "",
       "in the message's text: the context menu, with the spelling suggestions for the word at the cursor"},
  };
  return TABLO;
}

// Strips the modifiers from the front, then names the key that is left: "<Primary>question" gives
// "Ctrl+" and then "?". An empty string gives an empty string.
std::string tus_yazisi(std::string_view h) {
  // The comparison is exact and case-sensitive. A modifier spelled in a form not listed here is
  // not stripped and ends up in the result as written.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> KIPLER = {
      {{"<Primary>", "Ctrl+"}, {"<Control>", "Ctrl+"}, {"<Shift>", "Shift+"}, {"<Alt>", "Alt+"}}};
  // Needed only for keys whose GTK name differs from what the user should read; names such as F5,
  // Delete or Escape pass through unchanged.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> ADLAR = {{{"question", "?"},
                                                                                          {"Return", "Enter"},
                                                                                          {"space", "Space"},
                                                                                          {"Page_Up", "Page Up"},
                                                                                          {"Page_Down", "Page Down"},
                                                                                          {"slash", "/"}}};
  std::string y;
  bool bulundu = true;
  // Repeats until a pass finds no modifier, because they may come in another order than KIPLER
  // lists them. "<Shift><Primary>n" loses Shift in the first pass and Primary in the second,
  // giving "Shift+Ctrl+N". Each successful match shortens the input, so the loop ends.
  while (bulundu) {
    bulundu = false;
    for (const auto& [kip, yazi] : KIPLER)
      if (h.starts_with(kip)) {
        y += yazi;
        h.remove_prefix(kip.size());
        bulundu = true;
      }
  }
  // Compares the whole remainder, so this has to follow the modifier loop; "<Primary>question"
  // would match no entry.
  for (const auto& [ad, yazi] : ADLAR)
    if (h == ad) return y + std::string(yazi);
  // Only a single ASCII letter is raised, without regard to the locale: "n" is 110 - 97 + 65 = 78,
  // "N". Longer names keep their case.
  if (h.size() == 1 && h[0] >= 'a' && h[0] <= 'z') return y + static_cast<char>(h[0] - 'a' + 'A');
  return y + std::string(h);
}

// The row with "<Primary>r" and "F5" becomes "Ctrl+R, F5"; a row without keys gives an empty
// string.
std::string tuslar_yazisi(const Kisayol& k) {
  std::string y;
  for (std::string_view t : k.tuslar) {
    // The text is empty only before the first key, so no separator leads or trails.
    if (!y.empty()) y += ", ";
    y += tus_yazisi(t);
  }
  return y;
}

}  // namespace vardelin::app
