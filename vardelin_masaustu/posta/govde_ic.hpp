// The body widget's state, shared by its files: govde.cpp (the widget and
// its links) and govde_dolum.cpp (filling the text in).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/metin/bolme.hpp"
#include "vardelin_masaustu/posta/govde.hpp"

namespace vardelin::posta {

struct GovdeDurum {
  std::vector<Baglanti> baglantilar;
  bool imlec_elde = false;  // the pointer shows the hand
  GtkTextTag* baglanti_etiketi = nullptr;
  GtkTextTag* yumusak_etiketi = nullptr;        // the hidden line ends of soft cuts
  std::unique_ptr<metin::IsaretBolucu> bolucu;  // the markup still to come in
  guint dolum = 0;                              // the idle source filling it in
  std::vector<metin::GovdeResmi> resimler;      // the message's own pictures
  std::vector<GtkTextMark*> resim_yerleri;      // the places of those in the buffer so far
  ResimKancasi resim_kancasi;
  int yuklenmeyen = 0;                   // images not loaded, for the notice
  gobj::ZayifRef<GtkWidget> resim_notu;  // the notice, once made
};

// The view set up and filled with `isaret`.
MektupGovdesi* _kur(MektupGovdesi* g, const std::string& isaret);

// A piece has been put in from character `taban` on: the picture places in
// it get their marks (and go to the hook).
void _resim_yerleri(MektupGovdesi* g, int taban);

// The links of one well-formed piece of markup, by character offsets of its text.
std::vector<Baglanti> _baglantilari_bul(const std::string& isaret);

// Puts the first pieces of `isaret` into the view now and the rest from an
// idle callback, a few milliseconds at a time.
void _doldur(MektupGovdesi* g, std::string isaret);

// Stops the filling in (the widget goes away).
void _dolumu_durdur(MektupGovdesi* g);

}  // namespace vardelin::posta

struct _MektupGovdesi {
  GtkTextView parent_instance;
  vardelin::posta::GovdeDurum* d;
};
