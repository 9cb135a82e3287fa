"""What the journeys use to reach the program the way a person or an assistive
technology does: the stand-in service as a program of its own (driven through
its control commands), the real vardelin process, the accessibility tree
(AT-SPI), the keyboard and the pointer, and the keyring on the session bus.

Nothing here reaches into the program: every check reads the tree, the
service's request record or the password store.
"""

import collections
import ctypes
import json
import os
import subprocess
import tempfile
import time
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

BUILD = os.environ.get("VARDELIN_BUILD_DIR", "build")
API = "/tarvo/api"
DEMO = "demo@vardelin.example"
DEMO_SIFRE = "demo1234"
IKI = "iki@vardelin.example"
IKI_SIFRE = "iki12345"
IKI_KOD = "123456"

# Key symbols (X11 keysyms) the journeys press.
TUS = {
    "Return": 0xFF0D, "Escape": 0xFF1B, "Delete": 0xFFFF, "Tab": 0xFF09,
    "Up": 0xFF52, "Down": 0xFF54, "Left": 0xFF51, "Right": 0xFF53,
    "F5": 0xFFC2, "Home": 0xFF50, "End": 0xFF57, "space": 0x20,
}
CTRL_KODU = 37  # the left Control key's keycode on Xvfb's default keymap
SHIFT_KODU = 50

# How long a journey waits for the program to show something. Generous: the
# machines are shared, and a wait that succeeds returns at once.
SURE = 20.0


def bekle(kosul, sure=SURE, aralik=0.05, neden="bekleme"):
    """Polls `kosul` until it returns something true; that value is returned.
    Fails the test when the time is up."""
    son = time.monotonic() + sure
    while True:
        try:
            deger = kosul()
        except (gi.repository.GLib.Error, RuntimeError, LookupError):
            deger = None
        if deger:
            return deger
        if time.monotonic() > son:
            raise AssertionError(f"zaman doldu: {neden}")
        _olaylari_al(aralik)


def _olaylari_al(sure):
    """The poll's interval: the tree is asked again after it, and meanwhile
    the events the program sent (see Olaylar) are taken in."""
    baglam = GLib.MainContext.default()
    son = time.monotonic() + sure
    while True:
        while baglam.pending():
            baglam.iteration(False)
        if time.monotonic() >= son:
            return
        time.sleep(0.005)


class Olaylar:
    """What the program tells assistive technologies as events while a
    journey runs: the node that last took the focus, and what was announced
    (a toast is announced as "A toast appeared: <its text>"). A toast stays
    three seconds and finding the focus means walking the tree; on a loaded
    machine one walk can take longer than either, while an event is there at
    once. Listening starts with the journey's first program."""

    def __init__(self):
        self.odak = None
        self.duyurular = collections.deque(maxlen=1000)
        pyatspi.Registry.registerEventListener(self._odak, "object:state-changed:focused")
        pyatspi.Registry.registerEventListener(self._duyuru, "object:announcement")

    def _odak(self, olay):
        if olay.detail1:
            self.odak = olay.source

    def _duyuru(self, olay):
        if olay.any_data is not None:  # the text, not always as a Python str
            self.duyurular.append(str(olay.any_data))

    def duyuruldu(self, yazi):
        return any(yazi in d for d in self.duyurular)

    def kapat(self):
        pyatspi.Registry.deregisterEventListener(self._odak, "object:state-changed:focused")
        pyatspi.Registry.deregisterEventListener(self._duyuru, "object:announcement")


OLAYLAR = None  # the running journey's Olaylar


