#pragma once
// Gift-code redemption.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "sdk/base/serializable_object.h"

namespace qev {

class ValidatorGiftCode {
 public:
  static std::string GiftCodeUrl();
  // A blank code is refused without a request. The backend's refusal (code 1) reports its message; any
  // other answer reports the gift. Failed requests report the pipeline's text.
  static void RedeemGiftCode(const std::string& giftCode, std::function<void(const std::string&)> successCallback,
                             std::function<void(const std::string&)> errorCallback);

 private:
  class GiftCodeData : public SerializableObject<GiftCodeData> {
   public:
    std::string gift;
    std::int32_t giftType = 1;
    std::string message = "This giftcode out of quota";

    ENGINE_JSON_FIELDS(gift, giftType, message)
  };

 public:
  // The answer record (public for the decoder).
  class GiftCodeResult : public SerializableObject<GiftCodeResult> {
   public:
    std::int32_t code = 0;
    std::optional<GiftCodeData> result = GiftCodeData();

    ENGINE_JSON_FIELDS(code, result)
  };
};

}  // namespace qev
