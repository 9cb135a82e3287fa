"""Journeys through the whole program as a person uses it: the real vardelin
process against the stand-in service running as its own program, driven only
through the accessibility tree, the keyboard and the pointer. Each journey is
checked on screen (through the tree) and on the wire (the service's record).

    python3 yolculuk.py [unittest arguments, e.g. Giris]
"""

import base64
import datetime
import json
import os
import sqlite3
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from arac import *  # noqa: E402,F403 (the journeys' vocabulary)


def giris_satirlari(pencere):
    """The sign-in page's rows by their titles."""
    return {ad(d): d for d in bul_hepsi(pencere, "text") + bul_hepsi(pencere, "password text")}


class Giris(Yolculuk):
    """First start and a returning user."""

    def test_iki_adimli_ilk_giris(self):
        p = self.program()
        w = p.pencere
        dugme = bekle(lambda: bul(w, "button", "Giriş yap"), neden="the sign-in page")
        satirlar = giris_satirlari(w)
        self.assertIn("E-posta adresi", satirlar)
        self.assertIn("Şifre", satirlar)
        self.assertNotIn("Doğrulama kodu (6 haneli)", satirlar)  # hidden until asked for
        yaz(satirlar["E-posta adresi"], IKI)
        yaz(satirlar["Şifre"], IKI_SIFRE)
        eylem(dugme)
        bekle(lambda: bul(w, None, "Hesabında iki adımlı doğrulama açık. Uygulamandaki kodu gir."),
              neden="the two-step question")
        kod = bekle(lambda: giris_satirlari(w).get("Doğrulama kodu (6 haneli)"), neden="the code row")
        self.assertTrue(durum(kod, pyatspi.STATE_FOCUSED))
        # The password stays (a password row reads as bullets).
        self.assertEqual(len(metin(giris_satirlari(w)["Şifre"])), len(IKI_SIFRE))

        # A wrong code: the service refuses, the rows keep what was typed.
        yaz(kod, "000000")
        tus("Return")
        bekle(lambda: bul(w, None, "E-posta adresi ya da şifre hatalı."), neden="the refusal")
        self.assertEqual(len(metin(giris_satirlari(w)["Şifre"])), len(IKI_SIFRE))
        self.assertEqual(metin(kod), "000000")

        yaz(kod, IKI_KOD)
        tus("Return")
        bekle(lambda: bul(w, "list", "İletiler") and bul_hepsi(w, "list item"), neden="the inbox list")
        girisler = self.servis.istekler("/auth/login")
        self.assertEqual([json.loads(i["govde"]).get("totp_code") for i in girisler], [None, "000000", IKI_KOD])
        self.assertEqual(json.loads(girisler[-1]["govde"])["email"], IKI)
        # The session's refresh token is in the password store.
        self.assertEqual(len(kasadaki_tokenler(self.servis.adres)), 1)

    def test_donen_kullanici_ve_cikis(self):
        self.oturum_ac()
        # An inbox longer than a screen: the session resumes while the
        # program starts, and the rows below the first screen come in the
        # frames after the first.
        for i in range(40):
            self.servis.komut("yeni-posta", DEMO, json.dumps({"from": "Selin Koç <selin@ornek.example>",
                                                              "subject": f"Uzun kutu {i}"}))
        toplam = len(self.servis.komut("kutu", DEMO)["INBOX"])
        p = self.program()
        w = p.pencere
        bekle(lambda: bul_hepsi(w, "list item", icerir="Sprint planlama"), neden="the inbox")
        bekle(lambda: len(satirlar(w)) == toplam, neden=f"all {toplam} rows of the inbox")
        # The last row is reached by the keyboard: Tab into the list, End.
        listeye_gir(self, w)
        tus("End")
        bekle(lambda: odakta(w) == satirlar(w)[-1], neden="End to the last row")
        self.assertIsNone(bul(w, "button", "Giriş yap"))  # no sign-in on the way
        self.assertEqual(len(self.servis.istekler("/auth/login")), 0)
        eski = kasadaki_tokenler(self.servis.adres)
        self.assertEqual(len(eski), 1)

        # A second start hands over to the first and ends, with no refresh
        # of its own: that would rotate the token the first one's session
        # holds.
        yenilemeler = len(self.servis.istekler("/auth/refresh"))
        ikinci = subprocess.run([os.path.join(BUILD, "vardelin")], env=dict(os.environ, VARDELIN_SUNUCU=self.servis.adres),
                                timeout=3 * SURE, capture_output=True, text=True)
        self.assertEqual(ikinci.returncode, 0, ikinci.stdout + ikinci.stderr)
        self.assertEqual(len(self.servis.istekler("/auth/refresh")), yenilemeler)
        self.assertEqual(kasadaki_tokenler(self.servis.adres), eski)

        # Sign out from the account menu, as a person does.
        menu = bul(w, "toggle button", "Menü")
        eylem(menu)
        cikis = bekle(lambda: self._menu_ogesi(p, "Çıkış yap"), neden="the account menu")
        eylem(cikis)
        bekle(lambda: bul(w, "button", "Giriş yap"), neden="the sign-in page after sign-out")
        self.assertEqual(kasadaki_tokenler(self.servis.adres), [])
        bekle(lambda: self.servis.istekler("/auth/logout"), neden="the sign-out on the wire")
        self.assertEqual(p.baslik(), "Vardelin")

    @staticmethod
    def _menu_ogesi(p, yazi):
        return next((o for o in bul_hepsi(p.pencere, "menu item") if okunan_ad(o) == yazi), None)


# --- The mailbox -----------------------------------------------------------------------------

def satirlar(w):
    """The message rows of the list."""
    liste = bul(w, "list", "İletiler")
    return bul_hepsi(liste, "list item") if liste else []


def satir(w, konu):
    return next((r for r in satirlar(w) if konu in ad(r)), None)


def klasor_satiri(w, etiket):
    return next((r for r in bul_hepsi(w, "list item") if ad(r).split(",")[0] == etiket), None)


def posta_acik(w, icerir="Sprint planlama"):
    return bekle(lambda: satir(w, icerir), neden="the inbox list")


def odak_listede(w):
    o = odakta(w)
    return o if o is not None and rol(o) == "list item" and o in satirlar(w) else None


def listeye_gir(test, w):
    """Tab until a message row has the focus."""
    o = odakta(w)
    for _ in range(40):
        if odak_listede(w):
            return
        o = odak_tasi(w, lambda: tus("Tab"), o)
    test.assertIsNotNone(odak_listede(w), "the message list is not reachable with Tab")


def dugum_metni(d):
    """A node's text when it has one, else its name."""
    try:
        return metin(d) or ad(d) or ""
    except Exception:
        return ad(d) or ""


class Ozgun(Yolculuk):
    """The original layout of an HTML newsletter, as a screen reader meets it."""

    def test_ozgun_gorunumun_metni_agacta(self):
        self.oturum_ac()
        p = self.program()
        w = p.pencere
        posta_acik(w, "Kitapsever")
        fare_tikla(satir(w, "Kitapsever"))
        okuma = bekle(lambda: bul(w, None, "Mektup"), neden="the reading pane")
        bekle(lambda: "Aralık Bülteni" in " ".join(yazilar(okuma)), neden="the newsletter in the text view")
        self.assertIsNone(bul(w, None, "İletinin özgün görünümü"))
        dugme = bekle(lambda: bul(w, "toggle button", "Özgün görünüm (Ctrl+U)"), neden="the toggle")
        ctrl("u")
        gorunum = bekle(lambda: bul(w, "grouping", "İletinin özgün görünümü"), neden="the original view in the tree")
        # The page's own text is reachable below the view's node.
        bekle(lambda: any("Kışın Okunacak 5 Kitap" in dugum_metni(d) for d in dolas(gorunum, False)),
              sure=3 * SURE, neden="the newsletter's text in the original view's tree")
        eylem(dugme)
        bekle(lambda: bul(w, None, "İletinin özgün görünümü") is None, neden="back in the text view")


