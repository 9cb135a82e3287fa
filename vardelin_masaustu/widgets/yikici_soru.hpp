// The question asked before something is destroyed (a message thrown away,
// an outbox message deleted, a session signed out of with unsent mail): the
// safe answer is the default (Enter) and the close response (Escape), so a
// key pressed out of habit keeps what was there.
#pragma once

#include <adwaita.h>

namespace vardelin::widgets {

// The response ids: the safe answer and the destructive one.
inline constexpr const char* SORU_VAZGEC = "vazgec";
inline constexpr const char* SORU_EVET = "evet";

// A question with `vazgec_etiketi` (safe, the default) and `yikici_etiketi`
// (drawn as destructive). `govde` may be null; neither text is read as
// markup. The caller connects "response" and presents it.
AdwDialog* yikici_soru(const char* baslik, const char* govde, const char* vazgec_etiketi, const char* yikici_etiketi);

}  // namespace vardelin::widgets
