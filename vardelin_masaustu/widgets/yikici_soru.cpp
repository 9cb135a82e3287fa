#include "vardelin_masaustu/widgets/yikici_soru.hpp"

namespace vardelin::widgets {

AdwDialog* yikici_soru(const char* baslik, const char* govde, const char* vazgec_etiketi, const char* yikici_etiketi) {
  AdwDialog* d = adw_alert_dialog_new(baslik, govde);
  auto* soru = ADW_ALERT_DIALOG(d);
  adw_alert_dialog_add_responses(soru, SORU_VAZGEC, vazgec_etiketi, SORU_EVET, yikici_etiketi, nullptr);
  adw_alert_dialog_set_response_appearance(soru, SORU_EVET, ADW_RESPONSE_DESTRUCTIVE);
  // Without a default the dialog's first focus may land on the destructive
  // button, and Enter then destroys.
  adw_alert_dialog_set_default_response(soru, SORU_VAZGEC);
  adw_alert_dialog_set_close_response(soru, SORU_VAZGEC);
  return d;
}

}  // namespace vardelin::widgets