class Okuma(Yolculuk):
    """Reading with the keyboard: the counters and the title follow."""

    def test_klavyeyle_oku_yildizla_okunmadi_sil(self):
        self.oturum_ac()
        p = self.program()
        w = p.pencere
        posta_acik(w)
        bekle(lambda: p.baslik() == "(6) Vardelin", neden="the unread count in the title")
        bekle(lambda: klasor_satiri(w, "Gelen kutusu") and ad(klasor_satiri(w, "Gelen kutusu")) ==
              "Gelen kutusu, 6 okunmamış", neden="the inbox counter in the folder row's name")

        # Tab into the list, then the arrow keys to the third message.
        listeye_gir(self, w)
        for _ in range(20):
            o = odak_listede(w)
            if o is not None and "Aralık ayı faturası" in ad(o):
                break
            odak_tasi(w, lambda: tus("Down"), o)
        hedef = odak_listede(w)
        self.assertIn("Aralık ayı faturası", ad(hedef))
        self.assertIn("okunmadı", ad(hedef))
        self.servis.komut("istekleri-sil")
        tus("Return")

        okuma = bekle(lambda: bul(w, None, "Mektup"), neden="the reading pane")
        bekle(lambda: "Aralık ayı faturası" in yazilar(okuma), neden="the open message")
        acilan = self.servis.istekler("/mail/message")
        self.assertEqual(len(acilan), 1)
        self.assertIn("id=1041", acilan[0]["hedef"])
        bekle(lambda: "okunmadı" not in ad(satir(w, "Aralık ayı faturası")), neden="the row read")
        bekle(lambda: p.baslik() == "(5) Vardelin", neden="the title after reading")
        bekle(lambda: ad(klasor_satiri(w, "Gelen kutusu")) == "Gelen kutusu, 5 okunmamış", neden="the inbox counter")

        # Star it with the toolbar button, as a screen reader user does.
        eylem(bul(w, "button", "Yıldızla / yıldızı kaldır"))
        bekle(lambda: self.servis.istekler("/mail/star"), neden="the star on the wire")
        self.assertEqual(json.loads(self.servis.istekler("/mail/star")[0]["govde"])["flagged"], True)
        bekle(lambda: "yıldızlı" in ad(satir(w, "Aralık ayı faturası")), neden="the row starred")
        bekle(lambda: ad(klasor_satiri(w, "Yıldızlı")) == "Yıldızlı, 7 ileti", neden="the starred counter")

        eylem(bul(w, "button", "Okunmadı olarak işaretle"))
        bekle(lambda: self.servis.istekler("/mail/bulk-read"), neden="mark unread on the wire")
        self.assertIs(json.loads(self.servis.istekler("/mail/bulk-read")[0]["govde"])["seen"], False)
        bekle(lambda: "okunmadı" in ad(satir(w, "Aralık ayı faturası")), neden="the row unread again")
        bekle(lambda: p.baslik() == "(6) Vardelin", neden="the title after marking unread")

        # The Delete key deletes the open message, also with the focus in its
        # (read-only) text.
        tabla(w, lambda a: a == "İleti metni")
        tus("Delete")
        bekle(lambda: self.servis.istekler("/mail/bulk-delete"), neden="the delete on the wire")
        govde = json.loads(self.servis.istekler("/mail/bulk-delete")[0]["govde"])
        self.assertEqual(govde["ids"], [1041])
        bekle(lambda: satir(w, "Aralık ayı faturası") is None, neden="the row gone")
        bekle(lambda: p.baslik() == "(5) Vardelin", neden="the title after the delete")
        bekle(lambda: "Bir ileti seç" in yazilar(bul(w, None, "Mektup")), neden="the empty reading pane")
        trash = [m["subject"] for m in self.servis.kutu()["Trash"]]
        self.assertIn("=?ISO-8859-9?Q?Aral=FDk_ay=FD_faturas=FD?=", trash)


    def test_reddedilen_yildizdan_sonra_acilmamis_ileti_acilir(self):
        """A refused star and counters the client could not have leave the
        next open asking the service as always."""
        self.oturum_ac()
        p = self.program()
        posta_acik(p.pencere)
        bekle(lambda: p.baslik() == "(6) Vardelin", neden="the unread count in the title")
        bekle(lambda: self.servis.istekler("/settings"), neden="the first start's requests")
        p.kapat()
        self.programlar.remove(p)
        # Started again: the mailbox the store kept.
        p = self.program()
        w = p.pencere
        posta_acik(w)
        bekle(lambda: p.baslik() == "(6) Vardelin", neden="the unread count in the title")
        fare_tikla(satir(w, "Aralık ayı faturası"))
        okuma = bekle(lambda: bul(w, None, "Mektup"), neden="the reading pane")
        bekle(lambda: "Aralık ayı faturası" in yazilar(okuma), neden="the open message")
        bekle(lambda: self.servis.istekler("/mail/quota"), neden="the counters after opening")
        self.servis.komut("sadece", "/mail/star")
        self.servis.komut("cevap", 400, json.dumps({"detail": "Yıldız reddedildi"}))
        self.servis.komut("sadece", "/mail/stats")
        self.servis.komut("cevap", 400, json.dumps({"detail": "Sayılar yok"}))
        self.servis.komut("sadece", "/mail/quota")
        self.servis.komut("cevap", 400, json.dumps({"detail": "Kota yok"}))
        istatistik = len(self.servis.istekler("/mail/stats"))
        eylem(bul(w, "button", "Yıldızla / yıldızı kaldır"))
        bekle(lambda: len(self.servis.istekler("/mail/stats")) > istatistik, neden="the counters after the refusal")
        self.servis.komut("istekleri-sil")
        fare_tikla(satir(w, "Toplantı notları"))
        bekle(lambda: "Toplantı notları" in yazilar(bul(w, None, "Mektup")) or
              "İleti açılamadı" in yazilar(bul(w, None, "Mektup")), neden="the second message opened")
        self.assertNotIn("İleti açılamadı", yazilar(bul(w, None, "Mektup")))
        self.assertTrue(self.servis.istekler("/mail/message"))


# --- Writing -----------------------------------------------------------------------------------

def yaz_penceresi(w):
    return bul(w, "dialog", "Yeni ileti")


def alanlar(kok):
    """The compose dialog's fields by name: entry rows and the body."""
    return {ad(d): d for d in bul_hepsi(kok, "text") if ad(d)}


def yeni_ileti(w, kime, konu, govde):
    """Ctrl+N and the fields filled in; returns the dialog."""
    ctrl("n")
    d = bekle(lambda: yaz_penceresi(w), neden="the compose dialog")
    a = bekle(lambda: alanlar(d) if "Kime" in alanlar(d) else None, neden="the fields")
    yaz(a["Kime"], kime)
    yaz(a["Konu"], konu)
    yaz(a["İleti metni"], govde)
    return d


def ek_sec(p, yol):
    """Chooses a file in GTK's own file chooser by typing its path, as a
    keyboard user does (Ctrl+L, the path, Enter)."""
    secici = bekle(lambda: next((c for c in p.pencereler() if ad(c) == "Eklenecek dosyaları seç"), None),
                   neden="the file chooser")
    ctrl("l")
    giris = bekle(lambda: next((d for d in bul_hepsi(secici, "text") if durum(d, pyatspi.STATE_FOCUSED)), None),
                  neden="the chooser's location entry")
    yaz(giris, yol)
    bekle(lambda: metin(giris) == yol, neden="the path in the location entry")
    tus("Return")
    bekle(lambda: secici not in p.pencereler() or not gorunur(secici), neden="the chooser closed")
    p.odakla()


def ev_dosyasi(ad_, icerik):
    """A file in the home folder to attach; returns its path."""
    yol = os.path.join(os.environ["HOME"], ad_)
    with open(yol, "wb") as f:
        f.write(icerik)
    return yol