class Servis:
    """vardelin-sunucu started as its own program, controlled through its
    standard input."""

    def __init__(self, *secenekler):
        self.cikti = tempfile.TemporaryFile(mode="w+")
        self.p = subprocess.Popen(
            [os.path.join(BUILD, "vardelin-sunucu"), "--port", "0", "--denetim", *secenekler],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.cikti, text=True, bufsize=1)
        ilk = self.p.stdout.readline()
        if not ilk.startswith("dinliyor "):
            raise RuntimeError("the stand-in service did not start: " + ilk)
        self.adres = ilk.split(" ", 1)[1].strip()

    def komut(self, *parcalar):
        self.p.stdin.write(" ".join(str(p) for p in parcalar) + "\n")
        self.p.stdin.flush()
        yanit = json.loads(self.p.stdout.readline())
        if "hata" in yanit:
            raise RuntimeError(yanit["hata"])
        return yanit["tamam"]

    def istekler(self, yol=None, yontem=None):
        """The requests received so far; with `yol`, those to that endpoint
        path (the part after the API prefix, without the query)."""
        hepsi = self.komut("istekler")
        if yol is not None:
            hepsi = [i for i in hepsi if i["hedef"].split("?", 1)[0] == API + yol]
        if yontem is not None:
            hepsi = [i for i in hepsi if i["yontem"] == yontem]
        return hepsi

    def kutu(self, eposta=DEMO):
        return self.komut("kutu", eposta)

    def bitir(self):
        if self.p.poll() is None:
            self.p.stdin.close()
            try:
                self.p.wait(10)
            except subprocess.TimeoutExpired:
                self.p.kill()
                self.p.wait()
        self.p.stdout.close()
        self.cikti.close()


def kasadaki_tokenler(sunucu_adresi):
    """The refresh tokens the password store holds for this server address
    (Secret Service on the session bus)."""
    import dbus

    bus = dbus.SessionBus()
    servis = bus.get_object("org.freedesktop.secrets", "/org/freedesktop/secrets")
    arayuz = dbus.Interface(servis, "org.freedesktop.Secret.Service")
    acik, kilitli = arayuz.SearchItems({"server": sunucu_adresi})
    if not acik and not kilitli:
        return []
    _, oturum = arayuz.OpenSession("plain", dbus.String("", variant_level=1))
    sirlar = arayuz.GetSecrets(acik, oturum)
    return [bytes(s[2]).decode() for s in sirlar.values()]


# --- The accessibility tree ----------------------------------------------------------------

def ad(d):
    # None: a node looked for between two frames of a redraw.
    if d is None:
        return ""
    try:
        return d.name or ""
    except gi.repository.GLib.Error:
        return ""


def okunan_ad(d):
    """The name a screen reader says: the node's own name, else the text of
    what labels it (GTK names popover menu items only that way)."""
    if ad(d):
        return ad(d)
    try:
        iliskiler = d.getRelationSet()
    except gi.repository.GLib.Error:
        return ""
    for r in iliskiler:
        if r.getRelationType() != pyatspi.RELATION_LABELLED_BY:
            continue
        for i in range(r.getNTargets()):
            hedef = r.getTarget(i)
            yazi = ad(hedef)
            if not yazi:
                try:
                    yazi = metin(hedef)
                except (gi.repository.GLib.Error, NotImplementedError, AttributeError):
                    yazi = ""
            if yazi:
                return yazi
    return ""


def rol(d):
    try:
        return d.getRoleName()
    except gi.repository.GLib.Error:
        return ""


def durum(d, s):
    try:
        return d.getState().contains(s)
    except gi.repository.GLib.Error:
        return False


def gorunur(d):
    return durum(d, pyatspi.STATE_SHOWING)


def cocuklar(d):
    try:
        return [c for c in d if c is not None]
    except gi.repository.GLib.Error:
        return []


def dolas(kok, yalniz_gorunen=True):
    """Every node under `kok` (itself included), depth first. Hidden subtrees
    are skipped unless `yalniz_gorunen` is false."""
    yigin = [kok]
    while yigin:
        d = yigin.pop()
        if yalniz_gorunen and d is not kok and not gorunur(d):
            continue
        yield d
        yigin.extend(reversed(cocuklar(d)))


def bul_hepsi(kok, rol_adi=None, ad_=None, icerir=None, yalniz_gorunen=True):
    sonuc = []
    for d in dolas(kok, yalniz_gorunen):
        if rol_adi is not None and rol(d) != rol_adi:
            continue
        if ad_ is not None and ad(d) != ad_:
            continue
        if icerir is not None and icerir not in ad(d):
            continue
        sonuc.append(d)
    return sonuc


