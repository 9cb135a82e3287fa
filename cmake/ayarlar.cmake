# Values fixed when the program is built. The defaults are placeholders of
# this project; a packager sets the real service's values here.
set(VARDELIN_APP_ID "org.vardelin.Masaustu" CACHE STRING "Application id, also the icon name")
set(VARDELIN_WEB_ADRESI "https://vardelin.example" CACHE STRING
    "The service's public web address: default server, About website, web mail base")
set(VARDELIN_YAPIMCI "Vardelin geliştiricileri" CACHE STRING "Maker's name in the About dialog")
set(VARDELIN_POSTA_ALANI "vardelin.example" CACHE STRING "The service's own mail domain")
set(VARDELIN_RECAPTCHA "vardelin-masaustu" CACHE STRING "Client text sent as recaptcha_token at sign-in")
