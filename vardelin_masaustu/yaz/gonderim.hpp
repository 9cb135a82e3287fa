// What the compose dialog says when a send does not succeed.
#pragma once

#include <string>
#include <string_view>

#include "vardelin_masaustu/api/arkaplan.hpp"

namespace vardelin::yaz {

inline constexpr std::string_view GONDERIM_DURDURULDU = "Gönderim durduruldu; ileti gönderilmedi.";
inline constexpr std::string_view GITMIS_OLABILIR =
    "İleti yine de gitmiş olabilir; gidip gitmediğini “Gönderilenler” klasöründe görebilirsin.";

// The banner's text for a failed send: the failure's message, followed by
// GITMIS_OLABILIR when no answer, or none that could be used, came although
// the whole request had gone out (the service may have delivered it), or GONDERIM_DURDURULDU for a
// send the user stopped.
std::string gonderim_hatasi(const api::Hata& h);

}  // namespace vardelin::yaz
