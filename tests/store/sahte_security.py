#!/usr/bin/env python3
"""A stand-in for macOS's `security` tool, placed first on PATH by the tests.

It keeps generic password items in $SAHTE_SECURITY_DIZIN/ogeler.json and
appends every run (arguments and standard input) to
$SAHTE_SECURITY_DIZIN/kayit.jsonl. $SAHTE_SECURITY_MOD picks a behaviour:
  (empty)       like the real tool
  asili         hangs
  hata          every command fails with status 1
  sessiz_hata   interactive mode ignores the command and ends with status 0,
                as some versions of the tool do after a failed command
"""
import json
import os
import sys
import time

DIZIN = os.environ["SAHTE_SECURITY_DIZIN"]
MOD = os.environ.get("SAHTE_SECURITY_MOD", "")
OGELER = os.path.join(DIZIN, "ogeler.json")
BOSLUK = " \t\n\r\v\f"  # C isspace() on the tool's bytes


def ogeleri_oku():
    try:
        with open(OGELER, encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        return []


def ogeleri_yaz(ogeler):
    with open(OGELER, "w", encoding="utf-8") as f:
        json.dump(ogeler, f)


def satiri_bol(satir):
    """Splits one line the way the tool's interactive mode does."""
    parcalar, parca, durum, tirnak = [], None, "bosluk", None
    i = 0
    while i < len(satir):
        c = satir[i]
        if durum == "bosluk":
            if c in BOSLUK:
                i += 1
                continue
            parca = ""
            if c in "\"'":
                durum, tirnak = "tirnakli", c
                i += 1
                continue
            durum = "arg"
        if c == "\\" and i + 1 < len(satir):
            parca += satir[i + 1]
            i += 2
            continue
        if (durum == "arg" and c in BOSLUK) or (durum == "tirnakli" and c == tirnak):
            parcalar.append(parca)
            durum = "bosluk"
        else:
            parca += c
        i += 1
    if durum != "bosluk":
        parcalar.append(parca)
    return parcalar


def secenekler(argv, degerli):
    sec, i = {}, 0
    while i < len(argv):
        a = argv[i]
        if a in degerli:
            sec[a] = argv[i + 1]
            i += 2
        else:
            sec[a] = True
            i += 1
    return sec


def komut(argv):
    if MOD == "hata":
        print("security: hata", file=sys.stderr)
        return 1
    ad = argv[0]
    degerli = {"-s", "-a", "-l", "-w"} if ad == "add-generic-password" else {"-s", "-a"}
    sec = secenekler(argv[1:], degerli)
    ogeler = ogeleri_oku()
    eslesen = [o for o in ogeler if o["servis"] == sec.get("-s") and o["hesap"] == sec.get("-a")]
    if ad == "add-generic-password":
        if eslesen and "-U" not in sec:
            print("security: The specified item already exists in the keychain.", file=sys.stderr)
            return 45
        for o in eslesen:
            ogeler.remove(o)
        ogeler.append({"servis": sec["-s"], "hesap": sec["-a"], "etiket": sec.get("-l"), "parola": sec["-w"]})
        ogeleri_yaz(ogeler)
        return 0
    if not eslesen:
        print("security: The specified item could not be found in the keychain.", file=sys.stderr)
        return 44
    if ad == "find-generic-password":
        if "-w" in sec:
            sys.stdout.buffer.write((eslesen[0]["parola"] + "\n").encode("utf-8"))
        return 0
    if ad == "delete-generic-password":
        ogeleri_yaz([o for o in ogeler if o not in eslesen])
        return 0
    print("security: unknown command", file=sys.stderr)
    return 1


def main():
    girdi = sys.stdin.buffer.read().decode("utf-8") if sys.argv[1:] == ["-i"] else ""
    with open(os.path.join(DIZIN, "kayit.jsonl"), "a", encoding="utf-8") as f:
        f.write(json.dumps({"argv": sys.argv[1:], "girdi": girdi}) + "\n")
    if MOD == "asili":
        time.sleep(120)
        return 0
    if sys.argv[1:] != ["-i"]:
        return komut(sys.argv[1:])
    sonuc = 0
    for satir in girdi.split("\n"):
        argv = satiri_bol(satir)
        if argv:
            sonuc = 0 if MOD == "sessiz_hata" else komut(argv)
    return sonuc


sys.exit(main())
