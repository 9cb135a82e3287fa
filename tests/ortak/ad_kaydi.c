/* Preloaded into the processes of a test (and those they start: WebKit's
 * network and web processes inherit the environment), it writes every host
 * name looked up through getaddrinfo or gethostbyname into the file named by
 * VARDELIN_AD_KAYDI, one a line, then answers as the C library does. A test
 * reads the file to see which names a program asked for. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <netdb.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void kaydet(const char* ad) {
  const char* yol = getenv("VARDELIN_AD_KAYDI");
  if (!yol || !ad) return;
  int f = open(yol, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (f < 0) return;
  size_t n = strlen(ad);
  if (write(f, ad, n) < 0 || write(f, "\n", 1) < 0) {
  }
  close(f);
}

int getaddrinfo(const char* ad, const char* servis, const struct addrinfo* ipucu, struct addrinfo** sonuc) {
  kaydet(ad);
  int (*gercek)(const char*, const char*, const struct addrinfo*, struct addrinfo**) =
      (int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**))dlsym(RTLD_NEXT, "getaddrinfo");
  return gercek(ad, servis, ipucu, sonuc);
}

struct hostent* gethostbyname(const char* ad) {
  kaydet(ad);
  struct hostent* (*gercek)(const char*) = (struct hostent * (*)(const char*)) dlsym(RTLD_NEXT, "gethostbyname");
  return gercek(ad);
}
