// The body widget's state: its links (govde.cpp), and one part for each of
// its other files, which alone write it: the shape (govde_sekil.cpp), the
// filling in (govde_dolum.cpp) and the pictures' places (govde_resim.cpp).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/metin/bolme.hpp"
#include "vardelin_masaustu/posta/govde.hpp"
#include "vardelin_masaustu/posta/govde_sekil.hpp"

namespace vardelin::posta {

// Filling the text in (govde_dolum.cpp): what is still to come in.
struct GovdeDolumu {
  guint kaynak = 0;                             // the idle source filling it in
  std::unique_ptr<metin::IsaretBolucu> bolucu;  // the current paragraph's markup still to come in
  metin::GovdeBelgesi belge;                    // the blocks, until all are in
  std::size_t blok = 0;                         // the next block (or the current paragraph's)
  GtkTextTag* blok_etiketi = nullptr;           // the current paragraph's shape
  int blok_basi = 0;                            // where it starts in the buffer
  GtkTextTag* katli = nullptr;                  // the folded quote being filled in
  std::size_t katli_son = 0;                    // the block after it
};

// The message's own pictures (govde_resim.cpp): their places and the notice
// of the images not loaded.
struct GovdeResimleri {
  std::vector<metin::GovdeResmi> liste;  // as the conversion listed them
  std::vector<GtkTextMark*> yerler;      // their places in the buffer so far
  ResimKancasi kanca;
  int yuklenmeyen = 0;             // images not loaded, for the notice
  gobj::ZayifRef<GtkWidget> notu;  // the notice, once made
};

struct GovdeDurum {
  std::vector<Baglanti> baglantilar;
  bool imlec_elde = false;  // the pointer shows the hand
  GtkTextTag* baglanti_etiketi = nullptr;
  GtkTextTag* yumusak_etiketi = nullptr;  // the hidden line ends of soft cuts
  GovdeSekli sekil;                       // govde_sekil.cpp
  GovdeDolumu dolum;
  GovdeResimleri resim;
};

// The view set up and filled with `belge`.
MektupGovdesi* _kur(MektupGovdesi* g, metin::GovdeBelgesi belge);

// A piece has been put in from character `taban` on: the picture places in
// it get their marks (and go to the hook).
void _resim_yerleri(MektupGovdesi* g, int taban);

// The links of one well-formed piece of markup, by character offsets of its text.
std::vector<Baglanti> _baglantilari_bul(const std::string& isaret);

// Puts the first blocks of `belge` into the view now and the rest from an
// idle callback, a few milliseconds at a time.
void _doldur(MektupGovdesi* g, metin::GovdeBelgesi belge);

// Stops the filling in (the widget goes away).
void _dolumu_durdur(MektupGovdesi* g);

}  // namespace vardelin::posta

struct _MektupGovdesi {
  GtkTextView parent_instance;
  vardelin::posta::GovdeDurum* d;
};
