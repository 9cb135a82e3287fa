// The body widget's state, shared by its files: govde.cpp (the widget and
// its links) and govde_dolum.cpp (filling the text in).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vardelin_masaustu/gobj.hpp"
#include "vardelin_masaustu/metin/bolme.hpp"
#include "vardelin_masaustu/posta/govde.hpp"
#include "vardelin_masaustu/posta/govde_sekil.hpp"

namespace vardelin::posta {

struct GovdeDurum {
  std::vector<Baglanti> baglantilar;
  bool imlec_elde = false;  // the pointer shows the hand
  GtkTextTag* baglanti_etiketi = nullptr;
  GtkTextTag* yumusak_etiketi = nullptr;        // the hidden line ends of soft cuts
  std::unique_ptr<metin::IsaretBolucu> bolucu;  // the current paragraph's markup still to come in
  guint dolum = 0;                              // the idle source filling it in
  metin::GovdeBelgesi belge;                    // the blocks, until all are in
  std::size_t blok = 0;                         // the next block (or the current paragraph's)
  GtkTextTag* blok_etiketi = nullptr;           // the current paragraph's shape
  int blok_basi = 0;                            // where it starts in the buffer
  GtkTextTag* katli = nullptr;                  // the folded quote being filled in
  std::size_t katli_son = 0;                    // the block after it
  GovdeSekli sekil;
  std::vector<metin::GovdeResmi> resimler;  // the message's own pictures
  std::vector<GtkTextMark*> resim_yerleri;  // the places of those in the buffer so far
  ResimKancasi resim_kancasi;
  int yuklenmeyen = 0;                   // images not loaded, for the notice
  gobj::ZayifRef<GtkWidget> resim_notu;  // the notice, once made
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