def goruldu(kok, yazi):
    """Whether `yazi` was announced since the journey began (or since
    `duyurulari_unut`), or is shown under `kok` now: for what shows briefly."""
    return (OLAYLAR is not None and OLAYLAR.duyuruldu(yazi)) or bul(kok, None, yazi) is not None


def duyurulari_unut():
    if OLAYLAR is not None:
        OLAYLAR.duyurular.clear()


def bul(kok, rol_adi=None, ad_=None, icerir=None):
    """The first match, breadth first: what sits near the top (a toast, a
    dialog) is found without reading the whole tree, which matters for what
    shows only for a few seconds."""
    sira = collections.deque([kok])
    while sira:
        d = sira.popleft()
        if d is not kok and not gorunur(d):
            continue
        if (rol_adi is None or rol(d) == rol_adi) and (ad_ is None or ad(d) == ad_) and \
                (icerir is None or icerir in ad(d)):
            return d
        sira.extend(cocuklar(d))
    return None


def yazilar(kok):
    """The texts of the visible labels under `kok`."""
    return [ad(d) for d in dolas(kok) if rol(d) == "label" and ad(d)]


def metin(d):
    """The whole text of a text node (an entry row or a text view)."""
    t = d.queryText()
    return t.getText(0, t.characterCount)


def eylem(d, istenen="click"):
    e = d.queryAction()
    for i in range(e.nActions):
        if e.getName(i) == istenen:
            return e.doAction(i)
    raise AssertionError(f"'{ad(d)}' ({rol(d)}) has no action {istenen}")


def ortasi(d):
    # GTK 4 reports no screen position (desktop extents read 0,0), but every
    # window sits at 0,0 with no window manager under Xvfb.
    k = d.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    return k.x + k.width // 2, k.y + k.height // 2


def fare_tikla(d):
    """A left click at the middle of the node."""
    x, y = ortasi(d)
    pyatspi.Registry.generateMouseEvent(x, y, "b1c")


def tus(ad_):
    pyatspi.Registry.generateKeyboardEvent(TUS[ad_], None, pyatspi.KEY_SYM)


def ctrl(harf):
    pyatspi.Registry.generateKeyboardEvent(CTRL_KODU, None, pyatspi.KEY_PRESS)
    try:
        pyatspi.Registry.generateKeyboardEvent(ord(harf), None, pyatspi.KEY_SYM)
    finally:
        pyatspi.Registry.generateKeyboardEvent(CTRL_KODU, None, pyatspi.KEY_RELEASE)


def shift_tab():
    pyatspi.Registry.generateKeyboardEvent(SHIFT_KODU, None, pyatspi.KEY_PRESS)
    try:
        tus("Tab")
    finally:
        pyatspi.Registry.generateKeyboardEvent(SHIFT_KODU, None, pyatspi.KEY_RELEASE)


def yaz(d, yazi):
    d.queryEditableText().setTextContents(yazi)


def dokum(kok, derinlik=0):
    """The visible tree under `kok` as indented lines, for a failing journey's
    report."""
    satirlar = []
    for d in cocuklar(kok) if derinlik else [kok]:
        if not gorunur(d) and derinlik:
            continue
        satirlar.append("  " * derinlik + f"{rol(d)} {ad(d)!r}")
        satirlar.extend(dokum(d, derinlik + 1).splitlines() if cocuklar(d) else [])
    return "\n".join(satirlar)


def _altinda(d, kok):
    for _ in range(64):
        if d is None:
            return False
        if d == kok:
            return True
        d = d.parent
    return False


def odakta(kok):
    # The node the last focus event named, when it still has the focus: a
    # few calls, where the walk below reads every shown node.
    son = OLAYLAR.odak if OLAYLAR else None
    try:
        if son is not None and durum(son, pyatspi.STATE_FOCUSED) and _altinda(son, kok):
            return son
    except (gi.repository.GLib.Error, RuntimeError):
        pass
    for d in dolas(kok):
        if durum(d, pyatspi.STATE_FOCUSED):
            return d
    return None


