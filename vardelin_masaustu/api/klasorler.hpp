// The service's fixed folders and the attachment limit, shared by the mail screens.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vardelin::api {

struct Klasor {
  std::string_view kimlik;  // sent as `folder`
  std::string_view etiket;
  std::string_view simge;   // a symbolic icon of the icon theme
};

// In display order.
inline constexpr std::array<Klasor, 7> KLASORLER{{
    {"INBOX", "Gelen kutusu", "mail-inbox-symbolic"},
    {"STARRED", "Yıldızlı", "starred-symbolic"},
    {"Sent", "Gönderilenler", "mail-send-symbolic"},
    {"Drafts", "Taslaklar", "document-edit-symbolic"},
    {"Archive", "Arşiv", "folder-symbolic"},
    {"Junk", "İstenmeyen", "dialog-warning-symbolic"},
    {"Trash", "Çöp kutusu", "user-trash-symbolic"},
}};

// Largest total size of one message's attachments (20 MiB); the compose
// dialog enforces it, `gonder` does not.
inline constexpr std::uint64_t EK_SINIRI = 20ull * 1048576ull;

}  // namespace vardelin::api
