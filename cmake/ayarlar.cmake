# Values fixed when the program is built. The defaults are placeholders of
# this project; a packager sets the real service's values here.
set(VARDELIN_APP_ID "org.vardelin.Masaustu" CACHE STRING "Application id, also the icon name")
set(VARDELIN_WEB_ADRESI "https://vardelin.example" CACHE STRING
    "The service's public web address: default server, About website, web mail base")
set(VARDELIN_YAPIMCI "Vardelin geliştiricileri" CACHE STRING "Maker's name in the About dialog")
set(VARDELIN_POSTA_ALANI "vardelin.example" CACHE STRING "The service's own mail domain")
set(VARDELIN_RECAPTCHA "vardelin-masaustu" CACHE STRING "Client text sent as recaptcha_token at sign-in")
set(VARDELIN_SORUN_ADRESI "https://vardelin.example/sorun-bildir" CACHE STRING
    "Where users report a problem: About dialog, AppStream metadata")
set(VARDELIN_EKRAN_ADRESI "https://vardelin.example/ekranlar" CACHE STRING
    "Where the screenshots of the AppStream metadata are published (the PNGs of build/ekranlar)")
# The notes of this release, in AppStream's description markup (p, ul, li):
# the AppStream metadata and the About dialog show them.
set(VARDELIN_SURUM_NOTLARI
    "<p>Vardelin artık masaüstünün bir parçası:</p><ul><li>Yeni posta bildirimine tıklamak iletiyi açar.</li><li>Varsayılan e-posta uygulaması olabilir: mailto: bağlantıları yazma penceresini doldurur.</li><li>Ctrl+? klavye kısayollarını gösterir; Ctrl+Enter iletiyi gönderir.</li><li>Pencere boyutunu hatırlar; yazılar masaüstünün yazı ölçeğini izler.</li><li>Kaydedilen ek tek tıkla açılır.</li></ul>"
    CACHE STRING "Release notes of this version (AppStream description markup)")
set(VARDELIN_SURUM_TARIHI "2027-01-02" CACHE STRING "Date of this release")
# Who answers for the package: its Maintainer and the changelog's signature.
set(VARDELIN_BAKICI "${VARDELIN_YAPIMCI} <gelistirici@${VARDELIN_POSTA_ALANI}>")