def dosya_ekle(p, d, yol):
    """The dialog's attach button, the file chosen, and its card shown."""
    eylem(bul(d, "button", "Dosya ekle"))
    ek_sec(p, yol)
    bekle(lambda: bul(d, None, f"“{os.path.basename(yol)}” ekini kaldır"), neden="the attachment card")


class Yazma(Yolculuk):
    """Writing a message with an attachment, then a reply; "Sent" shows both."""

    def test_yeni_ileti_ekli_sonra_yanit(self):
        self.oturum_ac()
        p = self.program()
        w = p.pencere
        posta_acik(w)
        ek = ev_dosyasi("rapor.txt", b"Yolculuk raporu\n" * 100)

        d = yeni_ileti(w, "zeynep@ornek.example", "Yolculuk", "Merhaba,\n\nRapor ekte.\n")
        dosya_ekle(p, d, ek)
        eylem(bul(d, "button", "Gönder"))
        bekle(lambda: goruldu(w, "İleti gönderildi."), neden="the sent toast")
        self.assertIsNone(yaz_penceresi(w))
        giden = json.loads(self.servis.istekler("/mail/send")[0]["govde"])
        self.assertEqual(giden["to"], "zeynep@ornek.example")
        self.assertEqual(giden["subject"], "Yolculuk")
        self.assertEqual(giden["body"], "Merhaba,\n\nRapor ekte.\n")
        self.assertEqual([e["filename"] for e in giden["attachments"]], ["rapor.txt"])
        with open(ek, "rb") as f:
            self.assertEqual(base64.b64decode(giden["attachments"][0]["content"]), f.read())

        # A reply with Ctrl+E to a message that names a reply-to address.
        hedef = posta_acik(w, "Toplantı notları")
        fare_tikla(hedef)
        bekle(lambda: "Toplantı notları" in yazilar(bul(w, None, "Mektup")), neden="the open message")
        ctrl("e")
        d = bekle(lambda: yaz_penceresi(w), neden="the reply dialog")
        a = bekle(lambda: alanlar(d) if "Kime" in alanlar(d) else None, neden="the reply's fields")
        self.assertEqual(metin(a["Kime"]), "proje-ekibi@ornek.example")  # the reply-to, not the sender
        self.assertEqual(metin(a["Konu"]), "Ynt: Toplantı notları")
        self.assertTrue(metin(a["İleti metni"]).startswith("\n\n"))
        self.assertIn("> ", metin(a["İleti metni"]))
        yaz(a["İleti metni"], "Teşekkürler.\n" + metin(a["İleti metni"]))
        eylem(bul(d, "button", "Gönder"))
        bekle(lambda: len(self.servis.istekler("/mail/send")) == 2, neden="the reply on the wire")
        yanit = json.loads(self.servis.istekler("/mail/send")[1]["govde"])
        self.assertEqual(yanit["to"], "proje-ekibi@ornek.example")
        self.assertEqual(yanit["subject"], "Ynt: Toplantı notları")
        self.assertTrue(yanit["body"].startswith("Teşekkürler.\n"))
        self.assertTrue(yanit.get("in_reply_to"))

        # "Sent" reloads after each send; opening it shows both.
        fare_tikla(klasor_satiri(w, "Gönderilenler"))
        bekle(lambda: satir(w, "Ynt: Toplantı notları") and satir(w, "Yolculuk"), neden="both in Sent")

    def test_alici_tamamlanarak_yazilir_ve_gonderilir(self):
        """A recipient written by completion, as a screen reader user does it:
        a few letters, the list of suggestions heard, Down to the person,
        Enter, and the message sent to that person."""
        self.oturum_ac()
        p = self.program()
        w = p.pencere
        posta_acik(w)
        ctrl("n")
        d = bekle(lambda: yaz_penceresi(w), neden="the compose dialog")
        a = bekle(lambda: alanlar(d) if "Kime" in alanlar(d) else None, neden="the fields")
        bekle(lambda: durum(a["Kime"], pyatspi.STATE_FOCUSED), neden="the focus in Kime")
        for harf in "kaya":
            pyatspi.Registry.generateKeyboardEvent(ord(harf), None, pyatspi.KEY_SYM)
        liste = bekle(lambda: bul(w, "list", "Öneriler"), neden="the list of suggestions")
        oneri = bekle(lambda: bul(liste, None, "Ayşe Kaya <ayse.kaya@ornek.example>"), neden="the suggestion")
        bekle(lambda: goruldu(w, "1 öneri: Ayşe Kaya <ayse.kaya@ornek.example>"), neden="the list announced")
        self.assertEqual(metin(a["Kime"]), "kaya")
        tus("Down")
        bekle(lambda: durum(oneri, pyatspi.STATE_SELECTED), neden="the suggestion in focus")
        bekle(lambda: goruldu(w, "Ayşe Kaya <ayse.kaya@ornek.example>, 1/1"), neden="the suggestion announced")
        tus("Return")
        bekle(lambda: metin(a["Kime"]) == "Ayşe Kaya <ayse.kaya@ornek.example>, ", neden="the recipient taken")
        bekle(lambda: not bul(w, "list", "Öneriler"), neden="the list closed")
        self.assertIsNotNone(yaz_penceresi(w))  # Enter took the suggestion, it sent nothing
        yaz(a["Konu"], "Tamamlanan alıcı")
        yaz(a["İleti metni"], "Merhaba Ayşe,\n")
        eylem(bul(d, "button", "Gönder"))
        bekle(lambda: goruldu(w, "İleti gönderildi."), neden="the sent toast")
        giden = json.loads(self.servis.istekler("/mail/send")[0]["govde"])
        self.assertEqual(giden["to"], "Ayşe Kaya <ayse.kaya@ornek.example>,")
        self.assertEqual(giden["subject"], "Tamamlanan alıcı")


def taslak_dosyalari():
    """The draft files in the program's settings folder."""
    kok = os.environ.get("XDG_CONFIG_HOME") or os.path.join(os.environ["HOME"], ".config")
    klasor = os.path.join(kok, "vardelin-masaustu")
    if not os.path.isdir(klasor):
        return []
    return [os.path.join(klasor, a) for a in os.listdir(klasor) if a.startswith("taslak-") and a.endswith(".json")]


def taslak_konulari():
    """The subjects of every draft on disk (each compose dialog keeps its own)."""
    konular = []
    for yol in taslak_dosyalari():
        try:
            with open(yol, encoding="utf-8") as f:
                konular.append(json.load(f).get("konu"))
        except (OSError, ValueError):
            continue
    return konular


