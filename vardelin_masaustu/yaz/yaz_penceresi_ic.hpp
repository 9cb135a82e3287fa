// The compose dialog's instance data, shared by the files that implement it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "vardelin_masaustu/api/arkaplan.hpp"
#include "vardelin_masaustu/widgets/aktarim_cubugu.hpp"
#include "vardelin_masaustu/yaz/ek_seridi.hpp"
#include "vardelin_masaustu/yaz/yaz_penceresi.hpp"

namespace vardelin::yaz {

struct YazDurum {
  std::shared_ptr<api::Api> api;
  std::string yanit_kimligi;
  std::string gonderen_adi;
  GonderildiFn on_sent;
  OturumFn oturum_mu;
  CevrimdisiFn cevrimdisi;  // the outbox's hooks; empty without one
  GidenKoyFn giden_koy;
  GonderilenFn gonderilen;
  bool kapali = false;
  // The fields as a mail link filled them: until they differ, nothing of
  // the user's is in the dialog.
  std::optional<store::YazTaslagi> disaridan;

  // The draft: its file (empty: not kept), the pending save, and the
  // banner's text about a failed save since the last one that worked.
  std::filesystem::path taslak_yolu;
  guint taslak_zamani = 0;
  std::string taslak_hatasi;

  AdwEntryRow* kime = nullptr;
  AdwEntryRow* cc = nullptr;
  AdwEntryRow* bcc = nullptr;
  AdwEntryRow* konu = nullptr;
  GtkButton* bilgi_gizli = nullptr;
  GtkTextView* govde = nullptr;
  EkSeridi* seridi = nullptr;
  GtkButton* gonder = nullptr;
  AdwBanner* banner = nullptr;
  AktarimCubugu* ilerleme = nullptr;  // shown while a send with attachments runs
  std::shared_ptr<api::Takip> takip;  // that send's stop request
};

YazDurum& durum(YazPenceresi* p);

// Draft keeping (taslak_kaydi.cpp). Each is a no-op for a dialog without a
// draft file.
void taslak_degisti(YazPenceresi* p);         // a field changed: save once typing pauses
void taslak_kaydet(YazPenceresi* p);          // save now (or remove it when all is empty)
void taslak_at(YazPenceresi* p);              // the message is gone (sent or thrown away)
store::YazTaslagi _alanlar(YazPenceresi* p);  // the fields as written
void taslak_birak(YazPenceresi* p);           // the dialog is gone: its file may be given to another

}  // namespace vardelin::yaz
