// EkSeridi: the attachments of a message under the compose dialog's text, one
// card per file (name, size, a remove button) in a flow box. It keeps the
// ordered list of paths and the limit on their total size; messages for the
// user go to the owner's banner through a callback.
#pragma once

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

G_BEGIN_DECLS
#define VARDELIN_TYPE_EK_SERIDI (ek_seridi_get_type())
G_DECLARE_FINAL_TYPE(EkSeridi, ek_seridi, VARDELIN, EK_SERIDI, GtkWidget)
G_END_DECLS

namespace vardelin::yaz {

// Shows a text in the owner's banner; the empty text hides it.
using BildirFn = std::function<void(std::string_view)>;
// Told after every attach and removal.
using DegistiFn = std::function<void()>;

EkSeridi* ek_seridi_yeni(BildirFn bildir, DegistiFn degisti = {});

// Attaches one file when the attachments stay within EK_SINIRI (sizes read
// again now, each occurrence counted); otherwise, or when its size cannot be
// read, says so. Whether it was attached.
bool ekle(EkSeridi* s, const std::filesystem::path& yol);

// Attaches the files of a list of GFile in order, each tested against the
// running total; files without a local path are skipped.
void dosyalari_ekle(EkSeridi* s, GListModel* dosyalar);

const std::vector<std::filesystem::path>& ekler(EkSeridi* s);

// The flow box of the cards.
GtkFlowBox* kutu(EkSeridi* s);

}  // namespace vardelin::yaz