def diskteki_taslak():
    dosyalar = taslak_dosyalari()
    if len(dosyalar) != 1:
        return None
    try:
        with open(dosyalar[0], encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def yarim_kalan(w):
    """The compose dialog whose subject is "Yarım kalan", once its fields show."""
    for d in bul_hepsi(w, "dialog", "Yeni ileti"):
        a = alanlar(d)
        if "Konu" in a and "İleti metni" in a and metin(a["Konu"]) == "Yarım kalan":
            return d
    return None


class Taslak(Yolculuk):
    """A message being written survives a killed process: the next start opens
    it again exactly as it was."""

    def test_oldurulen_program_yazilani_kaybetmez(self):
        self.oturum_ac()
        p = self.program()
        w = p.pencere
        posta_acik(w)
        ek = ev_dosyasi("plan.txt", b"plan\n" * 50)
        kime = "Ayşe Işık <ayse@ornek.example>, can@ornek.example; Çağrı <cagri@ornek.example>"
        konu = "Çarşamba planı"
        govde = "Merhaba,\n\nIğdır şubesi için öneriler:\n- ölçüm ve güç\n\tİYİ GÜNLER\n"
        d = yeni_ileti(w, kime, konu, govde)
        dosya_ekle(p, d, ek)
        # Saved once typing has paused: the file on disk holds it all.
        bekle(lambda: (diskteki_taslak() or {}).get("ekler") == [ek], neden="the draft on disk")
        self.assertEqual(diskteki_taslak()["govde"], govde)

        p.p.kill()  # SIGKILL: nothing runs on the way out
        p.p.wait()
        p = self.program()
        w = p.pencere
        d = bekle(lambda: yaz_penceresi(w), neden="the draft opened again")
        bekle(lambda: goruldu(w, "Yazdığın ileti taslaktan geri getirildi."), neden="the toast")
        a = bekle(lambda: alanlar(d) if "Kime" in alanlar(d) else None, neden="the fields")
        self.assertEqual(metin(a["Kime"]), kime)
        self.assertEqual(metin(a["Konu"]), konu)
        self.assertEqual(metin(a["İleti metni"]), govde)
        self.assertIsNotNone(bul(d, None, "“plan.txt” ekini kaldır"))

        # Ctrl+Q with the restored dialog open ends the program at once, and
        # the draft is there at the next start.
        p = self._ctrl_q_ile_bitir(p, d)
        w = p.pencere
        d = bekle(lambda: yaz_penceresi(w), neden="the draft opened after Ctrl+Q")
        a = bekle(lambda: alanlar(d) if "Kime" in alanlar(d) else None, neden="the fields after Ctrl+Q")
        self.assertEqual(metin(a["Konu"]), konu)
        self.assertEqual(metin(a["İleti metni"]), govde)

        # The same with a new message.
        bekle(lambda: odakta(d), neden="the focus in the restored dialog")
        tus("Escape")
        eylem(bekle(lambda: bul(w, "button", "Sil ve kapat"), neden="the close question"))
        bekle(lambda: yaz_penceresi(w) is None and not taslak_dosyalari(), neden="the draft thrown away")
        d = yeni_ileti(w, "can@ornek.example", "Yeni taslak", "Kaydedilmeden çıkılan metin.\n")
        p = self._ctrl_q_ile_bitir(p, d)
        d = bekle(lambda: yaz_penceresi(p.pencere), neden="the new message opened again")
        a = bekle(lambda: alanlar(d) if "Kime" in alanlar(d) else None, neden="the new message's fields")
        self.assertEqual(metin(a["Konu"]), "Yeni taslak")
        self.assertEqual(metin(a["İleti metni"]), "Kaydedilmeden çıkılan metin.\n")

    def test_oldurulunce_yenileme_bozuksa_taslak_kalir(self):
        """Killed while writing; at the next start the token refresh gets a
        500 without a body, then a 502: the draft comes back all the same,
        and stays until the service answers."""
        for yol in taslak_dosyalari():  # an earlier journey's, left open
            os.remove(yol)
        self.oturum_ac()
        p = self.program()
        w = p.pencere
        posta_acik(w)
        d = yeni_ileti(w, "can@ornek.example", "Yarım kalan", "Öldürülmeden önce yazılan.\n")
        bekle(lambda: "Yarım kalan" in taslak_konulari(), neden="the draft on disk")
        p.p.kill()
        p.p.wait()

        self.servis.komut("sadece", "/auth/refresh")
        self.servis.komut("cevap", 500, "")
        self.servis.komut("sadece", "/auth/refresh")
        self.servis.komut("cevap", 502, "")
        p = self.program()
        w = p.pencere
        bekle(lambda: yarim_kalan(w), neden="the draft opened again")
        a = alanlar(yarim_kalan(w))
        self.assertEqual(metin(a["İleti metni"]), "Öldürülmeden önce yazılan.\n")
        bekle(lambda: len(self.servis.istekler("/auth/refresh")) >= 2, neden="both refreshes refused")
        # Asked again, the service answers: the draft is still open and kept.
        tekrar = bekle(lambda: bul(w, "button", "Tekrar dene"), neden="the banner's retry")
        eylem(tekrar)
        bekle(lambda: len(self.servis.istekler("/auth/refresh")) >= 3, neden="the third refresh")
        bekle(lambda: self.servis.istekler("/mail/messages"), neden="the mailbox refreshed")
        self.assertIsNotNone(yarim_kalan(w))
        self.assertIn("Yarım kalan", taslak_konulari())

    def _ctrl_q_ile_bitir(self, p, d):
        """Ctrl+Q with the focus in the dialog `d`: the process ends by itself
        with success; returns the program started again."""
        bekle(lambda: odakta(d), neden="the focus in the dialog")
        ctrl("q")
        try:
            self.assertEqual(p.p.wait(SURE), 0, p.cikti())
        except subprocess.TimeoutExpired:
            self.fail("Ctrl+Q did not end the program")
        return self.program()


# --- Narrow ------------------------------------------------------------------------------------

class Dar(Yolculuk):
    """At 360 × 640: one column, the reading page over the list, the folder
    pane as an overlay."""

    def test_dar_pencerede_oku_geri_don_klasor_degistir(self):
        self.oturum_ac()
        p = self.program()
        w = p.pencere
        posta_acik(w)
        p.boyutla(360, 640)
        klasorler = bekle(lambda: bul(w, "toggle button", "Klasörler"), neden="the folder toggle of the narrow layout")
        bekle(lambda: bul(w, None, "Mektup") is None, neden="the list alone")
        self.assertIsNone(klasor_satiri(w, "Arşiv"))  # the folder pane is folded away

        fare_tikla(satir(w, "Re: Bütçe 2027"))
        okuma = bekle(lambda: bul(w, None, "Mektup"), neden="the reading page")
        bekle(lambda: "Re: Bütçe 2027" in yazilar(okuma), neden="the message on the reading page")
        self.assertIsNone(bul(w, "list", "İletiler"))  # the reading page covers the list
        geri = bekle(lambda: bul(okuma, "button", "Back") or bul(okuma, "button", "Geri"), neden="the back button")
        eylem(geri)
        bekle(lambda: bul(w, "list", "İletiler") and bul(w, None, "Mektup") is None, neden="back to the list")

        self.servis.komut("istekleri-sil")
        eylem(klasorler)
        arsiv = bekle(lambda: klasor_satiri(w, "Arşiv"), neden="the folder overlay")
        fare_tikla(arsiv)
        bekle(lambda: satir(w, "Eski proje arşivi"), neden="the archive listed")
        hedefler = [i["hedef"] for i in self.servis.istekler("/mail/messages")]
        self.assertTrue(any("folder=Archive" in h for h in hedefler), hedefler)
        self.assertIn("Arşiv", yazilar(w))  # the list's title
        bekle(lambda: klasor_satiri(w, "Gelen kutusu") is None, neden="the overlay closed after the choice")


# --- Trouble -----------------------------------------------------------------------------------

ZAMANINDA_DEGIL = "Sunucu zamanında yanıt vermedi. Biraz sonra tekrar dene."
# A send whose request went out whole but got no answer may have been delivered.
GITMIS_OLABILIR = "İleti yine de gitmiş olabilir; gidip gitmediğini “Gönderilenler” klasöründe görebilirsin."
# The service holds the request until the journey lets it go (`birak`): the
# checks made meanwhile happen while it hangs, however slow the machine.
TAKILMA_MS = 600000


class Sorun(Yolculuk):
    """The service stalls and then drops the connection during a load, a
    search and a send: the window answers keys meanwhile, the specified
    messages show, and nothing typed is lost."""

    def _takilsin(self):
        # Twice: libcurl sends a load or a search once more on a fresh
        # connection when a reused one dies before any answer (a send goes
        # once; its unused fault is dropped by _kopsun).
        self.servis.komut("sifirla", TAKILMA_MS)
        self.servis.komut("sifirla", TAKILMA_MS)

    def _kopsun(self, kok, neden, yazi=ZAMANINDA_DEGIL):
        """Lets the held request (and its resend) drop, and waits for the
        message; a fault left unused goes."""
        duyurulari_unut()  # the same text showed before
        bekle(lambda: self.servis.komut("birak") and goruldu(kok, yazi), neden=neden)
        self.servis.komut("arizalari-sil")

    def test_yukleme_arama_ve_gonderim_takilip_kopar(self):
        self.oturum_ac()
        p = self.program()
        w = p.pencere
        posta_acik(w)
        onceki = len(satirlar(w))

        # A load: F5, then Ctrl+F is answered while the load hangs.
        self._takilsin()
        tus("F5")
        bekle(lambda: bul(w, "button", "Yenile (F5)") and not durum(bul(w, "button", "Yenile (F5)"),
              pyatspi.STATE_SENSITIVE), neden="the load under way")
        ctrl("f")
        arama = bekle(lambda: next((d for d in bul_hepsi(w, "entry", "İletilerde ara")
                                     if durum(d, pyatspi.STATE_FOCUSED)), None),
                      neden="the search entry, while the load hangs")
        self.assertFalse(durum(bul(w, "button", "Yenile (F5)"), pyatspi.STATE_SENSITIVE))  # still loading
        self._kopsun(w, "the time-out toast of the load")
        self.assertEqual(len(satirlar(w)), onceki)  # the list keeps what it held
        self.assertTrue(durum(bul(w, "button", "Yenile (F5)"), pyatspi.STATE_SENSITIVE))

        # A search: Enter, then typing is answered while the search hangs.
        yaz(arama, "fatura")
        self.servis.komut("istekleri-sil")
        bekle(lambda: bul(w, None, ZAMANINDA_DEGIL) is None, sure=15, neden="the first toast gone")
        self._takilsin()
        tus("Return")
        bekle(lambda: self.servis.istekler("/mail/search"), neden="the search on the wire")
        tus("End")
        pyatspi.Registry.generateKeyboardEvent(ord("x"), None, pyatspi.KEY_SYM)
        bekle(lambda: metin(arama) == "faturax", neden="a key typed while the search hangs")
        self._kopsun(w, "the time-out toast of the search")
        self.assertEqual(len(satirlar(w)), onceki)  # the list from before the search
        tus("Escape")
        bekle(lambda: not bul(w, "entry", "İletilerde ara"), neden="the search closed")

        # A send: the dialog answers keys while the send hangs and keeps
        # every field when it fails.
        d = yeni_ileti(w, "zeynep@ornek.example", "Kopan bağlantı", "Bu metin kaybolmamalı.\n")
        self._takilsin()
        eylem(bul(d, "button", "Gönder"))
        bekle(lambda: bul(d, "button", "Gönderiliyor…"), neden="the send under way")
        once = odakta(d)
        tus("Tab")
        bekle(lambda: odakta(d) is not None and odakta(d) != once, neden="Tab answered while the send hangs")
        self.assertIsNotNone(bul(d, "button", "Gönderiliyor…"))  # still sending
        self._kopsun(d, "the send's time-out in the dialog", ZAMANINDA_DEGIL + " " + GITMIS_OLABILIR)
        a = alanlar(d)
        self.assertEqual(metin(a["Kime"]), "zeynep@ornek.example")
        self.assertEqual(metin(a["Konu"]), "Kopan bağlantı")
        self.assertEqual(metin(a["İleti metni"]), "Bu metin kaybolmamalı.\n")
        self.assertEqual(self.servis.kutu()["Sent"][0]["subject"], "Re: Sprint planlama toplantısı")  # nothing sent

        # Sending again, with the service back, goes through.
        eylem(bul(d, "button", "Gönder"))
        bekle(lambda: self.servis.kutu()["Sent"][0]["subject"] == "Kopan bağlantı", neden="the second send")
        bekle(lambda: yaz_penceresi(w) is None, neden="the dialog closed after the send")


# --- Names and keys ----------------------------------------------------------------------------

# Roles a person acts on: each of these needs a name a screen reader can say.
ETKILESIMLI = {"push button", "button", "toggle button", "check box", "radio button", "menu item",
               "check menu item", "radio menu item", "link", "text", "password text", "entry", "list item",
               "combo box", "spin button", "slider", "page tab", "switch", "table cell", "tree item"}

# Containers that take the focus only to pass it on to what they hold.
KAPSAYICI = {"panel", "grouping", "scroll pane", "list", "table", "filler", "viewport", "form", "tool bar",
             "split pane", "layered pane", "page tab list", "frame", "dialog", "menu", "scroll bar"}


def adsizlar(kok):
    """Every visible interactive node under `kok` without a name, as a path of
    roles and names for the failure message."""
    bulunan = []

    def gez(d, yol):
        for c in cocuklar(d):
            if not gorunur(c):
                continue
            r = rol(c)
            if (r in ETKILESIMLI or durum(c, pyatspi.STATE_FOCUSABLE)) and r not in KAPSAYICI and not okunan_ad(c):
                bulunan.append(" > ".join(yol + [r]))
            gez(c, yol + [f"{r} {ad(c)!r}" if ad(c) else r])

    gez(kok, [rol(kok)])
    return bulunan


class Adlar(Yolculuk):
    """Every control a person can reach on each screen has a name."""

    def assertAdli(self, kok, ekran):
        self.assertEqual(adsizlar(kok), [], f"unnamed controls on {ekran}")

    def test_her_ekranda_adlar(self):
        p = self.program()
        w = p.pencere
        bekle(lambda: bul(w, "button", "Giriş yap"), neden="the sign-in page")
        self.assertAdli(w, "the sign-in page")
        yaz(giris_satirlari(w)["E-posta adresi"], DEMO)
        yaz(giris_satirlari(w)["Şifre"], DEMO_SIFRE)
        eylem(bul(w, "button", "Giriş yap"))
        posta_acik(w)
        self.assertAdli(w, "the mailbox")

        # The rows say sender, subject, date and whether unread or starred.
        # The demo message is of 15.12.2026, 08:45: the time on that day, the
        # day and month later that year, the whole date after it.
        bugun = datetime.date.today()
        gun = datetime.date(2026, 12, 15)
        tarih = "08:45" if bugun == gun else "15 Ara" if bugun.year == gun.year else "15.12.2026"
        ilk = ad(satir(w, "Sprint planlama"))
        self.assertEqual(ilk, f"Ayşe Kaya, Sprint planlama toplantısı, {tarih}, okunmadı, yıldızlı")
        self.assertEqual(ad(klasor_satiri(w, "Gelen kutusu")), "Gelen kutusu, 6 okunmamış")
        # Letter avatars say nothing a name beside them does not.
        self.assertEqual([d for d in bul_hepsi(w, "label", "A")], [])

        fare_tikla(satir(w, "Sprint planlama"))
        bekle(lambda: "Sprint planlama toplantısı" in yazilar(bul(w, None, "Mektup")), neden="the open message")
        self.assertAdli(w, "the mailbox with a message open")

        eylem(bul(w, "toggle button", "Menü"))
        bekle(lambda: bul_hepsi(w, "menu item"), neden="the account menu")
        self.assertEqual([okunan_ad(o) for o in bul_hepsi(w, "menu item")],
                         ["Web postasını aç", "Klavye kısayolları", "Vardelin hakkında", "Çıkış yap"])
        self.assertAdli(w, "the account menu")
        tus("Escape")
        bekle(lambda: not bul_hepsi(w, "menu item"), neden="the menu closed")

        ctrl("e")
        d = bekle(lambda: yaz_penceresi(w), neden="the reply dialog")
        eylem(bekle(lambda: bul(d, "button", "Bilgi/Gizli"), neden="the dialog's Cc/Bcc button"))
        bekle(lambda: "Gizli bilgi (Bcc)" in alanlar(d), neden="the Bcc row")
        self.assertAdli(w, "the compose dialog")

        p.boyutla(360, 640)
        bekle(lambda: w.queryComponent().getExtents(pyatspi.WINDOW_COORDS).width < 400, neden="the narrow window")
        # The dialog turns into a bottom sheet, laid out within the narrow window.
        bekle(lambda: yaz_penceresi(w) is not None and
              0 < genislik(yaz_penceresi(w)) <= genislik(w), neden="the compose dialog laid out as a bottom sheet")
        self.assertAdli(w, "the narrow compose dialog")

        # Closing a written reply asks first; the question has names too.
        bekle(lambda: odakta(d), neden="the focus in the dialog")
        tus("Escape")
        sil = bekle(lambda: bul(w, "button", "Sil ve kapat"), neden="the close question")
        self.assertAdli(w, "the close question")
        eylem(sil)
        bekle(lambda: yaz_penceresi(w) is None, neden="the dialog closed")

        okuma = bekle(lambda: bul(w, None, "Mektup"), neden="the narrow reading page")
        self.assertAdli(w, "the narrow reading page")
        eylem(bekle(lambda: bul(okuma, "button", "Back") or bul(okuma, "button", "Geri"), neden="the back button"))
        bekle(lambda: bul(w, "list", "İletiler"), neden="the narrow list")
        self.assertAdli(w, "the narrow list")
        eylem(bul(w, "toggle button", "Klasörler"))
        bekle(lambda: klasor_satiri(w, "Arşiv"), neden="the folder overlay")
        self.assertAdli(w, "the folder overlay")

    def test_aktarimlarda_adlar(self):
        """A large send and an attachment's save show how far they are, can
        be stopped, and every control they add has a name."""
        self.oturum_ac()
        p = self.program()
        w = p.pencere
        posta_acik(w)
        ek = os.path.join(os.environ["HOME"], "buyuk.bin")
        with open(ek, "wb") as f:
            f.truncate(12 << 20)  # more than the socket buffers take while the service does not read

        d = yeni_ileti(w, "zeynep@ornek.example", "Büyük ek", "Ekte.\n")
        eylem(bul(d, "button", "Dosya ekle"))
        ek_sec(p, ek)
        bekle(lambda: bul(d, None, "“buyuk.bin” ekini kaldır"), neden="the attachment card")
        self.servis.komut("yavas-oku", TAKILMA_MS)
        # Sent and stopped from the keyboard. Backwards from "Kime": Tab
        # would stop in the text, which takes it as a character.
        tabla(w, lambda a: a == "Gönder", geri=True)
        tus("Return")
        bekle(lambda: bul(d, "progress bar", "Gönderiliyor"), neden="the send's progress bar")
        bekle(lambda: bul(d, "button", "Vazgeç"), neden="the send's stop button")
        self.assertAdli(w, "the compose dialog while sending")
        tabla(w, lambda a: a == "Vazgeç")
        tus("Return")
        bekle(lambda: bul(d, None, "Gönderim durduruldu; ileti gönderilmedi."), neden="the stopped send")
        # The bar goes with the focus on its button: the focus comes back to
        # "Gönder", where the user left the message.
        bekle(lambda: odak_adi(w) == "Gönder", neden="the focus back on Gönder")
        bekle(lambda: self.servis.komut("bekleyenler") == 1, neden="the request held at the service")
        self.servis.komut("birak")
        bekle(lambda: self.servis.komut("yarim-kalanlar") == 1, neden="the cut-off request at the service")
        self.assertEqual(self.servis.istekler("/mail/send"), [])
        a = alanlar(d)
        self.assertEqual(metin(a["Kime"]), "zeynep@ornek.example")
        self.assertEqual(metin(a["Konu"]), "Büyük ek")
        self.assertIsNotNone(bul(d, None, "“buyuk.bin” ekini kaldır"))
        bekle(lambda: odakta(d), neden="the focus in the dialog")
        tus("Escape")
        eylem(bekle(lambda: bul(w, "button", "Sil ve kapat"), neden="the close question"))
        bekle(lambda: yaz_penceresi(w) is None, neden="the dialog closed")

        # Saving the 8 MB video of a message; the service holds its second half.
        kota = len(self.servis.istekler("/mail/quota"))
        fare_tikla(satir(w, "Şirket yemeği"))
        dugme = bekle(lambda: bul(w, "button", icerir="tatil_videosu.mp4"), neden="the attachment button")
        # The counters follow the opening; the fault is for the download.
        bekle(lambda: len(self.servis.istekler("/mail/quota")) > kota, neden="the counters after opening")
        self.servis.komut("yarida-dur", TAKILMA_MS)
        eylem(dugme)
        secici = bekle(lambda: next((c for c in p.pencereler() if ad(c) == "Eki kaydet"), None),
                       neden="the save dialog")
        hedef = os.path.join(os.environ["HOME"], "video.mp4")
        adi = bekle(lambda: bul(secici, "text", "Ad:") or bul(secici, "text", "Name:"), neden="the name field")
        yaz(adi, hedef)
        tus("Return")
        bekle(lambda: bul(w, "progress bar", "“video.mp4” kaydediliyor"), neden="the save's progress bar")
        self.assertAdli(w, "the mailbox while saving")
        eylem(bul(w, "button", "Vazgeç"))
        bekle(lambda: bul(w, None, "Kaydetme durduruldu: video.mp4"), neden="the stopped save")
        bekle(lambda: self.servis.komut("bekleyenler") == 1, neden="the answer held at the service")
        self.servis.komut("birak")
        # Nothing was written: no file, and nothing partial beside it.
        self.assertEqual([n for n in os.listdir(os.environ["HOME"]) if "video" in n or "goutputstream" in n], [])


def genislik(d):
    return d.queryComponent().getExtents(pyatspi.WINDOW_COORDS).width


def odak_adi(w):
    o = odakta(w)
    return okunan_ad(o) if o is not None else None


def tabla(w, istenen, en_cok=40, geri=False):
    """Presses Tab (Shift+Tab with `geri`) until the focus is on a node
    whose name `istenen` accepts; returns that node."""
    o = odakta(w)
    for _ in range(en_cok):
        if o is not None and istenen(okunan_ad(o)):
            return o
        o = odak_tasi(w, shift_tab if geri else lambda: tus("Tab"), o)
    raise AssertionError(f"not reached with {'Shift+' if geri else ''}Tab; the focus is on {odak_adi(w)!r}")


def satira_git(w, konu):
    """Tab into the message list, then the arrow keys to the row with this
    subject, as a keyboard user does."""
    o = tabla(w, lambda a: any(a == ad(r) for r in satirlar(w)))
    for yon in ("Up", "Down"):
        for _ in range(25):
            a = okunan_ad(o)
            if konu in a:
                return
            # Up stops at the first row, where the key would not move the focus.
            if yon == "Up" and a == ad(satirlar(w)[0]):
                break
            o = odak_tasi(w, lambda: tus(yon), o)
    raise AssertionError(f"no row with {konu!r} reached; the focus is on {odak_adi(w)!r}")


SORU_DUGMELERI = ("Yazmaya devam et", "Sil ve kapat")

# --- Offline ------------------------------------------------------------------------------------

class Cevrimdisi(Yolculuk):
    """Mail read before is there without the service: the store keeps it."""

    def _oku(self, w, konu):
        """Opens the message with this subject from the list; its header's
        texts and its body as the reading pane shows them."""
        satira_git(w, konu)
        tus("Return")
        okuma = bekle(lambda: bul(w, None, "Mektup"), neden="the reading pane")
        govde = bekle(lambda: konu in yazilar(okuma) and bul(okuma, None, "İleti metni"),
                      neden="the open message's body")
        bekle(lambda: "Son ödeme tarihi" in metin(govde), neden="the body's text")
        return yazilar(okuma), metin(govde)

    def test_oku_cik_hizmet_kapaliyken_ayni_postayi_oku(self):
        self.oturum_ac()
        p = self.program()
        w = p.pencere
        posta_acik(w)
        konu = "Aralık ayı faturası"
        okunan = self._oku(w, konu)
        # Quit as a person does.
        ctrl("q")
        try:
            self.assertEqual(p.p.wait(SURE), 0, p.cikti())
        except subprocess.TimeoutExpired:
            self.fail("Ctrl+Q did not end the program")

        # The service is gone: nothing answers at its address.
        self.servis.bitir()
        p = self.program()
        w = p.pencere
        bekle(lambda: bul(w, None, None, icerir="Çevrimdışısın"), neden="the offline banner")
        self.assertIsNone(bul(w, "button", "Giriş yap"))
        bekle(lambda: satir(w, konu), neden="the stored row")
        self.assertEqual(self._oku(w, konu), okunan)



class Klavye(Yolculuk):
    """The mailbox without a pointer: the focus order, every action by key,
    Escape on the search and the dialogs."""

    def _ilk_ileti_acik(self):
        """A returning user's window with the first message opened by keyboard."""
        self.oturum_ac()
        w = self.program().pencere
        posta_acik(w)
        satira_git(w, "Sprint planlama")
        tus("Return")
        bekle(lambda: "Sprint planlama toplantısı" in yazilar(bul(w, None, "Mektup")), neden="the open message")
        return w

    def test_odak_sirasi(self):
        w = self._ilk_ileti_acik()
        o = tabla(w, lambda a: a == "Yeni ileti")
        sira = []
        for _ in range(60):
            o = odak_tasi(w, lambda: tus("Tab"), o)
            a = okunan_ad(o)
            if a == "Yeni ileti":
                break
            sira.append(a)
        else:
            self.fail(f"Tab never came round: {sira}")
        satir_duraklari = [a for a in sira if a and ", " in a and a.split(",")[0] in
                           {"Ayşe Kaya", "Kitapsever", "Gülşen Öztürk", "Çağrı Şahin", "Mehmet Demir"}]
        self.assertEqual(len(satir_duraklari), 1, f"the message list should be one Tab stop: {sira}")
        klasor_duraklari = [a for a in sira if a and a.split(",")[0] in {"Gelen kutusu", "Yıldızlı", "Gönderilenler",
                                                                          "Taslaklar", "Arşiv", "İstenmeyen",
                                                                          "Çöp kutusu"}]
        self.assertEqual(len(klasor_duraklari), 1, f"the folder list should be one Tab stop: {sira}")

        def yer(ad_):
            return next((i for i, a in enumerate(sira) if a and a.startswith(ad_)), -1)
        # Left to right: folders, the account menu, the list's header, the
        # list, the reading pane's actions, then the message.
        beklenen = ["Gelen kutusu", "Menü", "Yenile (F5)", "Ara (Ctrl+F)", "Ayşe Kaya", "Yanıtla (Ctrl+E)",
                    "Tümünü yanıtla", "İlet", "Yıldızla / yıldızı kaldır", "Okunmadı olarak işaretle", "Arşivle",
                    "Sil (Delete)", "İleti metni"]
        self.assertEqual([yer(a) for a in beklenen], sorted(yer(a) for a in beklenen), sira)

        # Shift+Tab from the reading pane comes back to the list in one step.
        tabla(w, lambda a: a == "Yanıtla (Ctrl+E)")
        shift_tab()
        bekle(lambda: "Sprint planlama" in (odak_adi(w) or ""), neden="back to the list")
        shift_tab()
        bekle(lambda: odak_adi(w) == "Ara (Ctrl+F)", neden="back to the list's header")

    def test_metin_alanlarinda_tuslar_metne_gider(self):
        """Delete in a text field deletes a character, never the open message,
        even though Delete deletes the message everywhere else."""
        w = self._ilk_ileti_acik()

        ctrl("f")
        arama = bekle(lambda: bul(w, "entry", "İletilerde ara"), neden="the search entry")
        bekle(lambda: durum(arama, pyatspi.STATE_FOCUSED), neden="the focus in the search entry")
        yaz(arama, "abc")
        tus("Home")
        tus("Delete")
        bekle(lambda: metin(arama) == "bc", neden="Delete in the search entry")
        tus("Escape")
        bekle(lambda: not bul(w, "entry", "İletilerde ara"), neden="the search closed")

        ctrl("e")
        d = bekle(lambda: yaz_penceresi(w), neden="the reply dialog")
        govde = bekle(lambda: alanlar(d).get("İleti metni"), neden="the reply's text")
        onceki = metin(govde)
        tabla(w, lambda a: a == "İleti metni")
        tus("Delete")
        bekle(lambda: metin(govde) == onceki[1:], neden="Delete in the text")
        # F and B are letters there too, not the next and previous message.
        acilanlar = len(self.servis.istekler("/mail/message"))
        for harf in "fb":
            pyatspi.Registry.generateKeyboardEvent(ord(harf), None, pyatspi.KEY_SYM)
        bekle(lambda: metin(govde) == "fb" + onceki[1:], neden="F and B typed in the text")
        # A harmless reload asked after those keys: once its request is in,
        # a deletion or an opening they had started would be there too.
        # Refresh waits while a listing runs (the one the closed search
        # started may still be under way).
        bekle(lambda: durum(bul(w, "button", "Yenile (F5)"), pyatspi.STATE_SENSITIVE), neden="no listing under way")
        listeler = len(self.servis.istekler("/mail/messages"))
        tus("F5")
        bekle(lambda: len(self.servis.istekler("/mail/messages")) > listeler, neden="the reload after the keys")
        self.assertEqual(self.servis.istekler("/mail/bulk-delete"), [])
        self.assertEqual(len(self.servis.istekler("/mail/message")), acilanlar)
        self.assertIsNotNone(yaz_penceresi(w))

    def test_f_ve_b_sonraki_ve_onceki_ileti(self):
        """While reading, F opens the next message of the list and B the
        previous one; in the search entry they are letters."""
        w = self._ilk_ileti_acik()
        konular = [ad(r).split(", ")[1] for r in satirlar(w)[:3]]
        self.assertIn("Sprint planlama", konular[0])

        def okunan(sira):
            return any(y.startswith(konular[sira]) for y in yazilar(bul(w, None, "Mektup")))
        for harf, sira in (("f", 1), ("f", 2), ("b", 1)):
            pyatspi.Registry.generateKeyboardEvent(ord(harf), None, pyatspi.KEY_SYM)
            bekle(lambda: okunan(sira), neden=f"{harf} to message {sira + 1}")

        ctrl("f")
        arama = bekle(lambda: bul(w, "entry", "İletilerde ara"), neden="the search entry")
        bekle(lambda: durum(arama, pyatspi.STATE_FOCUSED), neden="the focus in the search entry")
        for harf in "fb":
            pyatspi.Registry.generateKeyboardEvent(ord(harf), None, pyatspi.KEY_SYM)
        bekle(lambda: metin(arama) == "fb", neden="the letters typed in the search entry")
        self.assertTrue(okunan(1))

    def test_eylemler_tusla(self):
        self.oturum_ac()
        p = self.program()
        w = p.pencere
        posta_acik(w)

        # A folder by keyboard: into the folder list, down to "Arşiv", Enter.
        tabla(w, lambda a: a.startswith("Gelen kutusu"))
        for _ in range(6):
            if odak_adi(w) == "Arşiv":
                break
            odak_tasi(w, lambda: tus("Down"), odakta(w))
        self.assertEqual(odak_adi(w), "Arşiv")
        tus("Return")
        bekle(lambda: satir(w, "Eski proje arşivi"), neden="the archive by keyboard")

        # Back to the inbox, open a message, act on it from the toolbar.
        tabla(w, lambda a: a == "Arşiv", geri=True)
        for _ in range(6):
            if (odak_adi(w) or "").startswith("Gelen kutusu"):
                break
            odak_tasi(w, lambda: tus("Up"), odakta(w))
        tus("Return")
        posta_acik(w, "Yeni logo taslakları")
        satira_git(w, "Yeni logo taslakları")
        tus("Return")
        bekle(lambda: "Yeni logo taslakları" in yazilar(bul(w, None, "Mektup")), neden="the open message")
        self.servis.komut("istekleri-sil")
        tabla(w, lambda a: a == "Arşivle")
        tus("space")
        bekle(lambda: self.servis.istekler("/mail/bulk-archive"), neden="the archive on the wire")
        self.assertEqual(json.loads(self.servis.istekler("/mail/bulk-archive")[0]["govde"])["ids"], [1034])
        bekle(lambda: satir(w, "Yeni logo taslakları") is None, neden="the row gone from the inbox")

        # Reply to all from the toolbar; Escape asks before throwing the
        # quotation away, and Escape on the question keeps writing.
        satira_git(w, "Sprint planlama")
        tus("Return")
        bekle(lambda: "Sprint planlama toplantısı" in yazilar(bul(w, None, "Mektup")), neden="the open message")
        tabla(w, lambda a: a == "Tümünü yanıtla")
        tus("Return")
        d = bekle(lambda: yaz_penceresi(w), neden="the reply-to-all dialog")
        a = bekle(lambda: alanlar(d) if "Bilgi (Cc)" in alanlar(d) else None, neden="the Cc row")
        self.assertIn("zeynep@ornek.example", metin(a["Bilgi (Cc)"]))
        bekle(lambda: odakta(d), neden="the focus in the dialog")
        tus("Escape")
        bekle(lambda: bul(w, "button", "Sil ve kapat"), neden="the close question")
        bekle(lambda: odak_adi(w) in SORU_DUGMELERI, neden="the focus on the question")
        tus("Escape")
        bekle(lambda: bul(w, "button", "Sil ve kapat") is None, neden="the question answered")
        self.assertIsNotNone(yaz_penceresi(w))  # still writing
        bekle(lambda: odakta(d), neden="the focus back in the dialog")
        tus("Escape")
        bekle(lambda: bul(w, "button", "Sil ve kapat"), neden="the close question again")
        bekle(lambda: odak_adi(w) in SORU_DUGMELERI, neden="the focus on the question")
        tabla(w, lambda a: a == "Sil ve kapat")
        tus("Return")
        bekle(lambda: yaz_penceresi(w) is None, neden="the dialog closed")
        self.assertEqual(self.servis.istekler("/mail/send"), [])

        # An empty new message closes with Escape without a question.
        ctrl("n")
        d = bekle(lambda: yaz_penceresi(w), neden="the compose dialog")
        bekle(lambda: odakta(d), neden="the focus in the dialog")
        tus("Escape")
        bekle(lambda: yaz_penceresi(w) is None, neden="the empty dialog closed")

        # The account menu opens from the keyboard and Escape closes it.
        tabla(w, lambda a: a == "Menü")
        tus("Return")
        bekle(lambda: bul_hepsi(w, "menu item"), neden="the account menu")
        tus("Escape")
        bekle(lambda: not bul_hepsi(w, "menu item"), neden="the menu closed")


class Secim(Yolculuk):
    """Several messages at once by keyboard, the toast that takes an archive
    back, and a held delete that still goes when the program quits."""

    def _shift(self, ad_):
        pyatspi.Registry.generateKeyboardEvent(SHIFT_KODU, None, pyatspi.KEY_PRESS)
        try:
            tus(ad_)
        finally:
            pyatspi.Registry.generateKeyboardEvent(SHIFT_KODU, None, pyatspi.KEY_RELEASE)

    def test_klavyeyle_uc_ileti_arsivle_geri_al_yine_arsivle(self):
        self.oturum_ac()
        w = self.program().pencere
        posta_acik(w)
        adlar = [ad(r) for r in satirlar(w)[:3]]
        satira_git(w, adlar[0])
        for n in (2, 3):
            self._shift("Down")
            bekle(lambda: goruldu(w, f"{n} ileti seçili"), neden=f"{n} selected")
        self.assertTrue(all(durum(satir(w, a), pyatspi.STATE_SELECTED) for a in adlar))
        self.servis.komut("istekleri-sil")

        eylem(bul(w, "button", "Arşivle"))
        bekle(lambda: goruldu(w, "3 ileti arşivlendi."), neden="the undo toast")
        bekle(lambda: all(satir(w, a) is None for a in adlar), neden="the rows gone at once")
        ctrl("z")
        bekle(lambda: all(satir(w, a) for a in adlar), neden="the rows back")
        self.assertEqual([ad(r) for r in satirlar(w)[:3]], adlar)
        self.assertEqual(self.servis.istekler("/mail/bulk-archive"), [])

        bekle(lambda: goruldu(w, "3 ileti seçili"), neden="still selected")
        eylem(bul(w, "button", "Arşivle"))
        bekle(lambda: self.servis.istekler("/mail/bulk-archive"), neden="the archive once the toast ends")
        istek = self.servis.istekler("/mail/bulk-archive")
        self.assertEqual(len(istek), 1)
        self.assertEqual(len(json.loads(istek[0]["govde"])["ids"]), 3)

    def test_kapatinca_bekleyen_silme_gider(self):
        self.oturum_ac()
        p = self.program()
        w = p.pencere
        posta_acik(w)
        satira_git(w, "Sprint planlama")
        tus("Return")
        bekle(lambda: "Sprint planlama toplantısı" in yazilar(bul(w, None, "Mektup")), neden="the open message")
        self.servis.komut("istekleri-sil")
        tus("Delete")
        bekle(lambda: goruldu(w, "İleti çöp kutusuna taşındı."), neden="the undo toast")
        ctrl("q")
        p.p.wait(SURE)
        self.assertEqual(len(self.servis.istekler("/mail/bulk-delete")), 1)

    def test_oldurulunce_bekleyen_silme_sonraki_baslangicta_gider(self):
        self.oturum_ac()
        p = self.program()
        w = p.pencere
        posta_acik(w)
        satira_git(w, "Sprint planlama")
        tus("Return")
        bekle(lambda: "Sprint planlama toplantısı" in yazilar(bul(w, None, "Mektup")), neden="the open message")
        self.servis.komut("istekleri-sil")
        tus("Delete")
        bekle(lambda: goruldu(w, "İleti çöp kutusuna taşındı."), neden="the undo toast")
        # Held for undo, and already in the account's store on disk.
        bekle(lambda: bekleyen_islemler() == 1, neden="the held delete in the store")
        p.p.kill()  # SIGKILL during the toast: nothing runs on the way out
        p.p.wait()
        self.assertEqual(self.servis.istekler("/mail/bulk-delete"), [])
        w = self.program().pencere
        bekle(lambda: self.servis.istekler("/mail/bulk-delete"), neden="the delete sent at the next start")
        bekle(lambda: bekleyen_islemler() == 0, neden="the store's queue emptied")
        self.assertEqual(len(self.servis.istekler("/mail/bulk-delete")), 1)
        bekle(lambda: satirlar(w) and satir(w, "Sprint planlama") is None, neden="the message gone from the list")


def bekleyen_islemler():
    """The actions waiting in the account's store, read from its file as it is
    on disk (None while there is no such file)."""
    kok = os.environ.get("XDG_DATA_HOME") or os.path.join(os.environ["HOME"], ".local", "share")
    for dizin, _, dosyalar in os.walk(kok):
        for ad_ in dosyalar:
            yol = os.path.join(dizin, ad_)
            try:
                with open(yol, "rb") as f:
                    if f.read(16) != b"SQLite format 3\x00":
                        continue
                b = sqlite3.connect(f"file:{yol}?mode=ro", uri=True, timeout=5)
                try:
                    return b.execute("SELECT count(*) FROM bekleyenler").fetchone()[0]
                finally:
                    b.close()
            except (OSError, sqlite3.Error):
                continue
    return None


if __name__ == "__main__":
    unittest.main(verbosity=2)