def odak_tasi(kok, bas, once, neden="the focus moved"):
    """Calls `bas` (a key press) and waits until the focus has left `once`,
    the node that had it, and come to a node under `kok`; returns that node.
    Asking `once` alone is one call, where finding the focus walks the tree."""
    bas()
    if once is not None:
        bekle(lambda: not durum(once, pyatspi.STATE_FOCUSED), neden=neden)
    return bekle(lambda: odakta(kok), neden=neden)


# --- The program ---------------------------------------------------------------------------

class _XPencereNitelikleri(ctypes.Structure):
    """Xlib's XWindowAttributes."""
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


def _x_pencereleri(pid, yap):
    """Calls `yap(libX11, display, window)` for each top-level X window of the
    process `pid`; returns how many there were."""
    x = ctypes.CDLL("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                             ctypes.POINTER(ctypes.c_uint)]
    x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                     ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
    x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_XPencereNitelikleri)]
    x.XResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint]
    x.XRaiseWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    ekran = x.XOpenDisplay(None)
    if not ekran:
        raise RuntimeError("no X display")
    try:
        pid_atomu = x.XInternAtom(ekran, b"_NET_WM_PID", 0)
        kok, ata = ctypes.c_ulong(), ctypes.c_ulong()
        liste, n = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        x.XQueryTree(ekran, x.XDefaultRootWindow(ekran), ctypes.byref(kok), ctypes.byref(ata), ctypes.byref(liste),
                     ctypes.byref(n))
        bulunan = 0
        for i in range(n.value):
            tur, bicim = ctypes.c_ulong(), ctypes.c_int()
            adet, kalan, veri = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
            if x.XGetWindowProperty(ekran, liste[i], pid_atomu, 0, 1, 0, 6, ctypes.byref(tur), ctypes.byref(bicim),
                                    ctypes.byref(adet), ctypes.byref(kalan), ctypes.byref(veri)) != 0:
                continue
            if veri.value:
                deger = ctypes.cast(veri, ctypes.POINTER(ctypes.c_ulong))[0] if adet.value else None
                x.XFree(veri)
                if deger == pid and yap(x, ekran, liste[i]) is not False:
                    bulunan += 1
        if liste:
            x.XFree(liste)
        x.XFlush(ekran)
        return bulunan
    finally:
        x.XCloseDisplay(ekran)


def _x_pencere_boyutla(pid, genislik, yukseklik):
    """Resizes the program's top-level X window, as a window manager would when
    the user drags its edge (there is none under Xvfb)."""
    return _x_pencereleri(pid, lambda x, ekran, p: x.XResizeWindow(ekran, p, genislik, yukseklik))


def _x_pencere_odakla(pid):
    """Raises the program's mapped top-level X window and gives it the keyboard
    focus, as a window manager does when a window over it closes."""
    def odakla(x, ekran, p):
        nitelik = _XPencereNitelikleri()
        if not x.XGetWindowAttributes(ekran, p, ctypes.byref(nitelik)) or nitelik.map_state != 2:  # IsViewable
            return False
        x.XRaiseWindow(ekran, p)
        x.XSetInputFocus(ekran, p, 1, 0)  # RevertToPointerRoot, CurrentTime
        return True
    return _x_pencereleri(pid, odakla)


