"""Journeys through the whole program as a person uses it: the real vardelin
process against the stand-in service running as its own program, driven only
through the accessibility tree, the keyboard and the pointer. Each journey is
checked on screen (through the tree) and on the wire (the service's record).

    python3 yolculuk.py [unittest arguments, e.g. Giris]
"""

import json
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from arac import (  # noqa: E402
    rol,
    DEMO, DEMO_SIFRE, IKI, IKI_KOD, IKI_SIFRE, Yolculuk, ad, bekle, bul, bul_hepsi, ctrl, durum, eylem,
    fare_tikla, gorunur, kasadaki_tokenler, metin, okunan_ad, odakta, pyatspi, tus, yaz, yazilar)


def giris_satirlari(pencere):
    """The sign-in page's rows by their titles."""
    return {ad(d): d for d in bul_hepsi(pencere, "text") + bul_hepsi(pencere, "password text")}


def banner(pencere, yazi):
    return bul(pencere, None, yazi)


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
        p = self.program()
        w = p.pencere
        bekle(lambda: bul_hepsi(w, "list item", icerir="Sprint planlama"), neden="the inbox")
        self.assertIsNone(bul(w, "button", "Giriş yap"))  # no sign-in on the way
        self.assertEqual(len(self.servis.istekler("/auth/login")), 0)
        eski = kasadaki_tokenler(self.servis.adres)
        self.assertEqual(len(eski), 1)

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


def basilinca(kosul, basis, neden):
    """Presses (calls `basis`) and waits for `kosul`."""
    basis()
    return bekle(kosul, neden=neden)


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
        for _ in range(40):
            if odak_listede(w):
                break
            tus("Tab")
            time.sleep(0.1)
        self.assertIsNotNone(odak_listede(w), "the message list is not reachable with Tab")
        for _ in range(20):
            o = odak_listede(w)
            if o is not None and "Aralık ayı faturası" in ad(o):
                break
            tus("Down")
            time.sleep(0.1)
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

        # The Delete key deletes the open message.
        tus("Delete")
        bekle(lambda: self.servis.istekler("/mail/bulk-delete"), neden="the delete on the wire")
        govde = json.loads(self.servis.istekler("/mail/bulk-delete")[0]["govde"])
        self.assertEqual(govde["ids"], [1041])
        bekle(lambda: satir(w, "Aralık ayı faturası") is None, neden="the row gone")
        bekle(lambda: p.baslik() == "(5) Vardelin", neden="the title after the delete")
        bekle(lambda: "Bir ileti seç" in yazilar(bul(w, None, "Mektup")), neden="the empty reading pane")
        trash = [m["subject"] for m in self.servis.kutu()["Trash"]]
        self.assertIn("=?ISO-8859-9?Q?Aral=FDk_ay=FD_faturas=FD?=", trash)


if __name__ == "__main__":
    unittest.main(verbosity=2)
