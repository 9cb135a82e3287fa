// Sessions of the stand-in service: short-lived access tokens and rotating
// refresh tokens. Not thread-safe; the server holds its state lock around it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace vardelin::sunucu {

class Tokenler {
 public:
  using Saat = std::chrono::steady_clock;
  struct Cift {
    std::string erisim, yenileme;
  };
  enum class Durum { gecerli, suresi_dolmus, bilinmiyor };

  explicit Tokenler(int erisim_omru_sn) : omur_(erisim_omru_sn) {}

  Cift oturum_ac(const std::string& eposta);
  // A new pair for a valid refresh token, which is used up; none otherwise.
  std::optional<Cift> yenile(const std::string& yenileme);
  // The account of a valid access token.
  Durum erisim(const std::string& token, std::string& eposta) const;
  // Revokes every token of the session that `token` (refresh or access,
  // also an expired access token) belongs to; false when it is unknown.
  bool cikis(const std::string& token);
  void erisimleri_bitir();

 private:
  struct Erisim {
    std::string eposta;
    std::uint64_t oturum;
    Saat::time_point bitis;
  };
  struct Yenileme {
    std::string eposta;
    std::uint64_t oturum;
  };
  Cift _cift(const std::string& eposta, std::uint64_t oturum);

  int omur_;
  std::uint64_t sonraki_oturum_ = 1;
  std::unordered_map<std::string, Erisim> erisim_;
  std::unordered_map<std::string, Yenileme> yenileme_;
};

}  // namespace vardelin::sunucu