def _kum_havuzu():
    """Whether WebKit's sandbox can run here: bubblewrap needs a user
    namespace, which the kernel refuses inside the build root (a chroot).
    Only then do the journeys start the program with WebKit's own variable
    that turns the sandbox off; the program never sets it."""
    try:
        return subprocess.run(["bwrap", "--unshare-user", "--ro-bind", "/", "/", "true"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
    except OSError:
        return False


KUM_HAVUZU = _kum_havuzu()


class Program:
    """The real build/vardelin, started as a user starts it, with the service
    address in its environment and portals off (GTK's own file chooser)."""

    def __init__(self, servis):
        self.servis = servis
        self.gunluk = tempfile.NamedTemporaryFile(mode="w+", prefix="vardelin-", suffix=".txt", delete=False)
        ortam = dict(os.environ)
        ortam["VARDELIN_SUNUCU"] = servis.adres
        ortam["GDK_DEBUG"] = "no-portals"
        ortam.pop("GTK_A11Y", None)
        ortam.pop("NO_AT_BRIDGE", None)
        if not KUM_HAVUZU:
            ortam["WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS"] = "1"
        self.p = subprocess.Popen([os.path.join(BUILD, "vardelin")], env=ortam, stdout=self.gunluk,
                                  stderr=subprocess.STDOUT)
        # The first program on a fresh bus also starts the accessibility
        # registry; on a loaded machine that alone has taken over 20 s.
        try:
            self.app = bekle(self._bul, sure=3 * SURE, neden="the program in the accessibility tree")
        except AssertionError:
            durum = "running" if self.p.poll() is None else f"ended with {self.p.returncode}"
            cikti = self.cikti()
            self.kapat()
            raise AssertionError(f"the program ({durum}) never showed in the accessibility tree; it printed:\n{cikti}")
        global OLAYLAR
        if OLAYLAR is None:
            OLAYLAR = Olaylar()
        # No caching: the tree is read as it stands at each look.
        self.app.set_cache_mask(Atspi.Cache.NONE)
        self.pencere = bekle(lambda: self.app[0] if self.app.childCount else None, neden="the main window")

    def _bul(self):
        if self.p.poll() is not None:
            raise AssertionError("the program ended: " + self.cikti())
        masa = pyatspi.Registry.getDesktop(0)
        for a in masa:
            if a is not None and a.get_process_id() == self.p.pid:
                return a
        return None

    def cikti(self):
        self.gunluk.flush()
        with open(self.gunluk.name) as g:
            return g.read()

    def pencereler(self):
        return [c for c in cocuklar(self.app) if rol(c) in ("frame", "dialog", "window", "file chooser")]

    def baslik(self):
        return ad(self.pencere)

    def odakla(self):
        """The keyboard focus back on the main window, as a window manager
        gives it back when a window over it (a file chooser) closes; waits
        until the window is active."""
        if not _x_pencere_odakla(self.p.pid):
            raise AssertionError("no mapped window of the program on the X display")
        bekle(lambda: durum(self.pencere, pyatspi.STATE_ACTIVE), neden="the main window active")

    def boyutla(self, genislik, yukseklik):
        if not _x_pencere_boyutla(self.p.pid, genislik, yukseklik):
            raise AssertionError("the window was not found on the X display")

    def kapat(self):
        if self.p.poll() is None:
            self.p.terminate()
            try:
                self.p.wait(10)
            except subprocess.TimeoutExpired:
                self.p.kill()
                self.p.wait()
        self.gunluk.close()
        os.unlink(self.gunluk.name)


class Yolculuk(unittest.TestCase):
    """Each journey starts its own service; `program()` starts the client."""

    servis_secenekleri = ()

    def setUp(self):
        self.servis = Servis(*self.servis_secenekleri)
        self.programlar = []

    def tearDown(self):
        for p in self.programlar:
            if self._outcome_hatali():
                print(f"--- program output ---\n{p.cikti()}")
                try:
                    print(f"--- what the window showed ---\n{dokum(p.pencere)}")
                except Exception as e:  # the program may have gone
                    print(f"(no tree: {e})")
            p.kapat()
        self.servis.bitir()
        global OLAYLAR
        if OLAYLAR is not None:
            OLAYLAR.kapat()
            OLAYLAR = None

    def _outcome_hatali(self):
        # The outcome's `success` is reset for the tearDown part itself, so
        # the result's record of this test is what tells.
        sonuc = getattr(getattr(self, "_outcome", None), "result", None)
        if sonuc is None:
            return False
        return any(t is self for t, _ in list(sonuc.errors) + list(sonuc.failures))

    def program(self):
        p = Program(self.servis)
        self.programlar.append(p)
        return p

    def oturum_ac(self, eposta=DEMO):
        """A stored session, as a returning user has: a refresh token of a new
        session in the password store, written by the project's own tool."""
        token = self.servis.komut("yenileme", eposta)["token"]
        subprocess.run([os.path.join(BUILD, "vardelin-oturum-yaz"), self.servis.adres], input=token, text=True,
                       check=True)
